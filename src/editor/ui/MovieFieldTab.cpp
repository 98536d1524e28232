/*
 * Builds one tab of the movie editor from the field bindings. Each binding on this tab gets a
 * control chosen by its kind, with a caption, placed in the full-width form or in the left or
 * right column form; the label, release date and website fields also get a button beside them. The
 * maps m_controls, m_kinds and m_forms, keyed by field id, link ids to widgets for SetValues,
 * GetValues and the caption and row methods. Drop-down boxes are filled from TDropDownLists, where
 * item 0 opens the list editor and item 1 is a separator that cannot be chosen. Values go in and
 * out as text, and untouched memo and date fields give back exactly the text they were loaded
 * with.
 */
#include "editor/ui/MovieFieldTab.h"

#include "catalog/FieldIds.h"
#include "catalog/Formats.h"
#include "editor/DropDownLists.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/DropValuesPage.h"
#include "editor/ui/EntryDialogRunner.h"
#include "editor/ui/SeparatorLineDelegate.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

using namespace editor;

namespace {

// Captions of the controls; a field without one shows its control name.
const QHash<int, const char *> &Captions()
{
    using namespace catalog;
    // The values are untranslated keys marked with TrNoop; the constructor translates them with Tr
    // when it sets the captions.
    static const QHash<int, const char *> captions {
        { fMedia_Label, TrNoop("Label") },
        { fMedia_format, TrNoop("Format") },
        { fMedia, TrNoop("Media") },
        { fOriginal_Title, TrNoop("Movie Title") },
        { fTranslated_Title, TrNoop("Translated Title") },
        { fFormattedTitle, TrNoop("Formatted Title") },
        { fDirector, TrNoop("Director") },
        { fWriter, TrNoop("Writer") },
        { fRelease_Date, TrNoop("Release Date") },
        { fYear, TrNoop("Year") },
        { fGenre, TrNoop("Genre") },
        { fRunning_Time, TrNoop("Running Time") },
        { fOriginal_Music, TrNoop("Original Music") },
        { fCinematography, TrNoop("Cinematography") },
        { fSubtitles, TrNoop("Subtitles") },
        { fWebsite, TrNoop("Website") },
        { fRating, TrNoop("Rating:") },
        { fVotes, TrNoop("Votes:") },
        { fModified_Date, TrNoop("Last Modified") },
        { fPlot_Original, TrNoop("Plot Original") },
        { fPlot_Translated, TrNoop("Plot Translated") },
        { fComments, TrNoop("User Comment") },
        { fPersonel_Rating, TrNoop("Personel Rating") },
        { fRelease_Group, TrNoop("Release Group") },
        { fRelease_Type, TrNoop("Release Type") },
        { fDub, TrNoop("Dub") },
        { fCovers, TrNoop("Cover") },
        { fCountry, TrNoop("Country") },
        { fLanguage, TrNoop("Language") },
        { fSource, TrNoop("Source") },
        { fTag, TrNoop("Tag") },
        { fEntry_Date, TrNoop("Entry Date") },
        { fProducer, TrNoop("Producer") },
        { fUser1_Seen, TrNoop("User Seen") },
        { fUser2_Seen, TrNoop("User Seen") },
        { fUser3_Seen, TrNoop("User Seen") },
        { fUser4_Seen, TrNoop("User Seen") },
        { fUser5_Seen, TrNoop("User Seen") },
        { fUserText1, TrNoop("User Text 1") },
        { fUserText2, TrNoop("User Text 2") },
        { fUserLookUp1, TrNoop("User Lookup 1") },
        { fUserLookUp2, TrNoop("User Lookup 2") },
    };
    return captions;
}

// Marks are stored as "-1" (set) and "0".
const QString kMarkSet = QStringLiteral("-1");
const QString kMarkClear = QStringLiteral("0");

// Where a field sits on its tab: the full-width rows on top, then two
// columns. Fields not listed take the full width.
enum class Place { Top, Left, Right };
// Place is used as an index into the constructor's forms array, so its order must stay Top, Left,
// Right to match the full-width form and the two column forms.
Place PlaceOf(int id)
{
    using namespace catalog;
    static const QHash<int, Place> places {
        { fMedia_Label, Place::Left },    { fMedia_format, Place::Left },  { fMedia, Place::Left },
        { fDirector, Place::Left },       { fWriter, Place::Left },        { fOriginal_Music, Place::Left },
        { fCinematography, Place::Left }, { fRelease_Date, Place::Right }, { fYear, Place::Right },
        { fGenre, Place::Right },         { fRunning_Time, Place::Right }, { fSubtitles, Place::Right },
        { fRating, Place::Right },        { fVotes, Place::Right },        { fPersonel_Rating, Place::Left },
        { fRelease_Group, Place::Left },  { fRelease_Type, Place::Left },  { fDub, Place::Left },
        { fCovers, Place::Left },         { fCountry, Place::Left },       { fLanguage, Place::Left },
        { fSource, Place::Left },         { fTag, Place::Left },           { fEntry_Date, Place::Right },
        { fProducer, Place::Right },      { fUserLookUp1, Place::Right },  { fUserLookUp2, Place::Right },
        { fUserText1, Place::Right },     { fUserText2, Place::Right },    { fUser1_Seen, Place::Right },
        { fUser2_Seen, Place::Right },    { fUser3_Seen, Place::Right },   { fUser4_Seen, Place::Right },
        { fUser5_Seen, Place::Right },
    };
    return places.value(id, Place::Top);
}

} // namespace

TMovieFieldTab::TMovieFieldTab(MovieTab tab, TDropDownLists *lists, QWidget *parent)
    : QWidget(parent)
    , m_lists(lists)
{
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    m_columnRow = columns;
    // forms[0] is the full-width form above the columns, and forms[1] and forms[2] are the left
    // and right columns. m_columns keeps all three for TabStopsByLayout.
    QFormLayout *forms[3] = { new QFormLayout, new QFormLayout, new QFormLayout };
    m_form = forms[0];
    std::copy(std::begin(forms), std::end(forms), std::begin(m_columns));
    layout->addLayout(forms[0], 1);
    layout->addLayout(columns);
    columns->addLayout(forms[1], 1);
    columns->addSpacing(12);
    columns->addLayout(forms[2], 1);
    for (const TFieldBinding &b : MovieFieldBindings()) {
        // The modification date is shown by the window beside its buttons.
        if (b.Tab != tab || b.Kind == FieldControl::Picture || b.Id == catalog::fModified_Date)
            continue;
        QWidget *control = MakeControl(b);
        control->setObjectName(QString::fromLatin1(b.Control));
        m_controls.insert(b.Id, control);
        m_kinds.insert(b.Id, b.Kind);
        QFormLayout *form = forms[int(PlaceOf(b.Id))];
        m_forms.insert(b.Id, form);
        // A field without a caption shows its control name, also passed through Tr.
        const char *caption = Captions().value(b.Id, b.Control);
        // A check box carries its own caption, so it takes a whole row without a label.
        if (b.Kind == FieldControl::Check) {
            static_cast<QCheckBox *>(control)->setText(Tr(caption));
            form->addRow(control);
        } else {
            QWidget *field = WithButton(b.Id, control);
            form->addRow(Tr(caption), field);
            // The caption's shortcut goes to the control, also when a button
            // shares its row.
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                label->setBuddy(control);
        }
    }
    // Multi-line texts take the height; otherwise the rows stay on top.
    const bool memos = m_kinds.values().contains(FieldControl::Memo);
    layout->setStretch(0, memos ? 1 : 0);
    layout->addStretch(memos ? 0 : 1);
    FillBoxes();
    // The tab order is set once all rows exist. Rows added later through ReplaceRows, InsertTopRow
    // or AddSidePanel are not included in this call.
    OrderTabsByLayout();
}

namespace {

// The widgets Tab reaches in `w`, in their own order: a widget that takes the
// focus itself (a combo box with its line edit, a spin box) counts once.
void CollectTabStops(QWidget *w, QList<QWidget *> &out)
{
    if (!w)
        return;
    // A widget with a focus proxy is not counted itself; its children are searched instead. Child
    // windows are skipped.
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
        out << w;
        return;
    }
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
            CollectTabStops(cw, out);
}

void CollectTabStops(QLayoutItem *item, QList<QWidget *> &out)
{
    if (!item)
        return;
    if (QWidget *w = item->widget())
        CollectTabStops(w, out);
    else if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            CollectTabStops(l->itemAt(i), out);
}

void CollectRow(QFormLayout *form, int row, QList<QWidget *> &out)
{
    if (row >= form->rowCount())
        return;
    // Check boxes sit in the spanning role, so their rows have no label or field item.
    if (QLayoutItem *spanning = form->itemAt(row, QFormLayout::SpanningRole)) {
        CollectTabStops(spanning, out);
        return;
    }
    // Form labels normally take no Tab focus, so the label role usually adds nothing.
    CollectTabStops(form->itemAt(row, QFormLayout::LabelRole), out);
    CollectTabStops(form->itemAt(row, QFormLayout::FieldRole), out);
}

} // namespace

QList<QWidget *> TMovieFieldTab::TabStopsByLayout() const
{
    // The full-width rows, then the two columns row by row, left to right.
    QList<QWidget *> order;
    for (int r = 0; r < m_columns[0]->rowCount(); ++r)
        CollectRow(m_columns[0], r, order);
    // Example: with 5 left rows and 3 right rows, rows 0 to 2 alternate left and right, and rows 3
    // and 4 add only left-column stops, because CollectRow returns for rows past the end.
    const int rows = std::max(m_columns[1]->rowCount(), m_columns[2]->rowCount());
    for (int r = 0; r < rows; ++r) {
        CollectRow(m_columns[1], r, order);
        CollectRow(m_columns[2], r, order);
    }
    return order;
}

void TMovieFieldTab::AddSidePanel(QWidget *panel)
{
    // The panel sits to the right of both columns, at the top.
    m_columnRow->addSpacing(12);
    m_columnRow->addWidget(panel, 0, Qt::AlignTop);
}

void TMovieFieldTab::OrderTabsByLayout()
{
    const QList<QWidget *> order = TabStopsByLayout();
    // Consecutive stops are chained in pairs; an empty or one-item list sets no order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

QWidget *TMovieFieldTab::WithButton(int id, QWidget *control)
{
    QAbstractButton *button = nullptr;
    // Only the Today button gets its action here. The other two buttons are only created and
    // registered in m_buttons.
    if (id == catalog::fMedia_Label) {
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        button->setToolTip(Tr("Auto Number"));
        button->setObjectName(QStringLiteral("btnAutoNumber"));
    } else if (id == catalog::fRelease_Date) {
        button = new QPushButton(Tr("Today"), this);
        button->setObjectName(QStringLiteral("btnToday"));
        // Today in the user's short date format; the year follows the text.
        connect(button, &QAbstractButton::clicked, this, [this, control, id] {
            // The cast needs the release date's control to be a line edit. Changed is emitted by
            // hand because setText does not emit textEdited, which is the signal line edits report
            // changes through.
            static_cast<QLineEdit *>(control)->setText(catalog::formatShortDate(QDate::currentDate()));
            Q_EMIT Changed(id);
        });
    } else if (id == catalog::fWebsite) {
        button = new QToolButton(this);
        button->setText(Tr("Open"));
        button->setToolTip(Tr("Open URL"));
        button->setObjectName(QStringLiteral("btnOpenWebsite"));
    }
    if (!button)
        return control;
    // Once registered, FieldWidget returns the row container, which is the widget the form
    // actually holds for this field.
    m_buttons.insert(id, button);
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control, 1);
    layout->addWidget(button);
    // No focus proxy: Tab would reach the control a second time through the
    // row (the caption label gets the control as its buddy instead).
    return row;
}

QWidget *TMovieFieldTab::MakeControl(const TFieldBinding &b)
{
    // A width of 0 or less sets no length limit on the text.
    const int width = FieldMaxLength(b.Id);
    switch (b.Kind) {
    case FieldControl::TitleBox:
    case FieldControl::DropBox:
    case FieldControl::PictureBox: {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        // NoInsert keeps Enter from adding typed text as an item; the list changes only through
        // EditList.
        box->setInsertPolicy(QComboBox::NoInsert);
        if (width > 0)
            box->lineEdit()->setMaxLength(width);
        connect(box, &QComboBox::currentTextChanged, this, [this, id = b.Id] { Q_EMIT Changed(id); });
        // A box with no list is a plain editable box. It is not in m_boxLists, so FillBoxes and
        // the list editor never touch it.
        if (b.List == DropList::Count)
            return box;
        m_boxLists.insert(b.Id, b.List);
        if (b.List == DropList::Genre)
            box->setItemDelegate(new TSeparatorLineDelegate(box));
        // The text the box shows apart from its add entry, for the return
        // from the list editor.
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
                [this, id = b.Id](const QString &text) { m_boxTexts.insert(id, text); });
        // Example: choosing item 4 remembers its text. Item 0 opens the list editor when lists
        // exist. Item 1, or item 0 without lists, puts back the remembered text instead of showing
        // the item.
        connect(box, &QComboBox::activated, this, [this, box, id = b.Id](int index) {
            if (index == 0 && m_lists)
                EditList(id);
            else if (index > 1)
                m_boxTexts.insert(id, box->itemText(index));
            else
                box->setEditText(m_boxTexts.value(id));
        });
        return box;
    }
    case FieldControl::Memo: {
        auto *memo = new QPlainTextEdit(this);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, id = b.Id] { Q_EMIT Changed(id); });
        return memo;
    }
    case FieldControl::Check: {
        auto *check = new QCheckBox(this);
        connect(check, &QCheckBox::toggled, this, [this, id = b.Id] { Q_EMIT Changed(id); });
        return check;
    }
    case FieldControl::Display:
        // A display label sends no Changed, since the user cannot edit it.
        return new QLabel(this);
    case FieldControl::Date: {
        auto *date = new QDateEdit(this);
        date->setCalendarPopup(true);
        date->setDisplayFormat(catalog::userShortDateFormat());
        connect(date, &QDateEdit::dateChanged, this, [this, id = b.Id] {
            // Because SetValue blocks signals, this flag is set only by a date the user changes,
            // not by loading.
            m_dateEdited.insert(id, true);
            Q_EMIT Changed(id);
        });
        return date;
    }
    default: {
        auto *edit = new QLineEdit(this);
        if (width > 0)
            edit->setMaxLength(width);
        // textEdited, unlike textChanged, fires only for user edits, so loading a value sends no
        // Changed.
        connect(edit, &QLineEdit::textEdited, this, [this, id = b.Id] { Q_EMIT Changed(id); });
        return edit;
    }
    }
}

void TMovieFieldTab::FillBoxes()
{
    for (int id : m_boxLists.keys())
        FillBox(id);
}

void TMovieFieldTab::FillBox(int id)
{
    auto *box = static_cast<QComboBox *>(m_controls.value(id));
    // The remembered text takes precedence over what the box shows. Signals are blocked so that
    // clearing and refilling sends no Changed.
    const QString text = m_boxTexts.value(id, box->currentText());
    const QSignalBlocker block(box);
    box->clear();
    if (m_lists) {
        const DropList list = m_boxLists.value(id);
        const bool pictures = DropListInfo(list).Pictures;
        // Icons are used only for picture lists and when an icon source is set. icons.value gives
        // an empty icon for -1 or an out-of-range number.
        const QList<QIcon> icons = pictures && m_icons ? m_icons() : QList<QIcon>();
        const TPictureValues items = m_lists->BoxItems(list);
        for (const TPictureValue &v : items)
            box->addItem(icons.value(v.Picture), v.Text);
        // The separator cannot be chosen.
        if (items.size() > 1) {
            if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
                model->item(1)->setEnabled(false);
        }
    }
    // No item is selected, but the earlier text is shown again.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TMovieFieldTab::EditList(int id)
{
    auto *box = static_cast<QComboBox *>(m_controls.value(id));
    const DropList list = m_boxLists.value(id);
    const TDropListInfo &info = DropListInfo(list);
    // Picture lists open the ExDropDown page and the others the plain values page.
    TCustomWin dialog(this, int(info.Pictures ? EntryPage::ExDropDown : EntryPage::DropdownValues),
                      Tr(info.AddCaption));
    if (info.Pictures && m_icons)
        dialog.DropValues->SetPictures(m_icons());
    dialog.DropValues->SetRows(m_lists->PictureValues(list));
    // On OK the list is replaced (rows with pictures, or plain texts) and saved. On Cancel the
    // list stays as it was, but the box is still refilled and ListsChanged is still sent.
    if (RunEntryDialog(dialog)) {
        if (info.Pictures)
            m_lists->Replace(list, dialog.DropValues->Rows());
        else
            m_lists->Replace(list, dialog.DropValues->Values());
        try {
            m_lists->Save();
        } catch (const std::exception &e) {
            // The edited list stays in use and is written with the next save.
            MessageBox::Show(this, QMessageBox::Critical, QString::fromUtf8(e.what()));
        }
    }
    FillBox(id);
    // Back to the text shown before: the matching item, else the text added.
    TPictureValues items;
    for (int i = 0; i < box->count(); ++i)
        items << TPictureValue { box->itemText(i), -1 };
    // An index at or past the box's count refers to an entry that RestoreBoxText added to items;
    // that entry is appended to the box as well.
    const int index = RestoreBoxText(items, m_boxTexts.value(id));
    const QSignalBlocker block(box);
    if (index >= box->count())
        box->addItem(items.at(index).Text);
    box->setCurrentIndex(index);
    // A negative index leaves the field empty.
    if (index < 0)
        box->setEditText(QString());
    Q_EMIT ListsChanged(list);
}

void TMovieFieldTab::SetValues(const TFieldValues &values)
{
    // Only fields that have a control on this tab are set.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        SetValue(it.key(), values.value(it.key()));
}

void TMovieFieldTab::SetValue(int id, const QString &value)
{
    QWidget *w = m_controls.value(id);
    if (!w)
        return;
    {
        // Blocking signals keeps loading from sending Changed or marking dates as edited.
        const QSignalBlocker block(w);
        switch (m_kinds.value(id)) {
        case FieldControl::TitleBox:
        case FieldControl::DropBox:
        case FieldControl::PictureBox: {
            auto *box = static_cast<QComboBox *>(w);
            // The item with the text, letter case ignored, is selected (its
            // picture shows); the text itself stays as stored.
            const int index = value.isEmpty() ? -1 : box->findText(value, Qt::MatchFixedString);
            // Items 0 and 1 (the add entry and the separator) are never selected. Example: a match
            // at index 1 leaves no item selected, but the text still shows.
            box->setCurrentIndex(index > 1 ? index : -1);
            box->setEditText(value);
            // A long text shows its beginning.
            box->lineEdit()->setCursorPosition(0);
            // The loaded text is remembered so the box can show it again after the list editor
            // closes.
            m_boxTexts.insert(id, value);
            break;
        }
        case FieldControl::Memo:
            // The widget keeps line breaks as LF; an untouched text is given
            // back as it was loaded, with its own line breaks.
            static_cast<QPlainTextEdit *>(w)->setPlainText(value);
            static_cast<QPlainTextEdit *>(w)->document()->setModified(false);
            m_loaded.insert(id, value);
            break;
        case FieldControl::Check:
            // Only "-1" checks the box; "0", an empty text or any other text leaves it unchecked.
            static_cast<QCheckBox *>(w)->setChecked(value == kMarkSet);
            break;
        case FieldControl::Display:
            static_cast<QLabel *>(w)->setText(value);
            break;
        case FieldControl::Date: {
            // A text that is no date shows today and is given back as it
            // was unless a date is chosen.
            const QDate date = catalog::parseShortDate(value);
            static_cast<QDateEdit *>(w)->setDate(date.isValid() ? date : QDate::currentDate());
            m_loaded.insert(id, value);
            m_dateEdited.insert(id, false);
            break;
        }
        default:
            static_cast<QLineEdit *>(w)->setText(value);
            static_cast<QLineEdit *>(w)->setCursorPosition(0);
            break;
        }
    }
}

void TMovieFieldTab::GetValues(TFieldValues &values) const
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        QWidget *w = it.value();
        switch (m_kinds.value(it.key())) {
        case FieldControl::TitleBox:
        case FieldControl::DropBox:
        case FieldControl::PictureBox:
            // This is the text shown in the box, which need not be one of its items.
            values.insert(it.key(), static_cast<QComboBox *>(w)->currentText());
            break;
        case FieldControl::Memo: {
            auto *memo = static_cast<QPlainTextEdit *>(w);
            values.insert(it.key(),
                          memo->document()->isModified() ? memo->toPlainText() : m_loaded.value(it.key()));
            break;
        }
        case FieldControl::Check:
            values.insert(it.key(), static_cast<QCheckBox *>(w)->isChecked() ? kMarkSet : kMarkClear);
            break;
        case FieldControl::Display:
            values.insert(it.key(), static_cast<QLabel *>(w)->text());
            break;
        case FieldControl::Date:
            values.insert(it.key(),
                          m_dateEdited.value(it.key())
                              ? catalog::formatShortDate(static_cast<QDateEdit *>(w)->date())
                              : m_loaded.value(it.key()));
            break;
        default:
            values.insert(it.key(), static_cast<QLineEdit *>(w)->text());
            break;
        }
    }
}

void TMovieFieldTab::SetCaption(int id, const QString &caption)
{
    QWidget *w = m_controls.value(id);
    // A check box holds its own caption. For other fields the label is found through the widget
    // the form holds, which is the row container when a button sits beside the field. An id with
    // no control changes nothing.
    if (auto *check = qobject_cast<QCheckBox *>(w))
        check->setText(caption);
    else if (auto *label =
                 w ? qobject_cast<QLabel *>(m_forms.value(id)->labelForField(FieldWidget(id))) : nullptr)
        label->setText(caption);
}

QString TMovieFieldTab::Caption(int id) const
{
    QWidget *w = m_controls.value(id);
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return check->text();
    if (auto *label = w ? qobject_cast<QLabel *>(m_forms.value(id)->labelForField(FieldWidget(id))) : nullptr)
        return label->text();
    return QString();
}

QLabel *TMovieFieldTab::CaptionLabel(int id) const
{
    QWidget *w = m_controls.value(id);
    return w ? qobject_cast<QLabel *>(m_forms.value(id)->labelForField(FieldWidget(id))) : nullptr;
}

void TMovieFieldTab::ReplaceRows(const QList<int> &ids, QWidget *replacement)
{
    QFormLayout *target = nullptr;
    int targetRow = -1;
    // Deleting the field's layout item leaves its widget alive. The control stays a child of the
    // tab and stays in m_controls, so SetValues and GetValues still reach it; only the label
    // widget is deleted.
    for (int id : ids) {
        QFormLayout *form = m_forms.value(id);
        if (!form)
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        // The row stays -1 when the widget is no longer in the form, for example after an earlier
        // replacement, and that id is skipped.
        form->getWidgetPosition(FieldWidget(id), &row, &role);
        if (row < 0)
            continue;
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        if (taken.labelItem) {
            delete taken.labelItem->widget();
            delete taken.labelItem;
        }
        delete taken.fieldItem;
        if (!target) {
            target = form;
            targetRow = row;
        }
    }
    (target ? target : m_form)->insertRow(target ? targetRow : m_form->rowCount(), replacement);
}

void TMovieFieldTab::InsertTopRow(QWidget *widget)
{
    // The widget goes above every field of the full-width form.
    m_form->insertRow(0, widget);
}

void TMovieFieldTab::SetRowVisible(int id, bool visible)
{
    if (QFormLayout *form = m_forms.value(id))
        form->setRowVisible(FieldWidget(id), visible);
}

void TMovieFieldTab::SetMediaIcons(TMediaIconSet icons)
{
    m_icons = std::move(icons);
    // The boxes are refilled so that picture lists show the new icons.
    FillBoxes();
}

QWidget *TMovieFieldTab::FieldWidget(int id) const
{
    // Returns the row container for fields with a button and the control itself otherwise, which
    // is the widget the form holds in either case.
    return m_buttons.contains(id) ? m_buttons.value(id)->parentWidget() : m_controls.value(id);
}

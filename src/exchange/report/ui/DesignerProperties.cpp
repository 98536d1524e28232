/*
 * Builds a property panel of three stacked forms (report, band, object) and keeps them in step
 * with the shared ReportDesignModel in both directions. Model change and selection signals call
 * show, which picks the page from the selection and loads every field. Each control's change
 * signal becomes one model edit of the report, the selected band or the selected object. Loading
 * fields also fires their change signals, so show raises m_showing while it runs, and the edit
 * paths ignore signals while it is set. This keeps loading from writing back into the model.
 */
#include "exchange/report/ui/DesignerProperties.h"

#include "settings/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace exchange::report::ui {

namespace {

// A length field in mm from 0 to max, with one decimal and half-millimetre steps.
QDoubleSpinBox *length(QWidget *parent, double max = 2000)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// An invalid colour gives empty text, which the fill field reads back as no fill. Opaque colours
// use #rrggbb and translucent ones #aarrggbb, so alpha survives QColor::fromString.
QString colourText(const QColor &c)
{
    return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString();
}

} // namespace

DesignerProperties::DesignerProperties(ReportDesignModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("DesignerProperties"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Pages are added in index order (0 report, 1 band, 2 object), which show and pageIndex rely
    // on.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(reportPage());
    m_pages->addWidget(bandPage());
    m_pages->addWidget(objectPage());
    layout->addWidget(m_pages);
    // The stretch keeps the forms at the top.
    layout->addStretch();
    connect(&m_model, &ReportDesignModel::changed, this, &DesignerProperties::show);
    connect(&m_model, &ReportDesignModel::selectionChanged, this, &DesignerProperties::show);
    // Fills the fields from the model at once.
    show();
}

int DesignerProperties::pageIndex() const
{
    return m_pages->currentIndex();
}

// Applies change to the selected band as one model edit. It is ignored while show is loading
// fields or when no band is selected.
void DesignerProperties::editBand(const std::function<void(ReportBand &)> &change)
{
    const int band = m_model.selection().band;
    if (m_showing || band < 0)
        return;
    m_model.edit([&](ReportTemplate &t) { change(t.bands[band]); });
}

// Same for the selected object; both the band and the object index must be set.
void DesignerProperties::editObject(const std::function<void(ReportObject &)> &change)
{
    const ReportDesignModel::Selection s = m_model.selection();
    if (m_showing || s.band < 0 || s.object < 0)
        return;
    m_model.edit([&](ReportTemplate &t) { change(t.bands[s.band].objects[s.object]); });
}

QWidget *DesignerProperties::reportPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    eName = new QLineEdit(page);
    cbSource = new QComboBox(page);
    cbSource->addItems({ kMoviesSource, kLoansSource });
    sePageWidth = length(page);
    sePageHeight = length(page);
    chLandscape = new QCheckBox(Tr("Landscape"), page);
    form->addRow(Tr("Name"), eName);
    form->addRow(Tr("Data source"), cbSource);
    form->addRow(Tr("Page width"), sePageWidth);
    form->addRow(Tr("Page height"), sePageHeight);
    form->addRow(QString(), chLandscape);
    const char *margins[] = { TrNoop("Left margin"), TrNoop("Top margin"), TrNoop("Right margin"),
                              TrNoop("Bottom margin") };
    for (int i = 0; i < 4; ++i) {
        // Margins are capped at 500 mm, other lengths at 2000.
        seMargin[i] = length(page, 500);
        form->addRow(Tr(margins[i]), seMargin[i]);
        // i picks the side in the same order as the labels: left, top, right, bottom.
        connect(seMargin[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            if (!m_showing)
                m_model.edit([&](ReportTemplate &t) {
                    QMarginsF &m = t.margins;
                    i == 0 ? m.setLeft(v) : i == 1 ? m.setTop(v) : i == 2 ? m.setRight(v) : m.setBottom(v);
                });
        });
    }
    // textEdited fires only for typing, not for setText in show, so this needs no m_showing check.
    connect(eName, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.edit([&](ReportTemplate &t) { t.name = text; }); });
    // currentTextChanged also fires when show sets the text, hence the guard.
    connect(cbSource, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_model.edit([&](ReportTemplate &t) { t.dataSource = text; });
    });
    // A zero width is ignored, even though the field allows 0.
    connect(sePageWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_showing && v > 0)
            m_model.edit([&](ReportTemplate &t) { t.pageSize.setWidth(v); });
    });
    connect(sePageHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_showing && v > 0)
            m_model.edit([&](ReportTemplate &t) { t.pageSize.setHeight(v); });
    });
    connect(chLandscape, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_model.edit([&](ReportTemplate &t) { t.landscape = on; });
    });
    return page;
}

QWidget *DesignerProperties::bandPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    seBandHeight = length(page);
    eKey = new QLineEdit(page);
    chSortByKey = new QCheckBox(Tr("Order the rows by the key first"), page);
    seColumns = new QSpinBox(page);
    seColumns->setRange(1, 10);
    seGap = length(page, 100);
    chKeepTogether = new QCheckBox(Tr("Keep together"), page);
    cbBreak = new QComboBox(page);
    cbBreak->addItems({ Tr("None"), Tr("Before"), Tr("After") });
    form->addRow(Tr("Height"), seBandHeight);
    form->addRow(Tr("Group key"), eKey);
    form->addRow(QString(), chSortByKey);
    form->addRow(Tr("Columns"), seColumns);
    form->addRow(Tr("Column gap"), seGap);
    form->addRow(QString(), chKeepTogether);
    form->addRow(Tr("Page break"), cbBreak);
    // Band edits need no guard of their own, because editBand checks m_showing and the selection.
    connect(seBandHeight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editBand([v](ReportBand &b) { b.height = v; }); });
    connect(eKey, &QLineEdit::textEdited, this,
            [this](const QString &text) { editBand([&](ReportBand &b) { b.groupKey = text; }); });
    connect(chSortByKey, &QCheckBox::toggled, this,
            [this](bool on) { editBand([on](ReportBand &b) { b.sortByKey = on; }); });
    connect(seColumns, &QSpinBox::valueChanged, this,
            [this](int v) { editBand([v](ReportBand &b) { b.columns = v; }); });
    connect(seGap, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editBand([v](ReportBand &b) { b.columnGap = v; }); });
    connect(chKeepTogether, &QCheckBox::toggled, this,
            [this](bool on) { editBand([on](ReportBand &b) { b.keepTogether = on; }); });
    // The combo's item order must follow PageBreak's order, since the index is cast both here and
    // in show.
    connect(cbBreak, &QComboBox::currentIndexChanged, this,
            [this](int i) { editBand([i](ReportBand &b) { b.pageBreak = PageBreak(i); }); });
    return page;
}

QWidget *DesignerProperties::objectPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    const char *names[] = { TrNoop("Left"), TrNoop("Top"), TrNoop("Width"), TrNoop("Height") };
    for (int i = 0; i < 4; ++i) {
        seGeometry[i] = length(page);
        form->addRow(Tr(names[i]), seGeometry[i]);
        // i follows the labels and show's g array. Left and top move the box and keep its size;
        // width and height keep its top-left.
        connect(seGeometry[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            editObject([&](ReportObject &o) {
                QRectF &g = o.geometry;
                i == 0 ? g.moveLeft(v) : i == 1 ? g.moveTop(v) : i == 2 ? g.setWidth(v) : g.setHeight(v);
            });
        });
    }
    eText = new QPlainTextEdit(page);
    eText->setMaximumHeight(80);
    cbFont = new QFontComboBox(page);
    seFontSize = new QDoubleSpinBox(page);
    seFontSize->setRange(1, 200);
    seFontSize->setDecimals(1);
    chBold = new QCheckBox(Tr("Bold"), page);
    chItalic = new QCheckBox(Tr("Italic"), page);
    chUnderline = new QCheckBox(Tr("Underline"), page);
    cbHAlign = new QComboBox(page);
    cbHAlign->addItems({ Tr("Left"), Tr("Centre"), Tr("Right") });
    cbVAlign = new QComboBox(page);
    cbVAlign->addItems({ Tr("Top"), Tr("Middle"), Tr("Bottom") });
    chWrap = new QCheckBox(Tr("Wrap lines"), page);
    chStretch = new QCheckBox(Tr("Stretch to fit the text"), page);
    eColor = new QLineEdit(page);
    eFill = new QLineEdit(page);
    eFill->setPlaceholderText(Tr("none"));
    seLineWidth = length(page, 10);
    seLineWidth->setDecimals(2);
    seLineWidth->setSingleStep(0.1);
    form->addRow(Tr("Text"), eText);
    form->addRow(Tr("Font"), cbFont);
    form->addRow(Tr("Size"), seFontSize);
    form->addRow(QString(), chBold);
    form->addRow(QString(), chItalic);
    form->addRow(QString(), chUnderline);
    form->addRow(Tr("Horizontal"), cbHAlign);
    form->addRow(Tr("Vertical"), cbVAlign);
    form->addRow(QString(), chWrap);
    form->addRow(QString(), chStretch);
    form->addRow(Tr("Colour"), eColor);
    form->addRow(Tr("Fill"), eFill);
    form->addRow(Tr("Line width"), seLineWidth);

    // textChanged also fires on setPlainText in show; editObject drops those calls while m_showing
    // is set.
    connect(eText, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = eText->toPlainText();
        editObject([&](ReportObject &o) { o.text = text; });
    });
    // Only the family is stored; size and style come from their own fields.
    connect(cbFont, &QFontComboBox::currentFontChanged, this,
            [this](const QFont &f) { editObject([&](ReportObject &o) { o.font.family = f.family(); }); });
    connect(seFontSize, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObject([v](ReportObject &o) { o.font.size = v; }); });
    connect(chBold, &QCheckBox::toggled, this,
            [this](bool on) { editObject([on](ReportObject &o) { o.font.bold = on; }); });
    connect(chItalic, &QCheckBox::toggled, this,
            [this](bool on) { editObject([on](ReportObject &o) { o.font.italic = on; }); });
    connect(chUnderline, &QCheckBox::toggled, this,
            [this](bool on) { editObject([on](ReportObject &o) { o.font.underline = on; }); });
    // Keeps the vertical bits and swaps the horizontal ones: Right|Bottom with Centre chosen
    // becomes HCenter|Bottom.
    connect(cbHAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        const Qt::Alignment h[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        editObject([&](ReportObject &o) { o.alignment = (o.alignment & Qt::AlignVertical_Mask) | h[i]; });
    });
    connect(cbVAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Likewise keeps the horizontal bits and swaps the vertical ones.
        const Qt::Alignment v[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
        editObject([&](ReportObject &o) { o.alignment = (o.alignment & Qt::AlignHorizontal_Mask) | v[i]; });
    });
    connect(chWrap, &QCheckBox::toggled, this,
            [this](bool on) { editObject([on](ReportObject &o) { o.wrap = on; }); });
    connect(chStretch, &QCheckBox::toggled, this,
            [this](bool on) { editObject([on](ReportObject &o) { o.stretch = on; }); });
    // Text that does not parse leaves the colour unchanged and stays in the field until the next
    // show.
    connect(eColor, &QLineEdit::editingFinished, this, [this] {
        const QColor c = QColor::fromString(eColor->text());
        if (c.isValid())
            editObject([&](ReportObject &o) { o.color = c; });
    });
    connect(eFill, &QLineEdit::editingFinished, this, [this] {
        // Blank text means no fill, stored as an invalid colour, which painting skips; unparsable
        // text is ignored.
        const QColor c = eFill->text().trimmed().isEmpty() ? QColor() : QColor::fromString(eFill->text());
        if (c.isValid() || eFill->text().trimmed().isEmpty())
            editObject([&](ReportObject &o) { o.fill = c; });
    });
    connect(seLineWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObject([v](ReportObject &o) { o.lineWidth = v; }); });
    return page;
}

void DesignerProperties::show()
{
    // Set for the whole body, so every signal fired by setValue, setChecked or setCurrentIndex
    // below is ignored by the edit paths.
    m_showing = true;
    const ReportTemplate &t = m_model.report();
    // An object selection wins over a band selection, and a band over the report page.
    if (const ReportObject *o = m_model.selectedObject()) {
        m_pages->setCurrentIndex(2);
        const double g[] = { o->geometry.x(), o->geometry.y(), o->geometry.width(), o->geometry.height() };
        // setValue clamps to the field's range, for example a negative left becomes 0. With
        // m_showing set, that clamped value is not written back.
        for (int i = 0; i < 4; ++i)
            seGeometry[i]->setValue(g[i]);
        // Compared first because each keystroke comes back here through the model's changed
        // signal, and setPlainText would reset the cursor.
        if (eText->toPlainText() != o->text)
            eText->setPlainText(o->text);
        // Only the family is restored, matching what the font combo stores.
        cbFont->setCurrentFont(QFont(o->font.family));
        seFontSize->setValue(o->font.size);
        chBold->setChecked(o->font.bold);
        chItalic->setChecked(o->font.italic);
        chUnderline->setChecked(o->font.underline);
        // The reverse of the combo's mapping: HCenter gives 1, Right gives 2, and anything else,
        // Justify included, gives 0.
        cbHAlign->setCurrentIndex(o->alignment & Qt::AlignHCenter     ? 1
                                      : o->alignment & Qt::AlignRight ? 2
                                                                      : 0);
        // Likewise VCenter gives 1, Bottom gives 2, and Top or no vertical flag gives 0.
        cbVAlign->setCurrentIndex(o->alignment & Qt::AlignVCenter      ? 1
                                      : o->alignment & Qt::AlignBottom ? 2
                                                                       : 0);
        chWrap->setChecked(o->wrap);
        chStretch->setChecked(o->stretch);
        eColor->setText(colourText(o->color));
        // An empty fill field stands for no fill, as the placeholder shows.
        eFill->setText(colourText(o->fill));
        seLineWidth->setValue(o->lineWidth);
    } else if (const ReportBand *b = m_model.selectedBand()) {
        m_pages->setCurrentIndex(1);
        seBandHeight->setValue(b->height);
        eKey->setText(b->groupKey);
        // Fields are always filled but only enabled where the band kind uses them: key and sorting
        // for group headers, columns and gap for data bands.
        eKey->setEnabled(b->kind == BandKind::GroupHeader);
        chSortByKey->setChecked(b->sortByKey);
        chSortByKey->setEnabled(b->kind == BandKind::GroupHeader);
        seColumns->setValue(b->columns);
        seColumns->setEnabled(b->kind == BandKind::Data);
        seGap->setValue(b->columnGap);
        seGap->setEnabled(b->kind == BandKind::Data);
        chKeepTogether->setChecked(b->keepTogether);
        // The index comes from PageBreak's order, as in bandPage.
        cbBreak->setCurrentIndex(int(b->pageBreak));
    } else {
        m_pages->setCurrentIndex(0);
        // Compared first for the same cursor reason as the text field.
        if (eName->text() != t.name)
            eName->setText(t.name);
        cbSource->setCurrentText(t.dataSource);
        sePageWidth->setValue(t.pageSize.width());
        sePageHeight->setValue(t.pageSize.height());
        chLandscape->setChecked(t.landscape);
        const double m[] = { t.margins.left(), t.margins.top(), t.margins.right(), t.margins.bottom() };
        for (int i = 0; i < 4; ++i)
            seMargin[i]->setValue(m[i]);
    }
    // Cleared last so that later user input reaches the model again.
    m_showing = false;
}

} // namespace exchange::report::ui

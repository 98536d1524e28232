/*
 * The Find, Replace and Go To dialogs and the searches they drive on a QScintilla editor.
 * TFindDialog fills its controls from a TSearchOptions and records in m_choice which button closed
 * it; Options() reads the controls back. The caller then passes those options to FindInEditor or
 * ReplaceInEditor. Both searches go through QScintilla's findFirst and findNext, which select the
 * match they find.
 */
#include "scripts/editor/ui/FindDialogs.h"

#include "scripts/editor/ui/Qsci.h"
#include "settings/Translation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget *parent, const TSearchOptions &options, bool replace)
    : QDialog(parent)
{
    setWindowTitle(replace ? Tr("Replace") : Tr("Find"));
    auto *form = new QFormLayout;
    edtFind = new QLineEdit(options.Text, this);
    form->addRow(Tr("Text to find:"), edtFind);
    if (replace) {
        // The replace field exists only in replace mode; Options() checks for null.
        edtReplace = new QLineEdit(options.Replacement, this);
        form->addRow(Tr("Replace with:"), edtReplace);
    }
    chkCase = new QCheckBox(Tr("Case sensitive"), this);
    chkCase->setChecked(options.CaseSensitive);
    chkWords = new QCheckBox(Tr("Whole words only"), this);
    chkWords->setChecked(options.WholeWords);
    chkBackwards = new QCheckBox(Tr("Search backwards"), this);
    chkBackwards->setChecked(options.Backwards);
    auto *buttons = new QDialogButtonBox(this);
    // Both action buttons use AcceptRole, so exec() reports Accepted and m_choice tells them
    // apart. Cancel leaves m_choice at 0.
    btnFind = buttons->addButton(replace ? Tr("Replace") : Tr("Find"), QDialogButtonBox::AcceptRole);
    if (replace)
        btnReplaceAll = buttons->addButton(Tr("Replace All"), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    btnFind->setDefault(true);
    connect(btnFind, &QPushButton::clicked, this, [this] {
        m_choice = 1;
        accept();
    });
    if (btnReplaceAll)
        connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
            m_choice = 2;
            accept();
        });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Searching is disabled while the text is empty. The call right after connect sets the first
    // state.
    auto update = [this] {
        btnFind->setEnabled(!edtFind->text().isEmpty());
        if (btnReplaceAll)
            btnReplaceAll->setEnabled(!edtFind->text().isEmpty());
    };
    connect(edtFind, &QLineEdit::textChanged, this, update);
    update();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkCase);
    layout->addWidget(chkWords);
    layout->addWidget(chkBackwards);
    layout->addWidget(buttons);
    edtFind->selectAll();
}

TSearchOptions TFindDialog::Options() const
{
    TSearchOptions o;
    o.Text = edtFind->text();
    o.Replacement = edtReplace ? edtReplace->text() : QString();
    o.CaseSensitive = chkCase->isChecked();
    o.WholeWords = chkWords->isChecked();
    o.Backwards = chkBackwards->isChecked();
    return o;
}

TGoToDialog::TGoToDialog(QWidget *parent, int current, int lineCount)
    : QDialog(parent)
{
    setWindowTitle(Tr("Go To..."));
    spnLine = new QSpinBox(this);
    // max(1, ...) keeps the range valid for an empty editor. QSpinBox clamps `current` into the
    // range.
    spnLine->setRange(1, std::max(1, lineCount));
    spnLine->setValue(current);
    auto *form = new QFormLayout;
    form->addRow(Tr("Line number:"), spnLine);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    spnLine->selectAll();
}

bool FindInEditor(QsciScintilla &editor, const TSearchOptions &o, bool fromStart)
{
    if (o.Text.isEmpty())
        return false;
    // A line and index of -1 make findFirst start at the current position.
    int line = -1, index = -1;
    if (fromStart) {
        // From the start while searching backwards means from the end of the last line.
        line = o.Backwards ? std::max(0, editor.lines() - 1) : 0;
        index = o.Backwards ? int(editor.text(line).size()) : 0;
    } else if (o.Backwards && editor.hasSelectedText()) {
        // Backwards from the start of the current match, not from its end.
        int l2 = 0, i2 = 0;
        editor.getSelection(&line, &index, &l2, &i2);
    }
    // Wrapping is on only for a continued search, so a search from the start stops at the far end
    // of the text.
    return editor.findFirst(o.Text, false, o.CaseSensitive, o.WholeWords, !fromStart, !o.Backwards, line,
                            index, true);
}

int ReplaceInEditor(QsciScintilla &editor, const TSearchOptions &o, bool all)
{
    if (o.Text.isEmpty() || editor.isReadOnly())
        return 0;
    if (!all) {
        // The selection is replaced only if it already equals the search text under the case
        // option. Otherwise this only finds, so the first Replace selects and the second replaces.
        // Returns 1 for replaced, 0 for found only and -1 for not found.
        if (editor.hasSelectedText() &&
            editor.selectedText().compare(o.Text,
                                          o.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
            editor.replaceSelectedText(o.Replacement);
            FindInEditor(editor, o);
            return 1;
        }
        return FindInEditor(editor, o) ? 0 : -1;
    }
    int count = 0;
    // All replacements form one undo step.
    editor.beginUndoAction();
    // Starts at 0,0 going forward without wrapping, so each occurrence is visited once and the
    // loop ends at the end of the text. The Backwards option is ignored here.
    if (editor.findFirst(o.Text, false, o.CaseSensitive, o.WholeWords, false, true, 0, 0, false)) {
        do {
            // replace() acts on the match that findFirst or findNext just selected; findNext
            // continues after it.
            editor.replace(o.Replacement);
            ++count;
        } while (editor.findNext());
    }
    editor.endUndoAction();
    return count;
}

#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QsciScintilla;

// What Find and Replace look for; kept between searches for "Find Next".
struct TSearchOptions
{
    QString Text;
    QString Replacement;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool Backwards = false;
};

// "Find": the text and the options; OK searches.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    TFindDialog(QWidget *parent, const TSearchOptions &options, bool replace);
    TSearchOptions Options() const;
    // The button pressed: 1 Find / Replace, 2 Replace All.
    int Choice() const { return m_choice; }

    QLineEdit *edtFind, *edtReplace = nullptr;
    QCheckBox *chkCase, *chkWords, *chkBackwards;
    QPushButton *btnFind, *btnReplaceAll = nullptr, *btnCancel;

private:
    int m_choice = 0;
};

// "Go To...": a line number.
class TGoToDialog : public QDialog
{
    Q_OBJECT
public:
    TGoToDialog(QWidget *parent, int current, int lineCount);
    QSpinBox *spnLine;
};

// The searches over the editor's text. True when found (and selected).
bool FindInEditor(QsciScintilla &editor, const TSearchOptions &options, bool fromStart = false);
// Replaces the found text and finds the next; with `all` every occurrence
// from the start, the number replaced in `count`.
int ReplaceInEditor(QsciScintilla &editor, const TSearchOptions &options, bool all);

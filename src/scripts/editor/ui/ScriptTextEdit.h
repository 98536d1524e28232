#pragma once

#include "scripts/editor/ui/Qsci.h"

#include <set>

class QsciLexerPascal;

// The script text: Pascal highlighting, line numbers, a gutter for
// breakpoints (a click toggles one) and the execution line, an indicator
// under a compile error, and "Comment Code" / "Uncomment Code" on the
// selected lines. Rows are 1-based as in the compiler's messages.
class TScriptTextEdit : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TScriptTextEdit(QWidget *parent = nullptr);

    static constexpr int kBreakpointMarker = 1;
    static constexpr int kExecutionMarker = 2;
    static constexpr int kExecutionLineMarker = 3;
    static constexpr int kErrorIndicator = 8;

    void SetBreakpointRows(const std::set<int> &rows);
    std::set<int> BreakpointRows() const;
    // 0 clears the mark; the row is scrolled into view when near an edge.
    void SetExecutionRow(int row);
    int ExecutionRow() const { return m_executionRow; }
    // Underlines the word at row/col as an error (cleared on the next edit).
    void MarkError(int row, int col);
    void ClearError();
    void GoTo(int row, int col);
    int CaretRow() const;
    // The word (with dots and brackets) at the caret, or the selection.
    QString ExpressionAtCaret() const;

    // The selected lines, or all lines when nothing is selected.
    void CommentCode();
    void UncommentCode();

    QAction *actComment, *actUncomment;

Q_SIGNALS:
    void breakpointToggled(int row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyToLines(bool comment);
    QsciLexerPascal *m_lexer;
    int m_executionRow = 0;
};

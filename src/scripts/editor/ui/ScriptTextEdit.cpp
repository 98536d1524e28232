/*
 * Implements the Pascal script editor on QScintilla. The constructor gives every lexer style one
 * fixed-width font, puts line numbers in margin 0 and a clickable symbol margin 1 for breakpoint
 * and execution markers, and defines a squiggle indicator for compile errors. Public rows and
 * columns are 1-based; each entry point subtracts one to reach QScintilla's 0-based lines. Every
 * text change removes the error indicator, so MarkError only stays visible if it comes after the
 * last edit. Comment and uncomment both go through applyToLines, which passes the chosen lines to
 * the editor's line helpers and writes them back as a single undo step, and only when they
 * changed.
 */
#include "scripts/editor/ui/ScriptTextEdit.h"

#include "scripts/editor/EditorText.h"
#include "settings/Translation.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>

TScriptTextEdit::TScriptTextEdit(QWidget *parent)
    : QsciScintilla(parent)
    , m_lexer(new QsciLexerPascal(this))
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_lexer->setDefaultFont(font);
    m_lexer->setFont(font);
    for (int style = 0; style < 128; ++style)
        m_lexer->setFont(font, style);
    setLexer(m_lexer);
    setUtf8(true);
    setEolMode(EolUnix);
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(2);
    setBraceMatching(SloppyBraceMatch);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(240, 244, 255));
    setFolding(NoFoldStyle);

    // Margin 0: line numbers; margin 1: breakpoints and the execution line.
    setMarginType(0, NumberMargin);
    setMarginsFont(font);
    // Sized by the width of a six-digit string, so row numbers up to 999999 fit.
    setMarginWidth(0, QStringLiteral("000000"));
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 18);
    setMarginSensitivity(1, true);
    // Margin 1 draws only the breakpoint and execution-arrow markers, and margin 0 draws none.
    setMarginMarkerMask(1, (1 << kBreakpointMarker) | (1 << kExecutionMarker));
    setMarginMarkerMask(0, 0);
    markerDefine(Circle, kBreakpointMarker);
    setMarkerBackgroundColor(QColor(200, 30, 30), kBreakpointMarker);
    setMarkerForegroundColor(QColor(120, 0, 0), kBreakpointMarker);
    markerDefine(RightArrow, kExecutionMarker);
    setMarkerBackgroundColor(QColor(40, 120, 220), kExecutionMarker);
    markerDefine(Background, kExecutionLineMarker);
    setMarkerBackgroundColor(QColor(255, 236, 150), kExecutionLineMarker);
    indicatorDefine(SquiggleIndicator, kErrorIndicator);
    setIndicatorForegroundColor(QColor(220, 0, 0), kErrorIndicator);

    // A click in the breakpoint margin only reports the 1-based row; no marker changes here, and
    // one shows only after SetBreakpointRows.
    connect(this, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == 1)
            Q_EMIT breakpointToggled(line + 1);
    });
    // Any edit drops the error squiggle, because the marked column may no longer match the text.
    connect(this, &QsciScintilla::textChanged, this, &TScriptTextEdit::ClearError);

    actComment = new QAction(Tr("Comment Code"), this);
    actComment->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    // WidgetShortcut makes the shortcuts fire only while the editor itself has focus.
    actComment->setShortcutContext(Qt::WidgetShortcut);
    connect(actComment, &QAction::triggered, this, &TScriptTextEdit::CommentCode);
    actUncomment = new QAction(Tr("Uncomment Code"), this);
    actUncomment->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash));
    actUncomment->setShortcutContext(Qt::WidgetShortcut);
    connect(actUncomment, &QAction::triggered, this, &TScriptTextEdit::UncommentCode);
    addAction(actComment);
    addAction(actUncomment);
}

void TScriptTextEdit::SetBreakpointRows(const std::set<int> &rows)
{
    markerDeleteAll(kBreakpointMarker);
    for (int row : rows)
        markerAdd(row - 1, kBreakpointMarker);
}

std::set<int> TScriptTextEdit::BreakpointRows() const
{
    std::set<int> rows;
    const unsigned mask = 1u << kBreakpointMarker;
    // markerFindNext is non-const in QScintilla, hence the cast; it returns the next line at or
    // after the start that holds a marker in the mask, or -1 when none is left.
    for (int line = const_cast<TScriptTextEdit *>(this)->markerFindNext(0, mask); line >= 0;
         line = const_cast<TScriptTextEdit *>(this)->markerFindNext(line + 1, mask))
        rows.insert(line + 1);
    return rows;
}

void TScriptTextEdit::SetExecutionRow(int row)
{
    markerDeleteAll(kExecutionMarker);
    markerDeleteAll(kExecutionLineMarker);
    m_executionRow = row;
    // Row 0 or below only clears both execution marks.
    if (row <= 0)
        return;
    markerAdd(row - 1, kExecutionMarker);
    markerAdd(row - 1, kExecutionLineMarker);
    // Scrolled into view only when close to an edge of what shows.
    const int first = firstVisibleLine();
    const int shown = std::max(1, int(SendScintilla(SCI_LINESONSCREEN)));
    if (row - 1 < first + 2 || row - 1 > first + shown - 3)
        setFirstVisibleLine(std::max(0, row - 1 - shown / 3));
}

void TScriptTextEdit::MarkError(int row, int col)
{
    ClearError();
    const int line = row - 1;
    // Rows outside the text do nothing more, but the old squiggle is already gone.
    if (line < 0 || line >= lines())
        return;
    const int length = text(line).size();
    // The column is kept inside the line, and the mark then spans the identifier that starts
    // there: col 6 on "x := foo_1;" marks foo_1.
    int from = std::clamp(col - 1, 0, std::max(0, length - 1));
    int to = from;
    const QString lineText = text(line);
    while (to < lineText.size() && (lineText.at(to).isLetterOrNumber() || lineText.at(to) == u'_'))
        ++to;
    // A position that is not on a word character still gets a one-character mark.
    if (to == from)
        to = std::min(int(lineText.size()), from + 1);
    fillIndicatorRange(line, from, line, to, kErrorIndicator);
}

void TScriptTextEdit::ClearError()
{
    // Spans from the start to the end of the last line, which is the whole text.
    clearIndicatorRange(0, 0, std::max(0, lines() - 1), std::max(0, int(text(lines() - 1).size())),
                        kErrorIndicator);
}

void TScriptTextEdit::GoTo(int row, int col)
{
    // Rows out of range go to the first or last line.
    const int line = std::clamp(row - 1, 0, std::max(0, lines() - 1));
    setCursorPosition(line, std::max(0, col - 1));
    ensureLineVisible(line);
    setFocus();
}

int TScriptTextEdit::CaretRow() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

QString TScriptTextEdit::ExpressionAtCaret() const
{
    // A selection wins over the word at the caret and is returned trimmed.
    if (hasSelectedText())
        return selectedText().trimmed();
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const QString lineText = text(line);
    auto inWord = [&lineText](int k) {
        const QChar c = lineText.at(k);
        // Dots and brackets count as word characters, so member and index expressions such as
        // a.b[i] come back whole.
        return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'[' || c == u']';
    };
    // from grows left from the caret and to grows right; a caret between "a" and "." in "a.b"
    // yields "a.b".
    int from = std::min(index, int(lineText.size()));
    int to = from;
    while (from > 0 && inWord(from - 1))
        --from;
    while (to < lineText.size() && inWord(to))
        ++to;
    return lineText.mid(from, to - from);
}

void TScriptTextEdit::applyToLines(bool comment)
{
    if (isReadOnly())
        return;
    // With no selection, the range is every line.
    int lineFrom = 0, indexFrom = 0, lineTo = lines() - 1, indexTo = 0;
    if (hasSelectedText()) {
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (indexTo == 0 && lineTo > lineFrom) // a selection that ends at a line start
            --lineTo;
    }
    QStringList block;
    for (int line = lineFrom; line <= lineTo; ++line) {
        QString lineText = text(line);
        // Both CR and LF are dropped, so the helpers see bare line text.
        while (lineText.endsWith(u'\n') || lineText.endsWith(u'\r'))
            lineText.chop(1);
        block << lineText;
    }
    const QStringList changed = comment ? scripts::editor::CommentLines(block, 0, int(block.size()) - 1)
                                        : scripts::editor::UncommentLines(block, 0, int(block.size()) - 1);
    // When the helpers return the lines unchanged, the document and the undo history stay
    // untouched.
    if (changed == block)
        return;
    // All the line replacements form one undo step.
    beginUndoAction();
    for (int k = 0; k < block.size(); ++k) {
        const int line = lineFrom + k;
        // Select the line's text without its line end.
        const int length = int(text(line).size()) - (text(line).endsWith(u'\n') ? 1 : 0);
        setSelection(line, 0, line, length);
        replaceSelectedText(changed.at(k));
    }
    endUndoAction();
    // Reselects the changed block, from the start of its first line to the end of its last.
    setSelection(lineFrom, 0, lineTo, int(changed.last().size()));
}

void TScriptTextEdit::CommentCode()
{
    applyToLines(true);
}

void TScriptTextEdit::UncommentCode()
{
    applyToLines(false);
}

void TScriptTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->addSeparator();
    // The enabled state follows read-only afresh each time the menu opens.
    actComment->setEnabled(!isReadOnly());
    actUncomment->setEnabled(!isReadOnly());
    menu->addAction(actComment);
    menu->addAction(actUncomment);
    menu->exec(event->globalPos());
    // The menu is built for each event and deleted once exec returns.
    delete menu;
}

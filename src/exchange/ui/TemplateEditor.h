#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QMenu;
class QsciScintilla;
class QToolButton;

namespace exchange::ui {

// The export template editor of the HTML page: the text with HTML
// highlighting, New, Open (with the recent files), Save, Save As, the
// special tags and Execute; the file name below. Before New, Open or
// closing over changed text it asks whether to save first.
class TemplateEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateEditor(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isModified() const;
    const QString &fileName() const { return m_fileName; }
    QStringList recentFiles() const { return m_recent; }
    void setRecentFiles(const QStringList &files);
    // Where Open starts, and where Save As starts (updated by both).
    QString templateFolder, saveFolder;

    // False (and a message shown) when the file cannot be read.
    bool open(const QString &path);
    bool save();
    bool saveAs();
    void newTemplate();
    // Asks about changed text: true when it may be dropped (saved or not).
    bool mayClose();
    void insertTag(const QString &tag);

    QsciScintilla *editor() const { return m_editor; }

Q_SIGNALS:
    void fileNameChanged(const QString &path);

private:
    bool writeTo(const QString &path);
    void touchRecent(const QString &path);
    void fillRecentMenu();
    void fillTagMenu(QMenu *menu);
    void showContextMenu(const QPoint &at);

    QsciScintilla *m_editor;
    QLabel *m_status;
    QToolButton *m_save;
    QMenu *m_recentMenu;
    QString m_fileName;
    QStringList m_recent;
};

} // namespace exchange::ui

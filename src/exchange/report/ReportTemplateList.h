#pragma once

#include <QList>
#include <QString>

namespace exchange::report {

// The templates the report window lists: every ".ovr" file directly in the
// program's report folder, sorted by caption (the file name without its
// extension), then the files loaded from elsewhere in the order loaded. The
// loaded ones stay listed until the window closes, across refreshes.
class ReportTemplateList
{
public:
    struct Entry
    {
        QString caption;
        QString path;
    };

    explicit ReportTemplateList(QString folder = QString());

    const QString &folder() const { return m_folder; }
    // Reads the folder again (the loaded files stay).
    void refresh();
    // The row of this path, added at the end when not listed yet.
    int add(const QString &path);
    int indexOf(const QString &path) const;

    const QList<Entry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

private:
    QString m_folder;
    QList<Entry> m_entries;
    QStringList m_loaded;
};

// The zoom box of a preview: the text shown for a zoom in percent, and what
// "Zoom in" and "Zoom out" make of the box's text: the number formed by its
// leading digits (100 when there are none) plus or minus 10, and 1 when that
// is not above 0.
QString ZoomText(double percent);
int SteppedZoom(const QString &boxText, int step);

} // namespace exchange::report

/*
 * Keeps the list of report templates a window offers: the template files found directly in a
 * folder, plus files added by path. Paths are stored in normalised absolute form so indexOf() and
 * add() compare them reliably. refresh() rebuilds the folder part, then re-appends the added paths
 * that the folder does not already list. Two helpers turn a zoom percentage into the zoom box text
 * and step that text up or down.
 */
#include "exchange/report/ReportTemplateList.h"

#include "exchange/report/ReportXml.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace exchange::report {

namespace {

QString normalised(const QString &path)
{
    // Makes the path absolute and resolves "." and "..", so two spellings of one file compare
    // equal.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

ReportTemplateList::ReportTemplateList(QString folder)
    : m_folder(std::move(folder))
{
    refresh();
}

void ReportTemplateList::refresh()
{
    // Only m_entries is cleared; m_loaded is left alone, so files added by path survive a refresh.
    m_entries.clear();
    if (!m_folder.isEmpty()) {
        const QDir dir(m_folder);
        const QFileInfoList files =
            dir.entryInfoList({ QStringLiteral("*.") + kTemplateSuffix }, QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : files) {
            // Guards against entries that are not regular files, e.g. links that point elsewhere.
            if (info.isFile())
                m_entries.push_back({ info.completeBaseName(), normalised(info.filePath()) });
        }
        // Ties on caption are broken by path, so the order stays the same from one refresh to the
        // next.
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            const int byCaption = QString::localeAwareCompare(a.caption, b.caption);
            return byCaption != 0 ? byCaption < 0 : a.path < b.path;
        });
    }
    // A loaded file that lies in the folder already appears in the sorted part and is not listed
    // twice.
    for (const QString &path : m_loaded) {
        if (indexOf(path) < 0)
            m_entries.push_back({ QFileInfo(path).completeBaseName(), path });
    }
}

int ReportTemplateList::indexOf(const QString &path) const
{
    const QString wanted = normalised(path);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].path == wanted)
            return i;
    }
    return -1;
}

// A path already listed returns its row without being recorded, so the same file is never kept in
// m_loaded twice.
int ReportTemplateList::add(const QString &path)
{
    const int found = indexOf(path);
    if (found >= 0)
        return found;
    const QString full = normalised(path);
    m_loaded << full;
    m_entries.push_back({ QFileInfo(full).completeBaseName(), full });
    return count() - 1;
}

QString ZoomText(double percent)
{
    // Rounds to whole percent with a space before the sign: 125.4 gives "125 %".
    return QString::asprintf("%.0f %%", percent);
}

int SteppedZoom(const QString &boxText, int step)
{
    qsizetype digits = 0;
    // At most nine digits are read, so the number always fits in an int.
    while (digits < boxText.size() && digits < 9 && boxText[digits] >= u'0' && boxText[digits] <= u'9')
        ++digits;
    // "150 %" with step 10 gives 160; text without leading digits counts as 100; "5" with step -10
    // gives -5, which is raised to 1.
    const int current = digits == 0 ? 100 : QStringView(boxText).left(digits).toInt();
    const int next = current + step;
    return next > 0 ? next : 1;
}

} // namespace exchange::report

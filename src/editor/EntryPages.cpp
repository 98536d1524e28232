/*
 * Small rules of the entry dialog pages that need no widgets: the text a page requires before OK,
 * the preview of an auto-number format, the delay field, the macros offered for tools and the
 * programs suggested for them. Warnings and unit texts are returned untranslated through TrNoop,
 * for the caller to translate.
 */
#include "editor/EntryPages.h"

#include "catalog/AutoNumber.h"
#include "settings/Translation.h"

#include <QRegularExpression>

namespace editor {

namespace {

struct TRequired
{
    EntryPage Page;
    const char *Warning;
    bool OnlySingle;
};

// One row per page with a required text; a page without a row never warns, and rows marked
// OnlySingle never warn in multi mode.
const TRequired kRequired[] = {
    { EntryPage::ToolOptions, TrNoop("Please enter the title text"), false },
    { EntryPage::Episode, TrNoop("Please enter the episode title"), false },
    { EntryPage::Url, TrNoop("Please enter the url"), false },
    { EntryPage::Soundtrack, TrNoop("Please enter the artist name"), true },
    { EntryPage::Cast, TrNoop("Please enter the actor name"), true },
    { EntryPage::Borrower, TrNoop("Please Enter The Borrower Name"), false },
};

} // namespace

const char *CheckBeforeOk(EntryPage page, const QString &requiredText, bool multiMode)
{
    for (const TRequired &r : kRequired) {
        if (r.Page != page)
            continue;
        if (r.OnlySingle && multiMode)
            return nullptr;
        // Text made only of whitespace counts as empty.
        return requiredText.trimmed().isEmpty() ? r.Warning : nullptr;
    }
    return nullptr;
}

QString AutoNumberPreview(const QString &format, int number)
{
    // Group 1 is either a second % or the flags, width, precision and optional letter of one
    // conversion; group 2 is that letter alone.
    static const QRegularExpression conversion(QStringLiteral("%(%|[-0+ #]*[0-9]*(?:\\.[0-9]*)?([diuxX])?)"));
    int conversions = 0;
    qsizetype pos = 0;
    while ((pos = format.indexOf(u'%', pos)) >= 0) {
        const QRegularExpressionMatch m = conversion.match(format, pos, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchorAtOffsetMatchOption);
        // %% is a literal percent; any other % must be a full conversion ending in d, i, u, x or
        // X, and only one is allowed, e.g. "No. %03d%%" passes while "%d-%d" or "%s" give an empty
        // preview.
        if (m.captured(1) != QStringLiteral("%")) {
            if (!m.hasMatch() || m.captured(2).isEmpty() || ++conversions > 1)
                return QString();
        }
        // Moving past the whole match starts the next search after this conversion; for %% both
        // characters are passed.
        pos += m.capturedLength();
    }
    return catalog::formatLabelNumber(format, number);
}

int DelaySeconds(const QString &text)
{
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // Text that is not a number and negative numbers both give 0, which DelayUnitText shows as no
    // delay.
    return ok && seconds >= 0 ? seconds : 0;
}

const char *DelayUnitText(int seconds)
{
    return seconds == 0 ? TrNoop("No Delay") : TrNoop("seconds");
}

QStringList ToolMacros(bool playerTools)
{
    QStringList macros { QStringLiteral("$ORIGINAL_TITLE"),
                         QStringLiteral("$TRANSLATED_TITLE"),
                         QStringLiteral("$DATABASEPATH"),
                         QStringLiteral("$PICTUREPATH"),
                         QStringLiteral("$APPPATH"),
                         QStringLiteral("$THUMBNAILPATH"),
                         QStringLiteral("$HTTPENCODE<($ORIGINAL_TITLE)>") };
    if (playerTools)
        macros << QStringLiteral("$CURRENTVIDEOPATH");
    return macros;
}

QStringList ToolProgramSuggestions(const std::function<bool(const QString &)> &exists)
{
    static const char *const browsers[] = {
        "%1:\\Program Files\\Internet Explorer\\IEXPLORE.EXE",
        "%1:\\Program Files\\Mozilla Firefox\\firefox.exe",
    };
    QStringList suggestions { QStringLiteral("Explorer.exe") };
    for (const char *pattern : browsers) {
        for (char drive = 'C'; drive <= 'I'; ++drive) {
            const QString path = QString::fromLatin1(pattern).arg(QLatin1Char(drive));
            if (exists(path)) {
                suggestions << path;
                break;
            }
        }
    }
    return suggestions;
}

} // namespace editor

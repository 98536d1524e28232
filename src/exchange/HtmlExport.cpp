/*
 * Fills an HTML template with the catalog's movies. Text outside the first $$ITEM_BEGIN ...
 * $$ITEM_END block is written once, with only the header tokens replaced. The block is repeated
 * for each movie, with its field, rating, picture and number tokens replaced by HTML-escaped
 * texts. Header values such as the movie and disc counts are known only after the walk, so the
 * page is built in memory with recorded holes that are filled while the file is written. The star
 * pictures for $$ITEM_APPRECIATION are copied beside the output at the end.
 */
#include "exchange/HtmlExport.h"

#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieSQL.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <vector>

namespace exchange {

namespace {

const QString kItemBegin = QStringLiteral("$$ITEM_BEGIN");
const QString kItemEnd = QStringLiteral("$$ITEM_END");
// Appended once, after the whole page.
const QString kCrLf = QStringLiteral("\r\n");

enum class Part {
    Text,
    RecordCount,
    CdCount,
    CurrentDate,
    CurrentTime,
    Field,
    Appreciation,
    Rating,
    Picture,
    RecordNumber
};

// For Part::Text, `text` is literal output; for every other part it is the token's name, and
// `field` is set only for Part::Field.
struct Token
{
    Part part;
    QString text; // the literal text, or the token's name
    int field = -1;
};

// Every token of the export language, header tokens included.
const std::vector<Token> &knownTokens()
{
    // Built once, on first use. Field ids 1 to 44 and 47 to 60 get a placeholder from
    // FieldPlaceholder. Rating and picture are left out because they have tokens of their own, and
    // 45 and 46 get none.
    static const std::vector<Token> tokens = [] {
        std::vector<Token> t {
            { Part::RecordCount, QStringLiteral("$RECORD_COUNT") },
            { Part::CdCount, QStringLiteral("$CD_COUNT") },
            { Part::CurrentDate, QStringLiteral("$CURRENT_DATE") },
            { Part::CurrentTime, QStringLiteral("$CURRENT_TIME") },
            { Part::Appreciation, QStringLiteral("$$ITEM_APPRECIATION") },
            { Part::Rating, QStringLiteral("$RATING") },
            { Part::Picture, QStringLiteral("$PICTURE") },
            { Part::RecordNumber, QStringLiteral("$RECORD_NUMBER") },
        };
        for (int id = 1; id <= 60; ++id) {
            const bool movieField = id <= 44 && id != catalog::fRating && id != catalog::fPicture;
            const bool discField = id >= 47;
            if (movieField || discField)
                t.push_back({ Part::Field, catalog::FieldPlaceholder(id), id });
        }
        return t;
    }();
    return tokens;
}

// These are the tokens whose values are known only after every movie is walked.
bool isHeader(Part p)
{
    return p == Part::RecordCount || p == Part::CdCount || p == Part::CurrentDate || p == Part::CurrentTime;
}

// Splits text into literals and tokens, the longest token winning where
// names begin alike ("$MEDIA_LABEL" before "$MEDIA"). Outside a list block
// only the header tokens count.
std::vector<Token> tokenize(const QString &text, bool listBlock)
{
    std::vector<Token> out;
    qsizetype literalStart = 0, pos = 0;
    while ((pos = text.indexOf(u'$', pos)) >= 0) {
        const Token *best = nullptr;
        for (const Token &t : knownTokens()) {
            if ((listBlock || isHeader(t.part)) && (!best || t.text.size() > best->text.size()) &&
                QStringView(text).mid(pos).startsWith(t.text))
                best = &t;
        }
        // A '$' that starts no allowed token stays in the literal text, and the scan resumes one
        // character later.
        if (!best) {
            ++pos;
            continue;
        }
        // Literal text since the last token is emitted before the token, so text and tokens keep
        // their order in the source.
        if (pos > literalStart)
            out.push_back({ Part::Text, text.mid(literalStart, pos - literalStart) });
        out.push_back(*best);
        pos += best->text.size();
        literalStart = pos;
    }
    if (literalStart < text.size())
        out.push_back({ Part::Text, text.mid(literalStart) });
    return out;
}

// Reads the leading ASCII digits of the rating. More than two digits, a value above 10, or no
// digits give no image. Example: "7.5" reads 7 and gives star07.gif with alt 3/5, since 7 / 2 is 3
// in integers; "10" gives star10.gif, 5/5; "0" gives an empty string.
QString appreciation(const QString &rating)
{
    int digits = 0;
    while (digits < rating.size() && rating.at(digits).isDigit() && rating.at(digits).unicode() < 128)
        ++digits;
    int n = digits == 0 ? 0 : QStringView(rating).left(std::min(digits, 3)).toInt();
    if (digits > 2 || n > 10)
        n = 0;
    if (n == 0)
        return QString();
    return QStringLiteral("<img src=\"star%1.gif\" alt=\"%2/5\" />")
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(n / 2);
}

// Output with holes for the header values, known only after the walk.
struct Page
{
    QString text;
    std::vector<std::pair<qsizetype, Part>> holes;

    // A header token records the current text length and its kind, adding no text; any other token
    // appends its text. The holes therefore come in ascending offset order.
    void add(const Token &t)
    {
        if (isHeader(t.part))
            holes.emplace_back(text.size(), t.part);
        else
            text += t.text;
    }
};

// Copies star*.gif from the application folder's Templates/Html into the output folder, replacing
// same-named files unless they are the very same file. Nothing is copied without an application
// folder, and copy failures are ignored.
void copyStars(const QString &appFolder, const QString &outputFolder)
{
    if (appFolder.isEmpty())
        return;
    const QDir from(QDir(appFolder).filePath(QStringLiteral("Templates/Html")));
    const QDir to(outputFolder);
    for (const QString &name : from.entryList({ QStringLiteral("star*.gif") }, QDir::Files)) {
        const QString target = to.filePath(name);
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(from.filePath(name)).absoluteFilePath())
            continue;
        QFile::remove(target);
        QFile::copy(from.filePath(name), target);
    }
}

} // namespace

// A file that is not valid UTF-8 anywhere is decoded again, in full, as Latin-1, so a single-byte
// template still loads with no replacement characters.
QString LoadExportTemplate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EExportError(
            Tr("The template %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

ExportResult ExportHtml(ExportSource &source, const QString &path, const HtmlExportOptions &options)
{
    ExportResult result;
    // A blank template returns before the catalog is checked, and no file is created or touched.
    if (options.templateText.trimmed().isEmpty()) {
        result.status = ExportStatus::NothingWritten;
        return result;
    }
    if (!source.session.isOpen())
        throw EExportError(Tr("No catalog is open."));

    const QString outputFolder = OutputFolder(path);
    const QString picturesFolder = source.session.dataModule().PicturesFolder();
    const QString &text = options.templateText;
    Page page;
    bool walked = false, cancelled = false;
    int discs = 0;
    qsizetype pos = 0;
    // A cancel stops the loop at once, so any template text after the block is never read.
    while (pos < text.size() && !cancelled) {
        if (QStringView(text).mid(pos).startsWith(kItemBegin)) {
            pos += kItemBegin.size();
            const qsizetype end = text.indexOf(kItemEnd, pos);
            // Without $$ITEM_END, the block runs to the end of the template.
            const QString block = text.mid(pos, end < 0 ? -1 : end - pos);
            pos = end < 0 ? text.size() : end + kItemEnd.size();
            // Only the first block is expanded; any later block is left out of the output, markers
            // included.
            if (walked)
                continue;
            walked = true;
            const std::vector<Token> tokens = tokenize(block, true);
            int number = 0;
            cancelled = !WalkMovies(
                source,
                [&](catalog::TMovieSQL &sql, catalog::MovieDatasets &rows) {
                    ++number;
                    // Each movie's CD count is summed here for $CD_COUNT.
                    discs += int(sql.FieldValue(catalog::fCdCount).toLongLong());
                    for (const Token &t : tokens) {
                        switch (t.part) {
                        case Part::Text:
                            page.text += t.text;
                            break;
                        case Part::Field:
                            page.text += sql.FieldText(t.field).toHtmlEscaped();
                            break;
                        case Part::Rating:
                            page.text += sql.FieldText(catalog::fRating).toHtmlEscaped();
                            break;
                        case Part::Appreciation:
                            page.text += appreciation(sql.FieldText(catalog::fRating));
                            break;
                        case Part::Picture:
                            page.text += ExportPictureName(rows, picturesFolder,
                                                           options.copyPictures ? outputFolder : QString(),
                                                           options.copyOnlyNew)
                                             .toHtmlEscaped();
                            break;
                        case Part::RecordNumber:
                            page.text += QString::number(number);
                            break;
                        // Header tokens inside the block also become holes, so every copy of the
                        // block shows the final totals.
                        default:
                            page.add(t);
                        }
                    }
                },
                &result.movies);
        } else {
            // Outside a block only header tokens are recognised; everything else, field tokens
            // included, is written as literal text.
            const qsizetype next = text.indexOf(kItemBegin, pos);
            for (const Token &t : tokenize(text.mid(pos, next < 0 ? -1 : next - pos), false))
                page.add(t);
            pos = next < 0 ? text.size() : next;
        }
    }
    // Cancelling returns before ExportFile is opened, so any old file stays as it was.
    if (cancelled) {
        result.status = ExportStatus::Cancelled;
        return result;
    }

    // The default branch serves CurrentTime. Both date and time come from options.now, formatted
    // in the source's locale.
    const auto headerValue = [&](Part part) {
        switch (part) {
        case Part::RecordCount:
            return QString::number(result.movies);
        case Part::CdCount:
            return QString::number(discs);
        case Part::CurrentDate:
            return source.locale.toString(options.now.date(), QLocale::ShortFormat).toHtmlEscaped();
        default:
            return source.locale.toString(options.now.time(), QLocale::LongFormat).toHtmlEscaped();
        }
    };
    ExportFile file(path);
    qsizetype from = 0;
    // A hole takes up no characters of page.text, so `from` moves to the hole's offset and the
    // next slice starts there.
    for (const auto &[at, part] : page.holes) {
        file.write(page.text.mid(from, at - from));
        file.write(headerValue(part));
        from = at;
    }
    file.write(page.text.mid(from));
    file.write(kCrLf);
    file.commit();
    // The whole template is searched, inside the block or not.
    if (text.contains(QStringLiteral("$$ITEM_APPRECIATION")))
        copyStars(options.appFolder, outputFolder);
    return result;
}

} // namespace exchange

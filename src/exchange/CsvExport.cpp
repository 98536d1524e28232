/*
 * Writes movies as delimited text. ExportCsv checks the options, writes an optional caption line,
 * then lets WalkMovies visit each movie and writes one line of its field texts. Each text goes
 * through CsvValue, which guards formula-like text and then either quotes it or strips it of
 * delimiters, line breaks and quotes. The ExportFile is committed when the walk completes and
 * cancelled when it does not.
 */
#include "exchange/CsvExport.h"

#include "catalog/FieldCatalogue.h"
#include "catalog/MovieSQL.h"
#include "settings/Translation.h"

namespace exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// True when the first character can start a formula and the whole text does not parse as a number:
// "=A1" and "-" count, "-5" and "+5" do not.
bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@')
        return false;
    bool number = false;
    text.toDouble(&number);
    return !number;
}

// Quotes only when needed and doubles inner quotes, so a"b becomes "a""b".
QString quoted(const QString &text, const QString &delimiter)
{
    if (!text.contains(delimiter) && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

QString CsvValue(const QString &text, const CsvExportOptions &options)
{
    QString value = text;
    // The apostrophe is added before quoting, so it ends up inside the quotes.
    if (options.protectFormulas && looksLikeFormula(value))
        value.prepend(u'\'');
    if (options.quoteValues)
        return quoted(value, options.delimiter);
    value.replace(options.delimiter, options.replaceDelimiter);
    // CR LF is replaced before single CR and LF, so the pair becomes one blank rather than two.
    value.replace(kCrLf, QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    value.replace(u'"', u'\'');
    return value;
}

ExportResult ExportCsv(ExportSource &source, const QString &path, const CsvExportOptions &options)
{
    if (options.delimiter.isEmpty())
        throw EExportError(Tr("The delimiter must not be empty."));
    CheckExportFields(options.fields);

    ExportFile file(path);
    if (options.columnTitles) {
        QStringList titles;
        for (int id : options.fields) {
            const QString caption = catalog::FieldCaption(id);
            // Captions are quoted like values but never get the formula guard.
            titles << (options.quoteValues ? quoted(caption, options.delimiter) : caption);
        }
        file.write(titles.join(options.delimiter) + kCrLf);
    }

    ExportResult result;
    QStringList values;
    const bool done = WalkMovies(
        source,
        [&](catalog::TMovieSQL &sql, catalog::MovieDatasets &) {
            values.clear();
            for (int id : options.fields)
                values << CsvValue(sql.FieldText(id), options);
            file.write(values.join(options.delimiter) + kCrLf);
        },
        &result.movies);
    // A walk that did not complete cancels the file instead of committing it and reports
    // Cancelled, keeping the movie count the walk reached.
    if (!done) {
        file.cancel();
        result.status = ExportStatus::Cancelled;
        return result;
    }
    file.commit();
    return result;
}

} // namespace exchange

#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <exception>

// A report template: the page, the data source and the bands with their
// objects. Every length is in millimetres, so a template lays out the same on
// every device; the engine measures fonts on a fixed resolution of its own.

namespace exchange::report {

// A template that cannot be read, laid out or written; the text is
// translated and shown as it stands.
class EReportError : public std::exception
{
public:
    explicit EReportError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

enum class BandKind { ReportTitle, PageHeader, GroupHeader, Data, GroupFooter, PageFooter, Summary };
enum class ObjectKind { Text, Picture, Line, Rectangle };
enum class PageBreak { None, Before, After };

struct ReportFont
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont &) const = default;
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QRectF geometry; // mm, relative to the band's top-left corner
    // Text objects: literal text with bracketed names ("Title: [$Original_Title]").
    // Picture objects: the bracketed name or path of the picture ("[Picture]").
    QString text;
    ReportFont font;
    QColor color = Qt::black; // text, line and frame colour
    QColor fill; // rectangles and text backgrounds; invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = true; // text breaks into lines at the object's width
    bool stretch = false; // the object (and its band) grows to fit its text
    double lineWidth = 0.2; // mm; lines and rectangle frames
    bool operator==(const ReportObject &) const = default;
};

struct ReportBand
{
    BandKind kind = BandKind::Data;
    double height = 10; // mm, the least height; stretching text makes it taller
    // Group headers: the value rows are grouped by ("[$Genre]"), and whether
    // the rows are ordered by it first (stable: the chosen order is kept
    // inside a group).
    QString groupKey;
    bool sortByKey = false;
    int columns = 1; // data bands: rows placed across this many columns, then down
    double columnGap = 0; // mm between columns
    // Never split from what follows: a group header keeps its whole group on
    // a new page when that fits there (at least its first row).
    bool keepTogether = false;
    PageBreak pageBreak = PageBreak::None;
    QList<ReportObject> objects;
    bool operator==(const ReportBand &) const = default;
};

struct ReportTemplate
{
    static constexpr int kVersion = 1;
    int version = kVersion;
    QString name; // shown in the designer, not laid out
    QSizeF pageSize { 210, 297 }; // mm, portrait
    bool landscape = false;
    QMarginsF margins { 10, 10, 10, 10 }; // mm
    QString dataSource = QStringLiteral("Movies"); // "Movies" or "Loans"
    QList<ReportBand> bands;

    // The page as laid out (landscape swaps the sides) and its printable area.
    QSizeF paperSize() const;
    QRectF bodyRect() const;
    const ReportBand *band(BandKind kind) const; // the first of that kind, or null
    // EReportError for a zero page, margins that leave no room, an unknown
    // data source or a data band missing when a group band is present.
    void validate() const;
    bool operator==(const ReportTemplate &) const = default;
};

// The data sources a template may name.
inline const QString kMoviesSource = QStringLiteral("Movies");
inline const QString kLoansSource = QStringLiteral("Loans");

// Every bracketed name in a text, in order, duplicates kept ("a [X] b [Y]" -> X, Y).
QStringList BracketedNames(const QString &text);

} // namespace exchange::report

// The dialect's functions and operators as engine functions (jet_*), with the
// meaning statements written for the old engine expect. Numbers and dates are
// read and written in fixed forms, never by the desktop's locale.

#include "catalog/CatalogError.h"
#include "catalog/Formats.h"
#include "catalog/SqlDialect.h"
#include "catalog/SqlFormat.h"
#include "catalog/SqliteDb.h"
#include "catalog/TextCollation.h"
#include "settings/Translation.h"

#include <QDateTime>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace catalog {

namespace {

// Thrown inside a function; becomes the statement's error.
struct FunctionError
{
    // The message handed to sqlite3_result_error by guarded.
    QString text;
};

// Every registered body runs inside guarded, which catches this and makes it the statement's
// error.
[[noreturn]] void fail(const QString &text)
{
    throw FunctionError { text };
}
[[noreturn]] void typeMismatch(const char *function)
{
    fail(Tr("Type mismatch in %1").arg(QLatin1String(function)));
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}
bool isText(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_TEXT;
}

// Integers print in plain decimal and floats through jetNumberText (1e20 gives "1E+20"). Null
// gives an empty string. Text and blobs are read as UTF-8 with an explicit byte count.
QString textOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return jetNumberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        // The text is fetched before the byte count, as SQLite requires for the count to describe
        // the UTF-8 form.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

// A number, also from text that reads as one ("7.5", " 12 ").
std::optional<double> numberOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        bool ok = false;
        // Null and blob values, and text that does not read as a whole number, give nullopt.
        const double d = textOf(v).trimmed().toDouble(&ok); // QString::toDouble reads the C form
        if (ok)
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Like numberOf, but a value that is not a number ends the statement with a type mismatch that
// names the function.
double number(sqlite3_value *v, const char *function)
{
    const auto n = numberOf(v);
    if (!n)
        typeMismatch(function);
    return *n;
}

// Numbers are day numbers converted by fromOleDate, and text goes through parseJetDate. Text that
// is not a date is a type mismatch; a null reads as empty text and fails the same way, so callers
// test for null first.
QDateTime dateOf(sqlite3_value *v, const char *function)
{
    if (const int t = sqlite3_value_type(v); t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return fromOleDate(sqlite3_value_double(v));
    const QDateTime dt = parseJetDate(textOf(v));
    if (!dt.isValid())
        typeMismatch(function);
    return dt;
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is freed when the
    // function returns.
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumber(sqlite3_context *ctx, double d)
{
    // A whole value below 9e15, inside the range where doubles hold every integer exactly, is
    // returned as an integer, so 3.0 comes back as 3. Other values stay doubles.
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// Dates are returned as text in the storage form of dateTimeToStorage.
void resultDate(sqlite3_context *ctx, const QDateTime &dt)
{
    resultText(ctx, dateTimeToStorage(dt));
}

// Halves to the even neighbour, as the old engine rounds; a value that is a
// half only up to the binary fraction's error counts as a half.
double roundHalfEven(double x, int decimals = 0)
{
    const double scale = std::pow(10.0, decimals);
    const double v = x * scale;
    const double fl = std::floor(v);
    const double diff = v - fl;
    double r;
    // The tolerance grows with the magnitude, because larger scaled values carry a larger absolute
    // binary error.
    if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(v)))
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    else
        r = std::round(v);
    return r / scale;
}

// Rounds half to even before the range check, so CInt(32767.5) becomes 32768 and overflows, while
// CInt(2.5) gives 2.
qint64 wholeNumber(sqlite3_value *v, const char *function, qint64 lo, qint64 hi)
{
    const double r = roundHalfEven(number(v, function));
    if (r < double(lo) || r > double(hi))
        fail(Tr("Overflow in %1").arg(QLatin1String(function)));
    return qint64(r);
}

using Body = void (*)(sqlite3_context *, int, sqlite3_value **);

// Runs one body and turns a FunctionError, or an EDatabaseError such as the one from badInterval,
// into sqlite3_result_error with its message.
template<Body F> void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const FunctionError &e) {
        // A length of -1 reads up to the terminating zero. SQLite copies the message, so the
        // temporary byte array may end with this statement.
        sqlite3_result_error(ctx, e.text.toUtf8().constData(), -1);
    } catch (const EDatabaseError &e) {
        sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
    }
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

// ---------------------------------------------------------------- operators

void concatOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]) && isNull(a[1]))
        return sqlite3_result_null(ctx);
    resultText(ctx, textOf(a[0]) + textOf(a[1]));
}

// The + operator: two texts concatenate. Two integers add exactly unless the sum overflows. Every
// other case, or an overflow, adds as doubles, so "1" + 2 gives 3.0, and text that is not a number
// is a type mismatch.
void addOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(ctx);
    if (isText(a[0]) && isText(a[1]))
        return resultText(ctx, textOf(a[0]) + textOf(a[1]));
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
        sqlite3_int64 r;
        if (!__builtin_add_overflow(sqlite3_value_int64(a[0]), sqlite3_value_int64(a[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, number(a[0], "+") + number(a[1], "+"));
}

void modOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(ctx);
    // Operands are rounded half to even and kept within half the qint64 range. The result takes
    // the sign of the dividend: -7 MOD 3 gives -1, and 5.5 MOD 2 rounds to 6 MOD 2, which is 0.
    const qint64 x = wholeNumber(a[0], "MOD", std::numeric_limits<qint64>::min() / 2,
                                 std::numeric_limits<qint64>::max() / 2);
    const qint64 y = wholeNumber(a[1], "MOD", std::numeric_limits<qint64>::min() / 2,
                                 std::numeric_limits<qint64>::max() / 2);
    if (y == 0)
        fail(Tr("Division by zero"));
    sqlite3_result_int64(ctx, x % y);
}

void intDivOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(ctx);
    const qint64 x = wholeNumber(a[0], "\\", std::numeric_limits<qint64>::min() / 2,
                                 std::numeric_limits<qint64>::max() / 2);
    const qint64 y = wholeNumber(a[1], "\\", std::numeric_limits<qint64>::min() / 2,
                                 std::numeric_limits<qint64>::max() / 2);
    if (y == 0)
        fail(Tr("Division by zero"));
    sqlite3_result_int64(ctx, x / y);
}

void powOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(ctx);
    const double r = std::pow(number(a[0], "^"), number(a[1], "^"));
    // Results that are not finite, such as 0 ^ -1 or (-8) ^ 0.5, are rejected.
    if (!std::isfinite(r))
        fail(Tr("Invalid procedure call: ^"));
    resultNumber(ctx, r);
}

// Gives -1, 0 or 1, or null when either side is null. When at least one side is not text and both
// read as numbers, the numbers are compared. Two texts always compare by collateText, so "10"
// sorts before "9".
void compareOp(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(ctx);
    if (!isText(a[0]) || !isText(a[1])) {
        const auto x = numberOf(a[0]), y = numberOf(a[1]);
        if (x && y)
            return sqlite3_result_int(ctx, *x < *y ? -1 : (*x > *y ? 1 : 0));
    }
    const int c = collateText(textOf(a[0]), textOf(a[1]));
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// ---------------------------------------------------------------- functions

void nzFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    // The second argument is returned unchanged, whatever its type and even if it is null. With no
    // second argument the result is empty text.
    if (!isNull(a[0]))
        return sqlite3_result_value(ctx, a[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, a[1]);
    resultText(ctx, QString());
}

void isNullFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // True is -1, the dialect's truth value.
    sqlite3_result_int(ctx, isNull(a[0]) ? -1 : 0);
}

void ucaseFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultText(ctx, textOf(a[0]).toUpper());
}

void lcaseFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultText(ctx, textOf(a[0]).toLower());
}

void lenFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // Counts UTF-16 code units of the value's text, so Len(12.5) is 4.
    isNull(a[0]) ? sqlite3_result_null(ctx) : sqlite3_result_int64(ctx, textOf(a[0]).size());
}

qint64 lengthArg(sqlite3_value *v, const char *function)
{
    // A count argument: rounded half to even, kept within the int range, and never negative.
    const qint64 n =
        wholeNumber(v, function, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (n < 0)
        fail(Tr("Invalid procedure call: %1").arg(QLatin1String(function)));
    return n;
}

void midFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    // start is 1-based and must be at least 1. A start past the end gives empty text.
    const qint64 start = lengthArg(a[1], "Mid");
    if (start < 1)
        fail(Tr("Invalid procedure call: %1").arg(QStringLiteral("Mid")));
    const QString s = textOf(a[0]);
    resultText(ctx, argc > 2 ? s.mid(start - 1, lengthArg(a[2], "Mid")) : s.mid(start - 1));
}

void leftFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultText(ctx, textOf(a[0]).left(lengthArg(a[1], "Left")));
}

void rightFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultText(ctx, textOf(a[0]).right(lengthArg(a[1], "Right")));
}

// With three or more arguments the first is the start position and the others shift by one (k). A
// start past the text's end, or a sought text that is not found, gives 0: InStr(3, "abcabc", "b")
// gives 4.
void instrFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    // InStr([start,] text, sought[, compare]): 0 binary, otherwise letter case ignored.
    int k = 0;
    qint64 start = 1;
    if (argc >= 3) {
        if (isNull(a[0]))
            fail(Tr("Invalid use of Null: %1").arg(QStringLiteral("InStr")));
        start = lengthArg(a[0], "InStr");
        if (start < 1)
            fail(Tr("Invalid procedure call: %1").arg(QStringLiteral("InStr")));
        k = 1;
    }
    if (isNull(a[k]) || isNull(a[k + 1]))
        return sqlite3_result_null(ctx);
    // Only a fourth argument equal to 0 makes the search binary.
    const bool binary = argc == 4 && number(a[3], "InStr") == 0;
    const QString s = textOf(a[k]), t = textOf(a[k + 1]);
    if (start > s.size())
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = binary ? s.indexOf(t, start - 1) : foldCase(s).indexOf(foldCase(t), start - 1);
    sqlite3_result_int64(ctx, at + 1);
}

// Ends is a bit mask: 1 trims leading, 2 trailing and 3 both. Only spaces are trimmed, not tabs or
// line breaks.
template<int Ends> void trimFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    QString s = textOf(a[0]);
    qsizetype b = 0, e = s.size();
    if (Ends & 1)
        while (b < e && s[b] == u' ')
            ++b;
    if (Ends & 2)
        while (e > b && s[e - 1] == u' ')
            --e;
    resultText(ctx, s.mid(b, e - b));
}

void cstrFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultText(ctx, textOf(a[0]));
}

void cintFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // Rounded half to even within -32768..32767.
    isNull(a[0]) ? sqlite3_result_null(ctx)
                 : sqlite3_result_int64(ctx, wholeNumber(a[0], "CInt", -32768, 32767));
}

void clngFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx)
                 : sqlite3_result_int64(ctx,
                                        wholeNumber(a[0], "CLng", std::numeric_limits<qint32>::min(),
                                                    std::numeric_limits<qint32>::max()));
}

void cdblFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : sqlite3_result_double(ctx, number(a[0], "CDbl"));
}

void valFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // Unlike most functions here, a null argument is an error rather than a null result.
    if (isNull(a[0]))
        fail(Tr("Invalid use of Null: %1").arg(QStringLiteral("Val")));
    resultNumber(ctx, jetVal(textOf(a[0])));
}

// Part selects one entry of parts: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second, 6 weekday,
// numbered 1 for Sunday to 7 for Saturday.
template<int Part> void datePartFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const QDateTime dt = dateOf(a[0], "Year, Month, Day, Hour, Minute, Second or Weekday");
    const int parts[] = { dt.date().year(),
                          dt.date().month(),
                          dt.date().day(),
                          dt.time().hour(),
                          dt.time().minute(),
                          dt.time().second(),
                          dt.date().dayOfWeek() % 7 + 1 };
    sqlite3_result_int(ctx, parts[Part]);
}

void nowFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped so that the stored form holds whole seconds.
    resultDate(ctx,
               QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

void dateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, QDate::currentDate().startOfDay());
}

void timeFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Gives a bare HH:mm:ss text, not the storage form used for dates.
    resultText(ctx, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void dateAddFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(ctx);
    // The count is kept within ±10,000,000 before being added. An unknown interval throws
    // EDatabaseError inside jetDateAdd.
    const qint64 n = wholeNumber(a[1], "DateAdd", -10000000, 10000000);
    resultDate(ctx, jetDateAdd(textOf(a[0]), n, dateOf(a[2], "DateAdd")));
}

void dateDiffFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, jetDateDiff(textOf(a[0]), dateOf(a[1], "DateDiff"), dateOf(a[2], "DateDiff")));
}

void formatFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const QString pattern = argc > 1 ? textOf(a[1]) : QString();
    const int t = sqlite3_value_type(a[0]);
    // The SQLite type becomes the QVariant type, which is how jetFormat tells numbers from text;
    // without a pattern the value's plain text is returned.
    const QVariant v = t == SQLITE_INTEGER ? QVariant(qint64(sqlite3_value_int64(a[0])))
        : t == SQLITE_FLOAT                ? QVariant(sqlite3_value_double(a[0]))
                                           : QVariant(textOf(a[0]));
    resultText(ctx, jetFormat(v, pattern));
}

void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (anyNull(argc, a))
        return sqlite3_result_null(ctx);
    // Decimals must lie in 0..15. With 0 decimals a whole result comes back as an integer;
    // otherwise the result is always a double.
    const qint64 d = argc > 1 ? wholeNumber(a[1], "Round", 0, 15) : 0;
    const double r = roundHalfEven(number(a[0], "Round"), int(d));
    d == 0 ? resultNumber(ctx, r) : sqlite3_result_double(ctx, r);
}

template<int Kind> void integerPartFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const double x = number(a[0], Kind == 0 ? "Int" : "Fix");
    // Kind 0 is Int and floors, Kind 1 is Fix and truncates: Int(-2.5) gives -3 and Fix(-2.5)
    // gives -2.
    resultNumber(ctx, Kind == 0 ? std::floor(x) : std::trunc(x));
}

void sgnFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const double x = number(a[0], "Sgn");
    sqlite3_result_int(ctx, x < 0 ? -1 : (x > 0 ? 1 : 0));
}

void sqrFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const double x = number(a[0], "Sqr");
    if (x < 0)
        fail(Tr("Invalid procedure call: %1").arg(QStringLiteral("Sqr")));
    resultNumber(ctx, std::sqrt(x));
}

void cdateFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    isNull(a[0]) ? sqlite3_result_null(ctx) : resultDate(ctx, dateOf(a[0], "CDate"));
}

void strCompFn(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (isNull(a[0]) || isNull(a[1]))
        return sqlite3_result_null(ctx);
    const bool binary = argc > 2 && number(a[2], "StrComp") == 0;
    const QString x = textOf(a[0]), y = textOf(a[1]);
    const int c = binary ? QString::compare(x, y) : collateText(x, y);
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

void spaceFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    resultText(ctx, QString(qsizetype(lengthArg(a[0], "Space")), u' '));
}

void ascFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QString s = textOf(a[0]);
    if (isNull(a[0]) || s.isEmpty())
        fail(Tr("Invalid procedure call: %1").arg(QStringLiteral("Asc")));
    sqlite3_result_int(ctx, s.at(0).unicode());
}

void chrFn(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const qint64 c = wholeNumber(a[0], "Chr", 0, 0xFFFF);
    // Any code from 0 to 0xFFFF becomes one UTF-16 unit.
    resultText(ctx, QString(QChar(char16_t(c))));
}

// One row of the registration table. Each arity from minArgs to maxArgs is registered under the
// same name.
struct Function
{
    const char *name;
    int minArgs, maxArgs;
    Body body;
    // False for the clock functions, so SQLite does not treat repeated calls as giving the same
    // result.
    bool deterministic = true;
};

} // namespace

// Installs the text collation, the LIKE functions and every jet_ function on one connection. It
// has to run for each connection that runs rewritten statements.
void registerDialectFunctions(sqlite3 *db)
{
    registerTextCollation(db);
    registerLikeFunctions(db);
    static const Function functions[] = {
        { "jet_concat", 2, 2, guarded<concatOp> },
        { "jet_add", 2, 2, guarded<addOp> },
        { "jet_mod", 2, 2, guarded<modOp> },
        { "jet_intdiv", 2, 2, guarded<intDivOp> },
        { "jet_pow", 2, 2, guarded<powOp> },
        { "jet_compare", 2, 2, guarded<compareOp> },
        { "jet_nz", 1, 2, guarded<nzFn> },
        { "jet_isnull", 1, 1, guarded<isNullFn> },
        { "jet_ucase", 1, 1, guarded<ucaseFn> },
        { "jet_lcase", 1, 1, guarded<lcaseFn> },
        { "jet_len", 1, 1, guarded<lenFn> },
        { "jet_mid", 2, 3, guarded<midFn> },
        { "jet_left", 2, 2, guarded<leftFn> },
        { "jet_right", 2, 2, guarded<rightFn> },
        { "jet_instr", 2, 4, guarded<instrFn> },
        { "jet_trim", 1, 1, guarded<trimFn<3>> },
        { "jet_ltrim", 1, 1, guarded<trimFn<1>> },
        { "jet_rtrim", 1, 1, guarded<trimFn<2>> },
        { "jet_cstr", 1, 1, guarded<cstrFn> },
        { "jet_cint", 1, 1, guarded<cintFn> },
        { "jet_clng", 1, 1, guarded<clngFn> },
        { "jet_cdbl", 1, 1, guarded<cdblFn> },
        { "jet_val", 1, 1, guarded<valFn> },
        { "jet_year", 1, 1, guarded<datePartFn<0>> },
        { "jet_month", 1, 1, guarded<datePartFn<1>> },
        { "jet_day", 1, 1, guarded<datePartFn<2>> },
        { "jet_hour", 1, 1, guarded<datePartFn<3>> },
        { "jet_minute", 1, 1, guarded<datePartFn<4>> },
        { "jet_second", 1, 1, guarded<datePartFn<5>> },
        { "jet_weekday", 1, 1, guarded<datePartFn<6>> },
        { "jet_now", 0, 0, guarded<nowFn>, false },
        { "jet_date", 0, 0, guarded<dateFn>, false },
        { "jet_time", 0, 0, guarded<timeFn>, false },
        { "jet_dateadd", 3, 3, guarded<dateAddFn> },
        { "jet_datediff", 3, 3, guarded<dateDiffFn> },
        { "jet_format", 1, 2, guarded<formatFn> },
        { "jet_round", 1, 2, guarded<roundFn> },
        { "jet_int", 1, 1, guarded<integerPartFn<0>> },
        { "jet_fix", 1, 1, guarded<integerPartFn<1>> },
        { "jet_sgn", 1, 1, guarded<sgnFn> },
        { "jet_sqr", 1, 1, guarded<sqrFn> },
        { "jet_cdate", 1, 1, guarded<cdateFn> },
        { "jet_strcomp", 2, 3, guarded<strCompFn> },
        { "jet_space", 1, 1, guarded<spaceFn> },
        { "jet_asc", 1, 1, guarded<ascFn> },
        { "jet_chr", 1, 1, guarded<chrFn> },
    };
    for (const Function &f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // SQLite picks the registration whose argument count matches the call, so a call with a
        // count outside minArgs..maxArgs fails when the statement is prepared.
        for (int n = f.minArgs; n <= f.maxArgs; ++n)
            sqlite3_create_function(db, f.name, n, flags, nullptr, f.body, nullptr, nullptr);
    }
}

} // namespace catalog

// Dates and times. A TDateTime is a Double: days since 1899-12-30, the time
// of day as the fraction. DateToStr/StrToDate use yyyy-mm-dd, TimeToStr hh:nn:ss.
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Vm.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace orvik::pascal {

namespace {
constexpr int64_t kUnixEpochDays = 25569; // 1970-01-01 as a TDateTime

// Returns the day count relative to the Unix epoch, which is why every caller adds kUnixEpochDays
// to get a TDateTime.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // January and February are counted as the last two months of the previous year. The leap day
    // then falls at the end of the shifted year, so day-of-year needs no leap test.
    y -= m <= 2;
    // Floors the division for negative years, which plain C++ division would truncate toward zero.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
// Inverse of daysFromCivil: z counts days from the Unix epoch, and y, m and d receive the
// Gregorian date. The March-based year is shifted back at the end.
void civilFromDays(int64_t z, int64_t &y, int64_t &m, int64_t &d)
{
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}
// Accepts years 1 to 9999 with the Gregorian leap rule, so February has 29 days in 2000 and 2024
// but 28 in 1900.
bool validDate(int64_t y, int64_t m, int64_t d)
{
    static const int dim[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= dim[m - 1] + (m == 2 && leap ? 1 : 0);
}
struct Parts
{
    int64_t y, mo, d, h, mi, s, ms;
};
// Breaks a TDateTime into calendar and clock fields. The time of day is dt minus floor(dt), so
// negative values still count forward from midnight: -0.25 is day -1 at 18:00.
Parts split(double dt)
{
    Parts p {};
    double day = std::floor(dt);
    int64_t msDay = int64_t(std::llround((dt - day) * 86400000.0));
    // Rounding to the millisecond can reach a whole day: a fraction of 0.9999999999 gives
    // 86400000. That is carried into the next day at 00:00:00.000.
    if (msDay >= 86400000) {
        msDay -= 86400000;
        day += 1;
    }
    // Day numbers far outside the supported years are rejected before civilFromDays runs, as an
    // out-of-range script error.
    if (!(day > -700000 && day < 3000000))
        throwScriptError("Invalid date", erOutOfRange);
    civilFromDays(int64_t(day) - kUnixEpochDays, p.y, p.mo, p.d);
    p.h = msDay / 3600000;
    p.mi = msDay / 60000 % 60;
    p.s = msDay / 1000 % 60;
    p.ms = msDay % 1000;
    return p;
}
// yyyy-mm-dd (any one separator; text after the day is ignored) as a TDateTime.
bool parseDate(const std::string &s, double &out)
{
    // Needs three numbers and two separators, and a and b must be the same character, so mixing
    // '-' and '/' fails. Month 13 or a day past the month's end fails validDate.
    int y = 0, m = 0, d = 0;
    char a = 0, b = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c%d", &y, &a, &m, &b, &d) != 5 || a != b || !validDate(y, m, d))
        return false;
    out = double(daysFromCivil(y, m, d) + kUnixEpochDays);
    return true;
}

// Zero-pads to at least two digits; wider values print in full.
std::string two(int64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
// Returns local wall-clock time as a TDateTime. The milliseconds come from the system clock, since
// std::tm holds only whole seconds.
double nowLocal()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
    localtime_r(&t, &tm);
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    double day = double(daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + kUnixEpochDays);
    return day +
        (tm.tm_hour * 3600000.0 + tm.tm_min * 60000.0 + tm.tm_sec * 1000.0 + double(ms)) / 86400000.0;
}

// Walks the pattern as runs of one letter, case-insensitive. y, m, d, h, n, s and z are rendered
// according to run length, and quoted text is copied verbatim.
std::string formatDateTime(std::string_view f, double dt)
{
    static const char *const months[] = { "January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December" };
    static const char *const days[] = { "Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday" };
    Parts p = split(dt);
    // The double modulo keeps the weekday in 0..6 for negative day numbers too.
    int64_t dow = ((int64_t(std::floor(dt)) - 1) % 7 + 7) % 7; // 0 = Sunday
    std::string out;
    // An m-run right after an h-run means minutes, so "hh:mm" prints hour and minute. Literal
    // characters such as ':' leave this flag set; any other format token clears it.
    bool lastWasHour = false;
    size_t k = 0;
    auto run = [&](char ch) {
        size_t n = 0;
        while (k + n < f.size() && std::tolower(static_cast<unsigned char>(f[k + n])) == ch)
            ++n;
        return n;
    };
    while (k < f.size()) {
        char ch = char(std::tolower(static_cast<unsigned char>(f[k])));
        // Text between matching quotes is output without the quotes. An unclosed quote copies the
        // rest of the pattern.
        if (f[k] == '"' || f[k] == '\'') {
            char q = f[k++];
            while (k < f.size() && f[k] != q)
                out += f[k++];
            ++k;
            continue;
        }
        size_t n = run(ch);
        switch (ch) {
        case 'y':
            // y or yy gives the last two digits of the year; three or more letters give the full
            // year.
            out += n <= 2 ? two(p.y % 100) : std::to_string(p.y);
            k += n;
            break;
        case 'm':
            // Up to two m after an hour are minutes. Otherwise mmmm and longer give the full month
            // name, mmm its first three letters, and m or mm the number.
            if (lastWasHour && n <= 2) {
                out += n == 2 ? two(p.mi) : std::to_string(p.mi);
            } else if (n >= 4) {
                out += months[p.mo - 1];
            } else if (n == 3) {
                out += std::string(months[p.mo - 1]).substr(0, 3);
            } else {
                out += n == 2 ? two(p.mo) : std::to_string(p.mo);
            }
            k += n;
            break;
        case 'd':
            if (n >= 4)
                out += days[dow];
            else if (n == 3)
                out += std::string(days[dow]).substr(0, 3);
            else
                out += n == 2 ? two(p.d) : std::to_string(p.d);
            k += n;
            break;
        case 'h':
            out += n >= 2 ? two(p.h) : std::to_string(p.h);
            k += n;
            lastWasHour = true;
            continue;
        case 'n':
            out += n >= 2 ? two(p.mi) : std::to_string(p.mi);
            k += n;
            break;
        case 's':
            out += n >= 2 ? two(p.s) : std::to_string(p.s);
            k += n;
            break;
        // zzz and longer pad the milliseconds to three digits; z and zz print them unpadded.
        case 'z': {
            std::string ms = std::to_string(p.ms);
            out += n >= 3 ? std::string(3 - ms.size(), '0') + ms : ms;
            k += n;
            break;
        }
        // Characters that are not format letters are copied one at a time, skipping the flag
        // reset.
        default:
            out += f[k++];
            continue;
        }
        lastWasHour = false;
    }
    return out;
}
} // namespace

// Registers each date routine under its Pascal declaration; the lambdas read arguments by position
// through HostCall.
void registerDateLibrary(Registry &r)
{
    r.builtin("function Now: TDateTime;", [](HostCall &c) { c.returnFloat(nowLocal()); });
    // Date drops the time part. Time keeps only the fraction, so noon gives 0.5.
    r.builtin("function Date: TDateTime;", [](HostCall &c) { c.returnFloat(std::floor(nowLocal())); });
    r.builtin("function Time: TDateTime;", [](HostCall &c) {
        double n = nowLocal();
        c.returnFloat(n - std::floor(n));
    });
    // Dates that validDate rejects raise a script exception instead of producing a day number.
    r.builtin("function EncodeDate(Year, Month, Day: Word): TDateTime;", [](HostCall &c) {
        if (!validDate(c.getInt(0), c.getInt(1), c.getInt(2)))
            c.raise("Invalid argument to date encode");
        c.returnFloat(double(daysFromCivil(c.getInt(0), c.getInt(1), c.getInt(2)) + kUnixEpochDays));
    });
    r.builtin("procedure DecodeDate(DateTime: TDateTime; var Year, Month, Day: Word);", [](HostCall &c) {
        Parts p = split(c.getFloat(0));
        c.setInt(1, p.y);
        c.setInt(2, p.mo);
        c.setInt(3, p.d);
    });
    // Only upper bounds are checked. The result is a fraction of one day, so 12:00:00.000 gives
    // 0.5.
    r.builtin("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;", [](HostCall &c) {
        if (c.getInt(0) > 23 || c.getInt(1) > 59 || c.getInt(2) > 59 || c.getInt(3) > 999)
            c.raise("Invalid argument to time encode");
        c.returnFloat(
            (c.getInt(0) * 3600000.0 + c.getInt(1) * 60000.0 + c.getInt(2) * 1000.0 + double(c.getInt(3))) /
            86400000.0);
    });
    r.builtin("procedure DecodeTime(DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);", [](HostCall &c) {
        Parts p = split(c.getFloat(0));
        c.setInt(1, p.h);
        c.setInt(2, p.mi);
        c.setInt(3, p.s);
        c.setInt(4, p.ms);
    });
    r.builtin("function DayOfWeek(DateTime: TDateTime): Integer;",
              [](HostCall &c) { c.returnInt(((int64_t(std::floor(c.getFloat(0))) - 1) % 7 + 7) % 7 + 1); });
    r.builtin("function DateToStr(DateTime: TDateTime): string;",
              [](HostCall &c) { c.returnString(formatDateTime("yyyy-mm-dd", c.getFloat(0))); });
    r.builtin("function TimeToStr(DateTime: TDateTime): string;",
              [](HostCall &c) { c.returnString(formatDateTime("hh:nn:ss", c.getFloat(0))); });
    r.builtin("function DateTimeToStr(DateTime: TDateTime): string;",
              [](HostCall &c) { c.returnString(formatDateTime("yyyy-mm-dd hh:nn:ss", c.getFloat(0))); });
    r.builtin("function FormatDateTime(Format: string; DateTime: TDateTime): string;",
              [](HostCall &c) { c.returnString(formatDateTime(c.getString(0), c.getFloat(1))); });
    // A bad string raises EConvertError, which scripts can catch by that class.
    r.builtin("function StrToDate(S: string): TDateTime;", [](HostCall &c) {
        double d;
        if (!parseDate(c.getStdString(0), d))
            c.raise("'" + c.getStdString(0) + "' is not a valid date", "EConvertError");
        c.returnFloat(d);
    });
    // Returns the Default argument instead of raising when parsing fails.
    r.builtin("function StrToDateDef(S: string; Default: TDateTime): TDateTime;", [](HostCall &c) {
        double d;
        c.returnFloat(parseDate(c.getStdString(0), d) ? d : c.getFloat(1));
    });
    // Value is written only when parsing succeeds; otherwise it keeps what the caller passed.
    r.builtin("function TryStrToDate(S: string; var Value: TDateTime): Boolean;", [](HostCall &c) {
        double d;
        bool ok = parseDate(c.getStdString(0), d);
        if (ok)
            c.setFloat(1, d);
        c.returnBool(ok);
    });
    // From Object Pascal's DateUtils.
    r.builtin("function YearOf(D: TDateTime): Integer;",
              [](HostCall &c) { c.returnInt(split(c.getFloat(0)).y); });
    r.builtin("function MonthOf(D: TDateTime): Integer;",
              [](HostCall &c) { c.returnInt(split(c.getFloat(0)).mo); });
    r.builtin("function DayOf(D: TDateTime): Integer;",
              [](HostCall &c) { c.returnInt(split(c.getFloat(0)).d); });
    r.builtin("function IsLeapYear(Year: Integer): Boolean;", [](HostCall &c) {
        int64_t y = c.getInt(0);
        c.returnBool((y % 4 == 0 && y % 100 != 0) || y % 400 == 0);
    });
    // Counts down from 31 until validDate accepts the day, stopping at 28. A year or month that
    // validDate rejects yields 0; month 2 of a leap year yields 29.
    r.builtin("function DaysInAMonth(Year, Month: Integer): Integer;", [](HostCall &c) {
        int64_t d = 31;
        while (d > 28 && !validDate(c.getInt(0), c.getInt(1), d))
            --d;
        c.returnInt(validDate(c.getInt(0), c.getInt(1), d) ? d : 0);
    });
    r.builtin("function IncDay(D: TDateTime; NumberOfDays: Integer = 1): TDateTime;",
              [](HostCall &c) { c.returnFloat(c.getFloat(0) + double(c.getInt(1))); });
    r.builtin("function IncMonth(D: TDateTime; NumberOfMonths: Integer = 1): TDateTime;", [](HostCall &c) {
        double dt = c.getFloat(0);
        Parts p = split(dt);
        // Months are added as one total month count from year 0, so month 12 plus 1 carries into
        // January of the next year.
        int64_t months = p.y * 12 + (p.mo - 1) + c.getInt(1);
        int64_t y = months / 12, m = months % 12 + 1, d = p.d;
        while (d > 28 && !validDate(y, m, d))
            --d; // the 31st into a shorter month: its last day
        // A result outside years 1..9999 raises.
        if (!validDate(y, m, d))
            c.raise("Invalid date");
        double day = double(daysFromCivil(y, m, d) + kUnixEpochDays);
        // The original time of day is kept on the new date.
        c.returnFloat(day + (dt - std::floor(dt)));
    });
    r.builtin("function DaysBetween(A, B: TDateTime): Integer;", [](HostCall &c) {
        // Gives absolute whole days between A and B, dropping partial days. The 1e-9 lets a
        // float-error result such as 2.9999999999 count as 3.
        c.returnInt(int64_t(std::floor(std::fabs(c.getFloat(0) - c.getFloat(1)) + 1e-9)));
    });
    r.builtin("function DateTimeToUnix(D: TDateTime): Int64;", [](HostCall &c) {
        double secs = (c.getFloat(0) - double(kUnixEpochDays)) * 86400.0;
        // Rounds to the nearest second, with halves going upward.
        c.returnInt(int64_t(std::floor(secs + 0.5)));
    });
    // Seconds divided by 86400 give days, which are then offset to the TDateTime epoch.
    r.builtin("function UnixToDateTime(U: Int64): TDateTime;",
              [](HostCall &c) { c.returnFloat(double(c.getInt(0)) / 86400.0 + double(kUnixEpochDays)); });
}

} // namespace orvik::pascal

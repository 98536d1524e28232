#pragma once
// Currency: a fixed-point value held as a 64-bit count of 1/10000.
// Conversions and products round halves to even, as Round does (the same
// rule the x87 and SSE conversions of the platform use for this type).

#include <cmath>
#include <cstdint>
#include <string>

namespace orvik::pascal {

constexpr int64_t kCurrencyScale = 10000;

// The nearest count of 1/10000 to `d`; false when it does not fit 64 bits.
inline bool currFromDouble(double d, int64_t &out)
{
    double r = std::nearbyint(d * double(kCurrencyScale));
    if (!(r > -9.2233720368547758e18 && r < 9.2233720368547758e18))
        return false;
    out = int64_t(r);
    return true;
}

inline double currToDouble(int64_t v)
{
    return double(v) / double(kCurrencyScale);
}

// num / den rounded to the nearest integer, halves to even; false on overflow.
inline bool currRoundDiv(__int128 num, __int128 den, int64_t &out)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den, r = num % den;
    __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += num < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN)
        return false;
    out = int64_t(q);
    return true;
}

// "12.5", "-0.0001", "100": the shortest exact decimal form.
inline std::string currToString(int64_t v)
{
    bool neg = v < 0;
    uint64_t u = neg ? 0 - uint64_t(v) : uint64_t(v);
    std::string s = std::to_string(u / uint64_t(kCurrencyScale));
    uint64_t frac = u % uint64_t(kCurrencyScale);
    if (frac) {
        std::string f = std::to_string(frac + uint64_t(kCurrencyScale)).substr(1);
        while (f.back() == '0')
            f.pop_back();
        s += "." + f;
    }
    return neg ? "-" + s : s;
}

} // namespace orvik::pascal

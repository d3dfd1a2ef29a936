#pragma once
// Integer arithmetic for counters that must never wrap: results beyond the
// range of int stop at its ends, and values coming from floats (count-up
// displays, multipliers) are clamped before the conversion, which would
// otherwise be undefined.
#include <climits>
#include <cmath>

namespace engine {

inline int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingSub(int a, int b) {
    int diff;
    if (!__builtin_sub_overflow(a, b, &diff)) return diff;
    return b < 0 ? INT_MAX : INT_MIN;
}

// Rounds toward zero like static_cast<int>; NaN gives `ifNaN`.
inline int ClampToInt(double v, int ifNaN = 0) {
    if (std::isnan(v)) return ifNaN;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace engine

/*
 * Turns an amount into display text, working on the magnitude and putting the sign back in front.
 */
#include "economy/amount_text.h"

#include <cstdint>
#include <cstdlib>

namespace {
std::string Grouped(std::int64_t n, const std::string& separator) {
    std::string digits = std::to_string(n);
    std::string out;
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        // For 12345 the count is 5, so the separator goes in before i = 2, giving "12,345".
        if (i > 0 && (count - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}
}  // namespace

std::string AmountText(int amount, int abbreviateFrom, const std::string& separator) {
    const std::int64_t value = amount;
    // Taken in 64 bits, since the lowest int has no positive counterpart in 32.
    const std::int64_t magnitude = std::llabs(value);
    const std::string sign = value < 0 ? "-" : "";
    if (abbreviateFrom <= 0 || magnitude < abbreviateFrom) return sign + Grouped(magnitude, separator);
    struct Unit {
        std::int64_t size;
        const char* suffix;
    };
    static const Unit units[] = {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
    for (const Unit& u : units) {
        if (magnitude < u.size) continue;
        // 1,250,000 gives 12 tenths and reads "1.2M"; 2,000,000 gives 20 and reads "2M".
        const std::int64_t tenths = magnitude * 10 / u.size;  // rounded down
        std::string text = Grouped(tenths / 10, separator);
        if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
        return sign + text + u.suffix;
    }
    return sign + Grouped(magnitude, separator);
}

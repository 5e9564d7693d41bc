/*
 * Numbers become text through snprintf into stack buffers, and N0 adds commas to the digits that
 * Whole returns.
 */
#include "platform/core/format.h"

#include <cmath>
#include <cstdio>

namespace engine::Format {

namespace {
std::string Whole(double value) {
    double rounded = std::round(value);
    // -0.4 rounds to -0.0, which compares equal to 0 and is replaced by positive zero.
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}
}  // namespace

std::string F0(double value) { return Whole(value); }

std::string N0(double value) {
    std::string digits = Whole(value);
    bool negative = !digits.empty() && digits[0] == '-';
    // Left in, the sign would count as a digit and -123456 would become "-,123,456".
    if (negative) digits.erase(0, 1);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567, commas go in where 6 and 3 digits remain, giving "1,234,567".
        if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string TwoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

}  // namespace engine::Format

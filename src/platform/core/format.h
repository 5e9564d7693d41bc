#pragma once
// Number and clock texts as the screens show them, in one place and independent of the locale.
#include <string>

namespace engine::Format {

// "n0": rounded to a whole number (halves away from zero), digit groups of three with ','.
std::string N0(double value);
// "f0": rounded to a whole number, no groups.
std::string F0(double value);
// Fixed decimals, '.' as the decimal point.
std::string Fixed(double value, int decimals);
// Two-digit field ("00"): 7 -> "07", 123 -> "123".
std::string TwoDigits(long long value);

}  // namespace engine::Format

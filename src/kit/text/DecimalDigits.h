// A number as the formatter works on it: its sign, its significant decimal
// digits and where the decimal point sits. Scaling for "%", "‰" or the thousands
// commas of a pattern moves the point instead of multiplying, so no value
// overflows on the way to its text and integers stay exact whatever their size.
#pragma once

#include <cstdint>
#include <string>

namespace Quillnest::Util {

struct DecimalDigits {
    bool negative = false;
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string digits;
    // The value is 0.<digits> x 10^scale: 1234.5 is "12345" with scale 4. 0 for zero.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    // Moves the decimal point `by` places to the right (left when negative).
    void Shift(std::int64_t by);
    // Keeps the first `count` digits, rounding half away from zero on the digit
    // that follows; a count of zero or less leaves zero or a single carried 1.
    void RoundToDigits(std::int64_t count);
};

DecimalDigits DigitsOfInteger(bool negative, std::uint64_t magnitude);
// The shortest digits that read back as `value` (for `asFloat`, as that float):
// the text a designer typed into a table, so 2.25 rounds to 2.3 as written.
// `value` must be finite.
DecimalDigits DigitsOfDouble(double value, bool asFloat);

// Fixed-point text parts of a value rounded to `decimals` places.
struct FixedDigits {
    bool negative = false;  // never set for a value that rounds to zero
    std::string integer;    // at least one digit
    std::string fraction;   // exactly `decimals` digits
};
FixedDigits ToFixed(DecimalDigits value, int decimals);

}  // namespace Quillnest::Util

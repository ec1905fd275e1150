/*
 * Turns integers and doubles into decimal digit strings, rounds them in that form and splits them
 * into fixed-point text. Past the conversion the work is on characters and the scale, so no binary
 * rounding creeps in. Trimming trailing zeros leaves the scale alone, because the digits stand
 * after the point.
 */
#include "kit/text/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillnest::Util {
namespace {

// Far beyond any value and any real pattern's scaling; keeps the point's place
// inside int however many "%" a text holds.
constexpr std::int64_t kMaxScale = 1'000'000;

void TrimTrailingZeros(std::string& digits) {
    const size_t last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

void DecimalDigits::Shift(std::int64_t by) {
    if (IsZero()) return;
    scale = static_cast<int>(std::clamp<std::int64_t>(scale + by, -kMaxScale, kMaxScale));
}

void DecimalDigits::RoundToDigits(std::int64_t count) {
    // The first dropped place is then an implied 0, so nothing can carry: 0.004 to one decimal has
    // count -1.
    if (count < 0) {
        digits.clear();
    } else if (count < static_cast<std::int64_t>(digits.size())) {
        const bool up = digits[static_cast<size_t>(count)] >= '5';
        digits.resize(static_cast<size_t>(count));
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            // A run of nines carries out of the front: 9.96 kept to two digits goes from "99" to
            // "1", and scale 1 becomes 2, giving 10.
            if (digits.empty()) {
                // Set before Shift, which does nothing while the digits are empty.
                digits.assign(1, '1');
                Shift(1);
            } else {
                ++digits.back();
            }
        }
    }
    TrimTrailingZeros(digits);
    if (digits.empty()) scale = 0;
}

DecimalDigits DigitsOfInteger(bool negative, std::uint64_t magnitude) {
    DecimalDigits d;
    d.negative = negative;
    if (magnitude == 0) return d;
    d.digits = std::to_string(magnitude);
    // Taken before trimming, which would lose the place of the zeros: 1500 is "15" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    TrimTrailingZeros(d.digits);
    return d;
}

DecimalDigits DigitsOfDouble(double value, bool asFloat) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (!std::isfinite(value) || value == 0) return d;
    char buffer[64];
    // Narrowing to float first gives the float's own shortest digits, so 0.1f yields "1" and not
    // the longer tail of its double value.
    const auto r =
        asFloat
            ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<float>(value)),
                            std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));  // "d.ddde+XX"
    const size_t e = text.find('e');
    if (r.ec != std::errc() || e == std::string_view::npos) return d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    // from_chars reads a minus but rejects a plus, so the plus is skipped.
    const size_t exponentStart = e + (text[e + 1] == '+' ? 2 : 1);
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    // Scientific text has one digit before the point, hence the extra 1: 1234.5 is 1.2345e+03, so
    // scale 4.
    d.scale = exponent + 1;
    TrimTrailingZeros(d.digits);
    if (d.digits.empty()) d.scale = 0;
    return d;
}

FixedDigits ToFixed(DecimalDigits value, int decimals) {
    decimals = std::max(decimals, 0);
    value.RoundToDigits(static_cast<std::int64_t>(value.scale) + decimals);
    FixedDigits out;
    // Read after rounding, so -0.04 to one decimal loses its minus.
    out.negative = value.negative && !value.IsZero();
    // Places outside the stored digits read as 0: 0.05 has scale -1, so its two decimals are
    // places -1 and 0, giving "05".
    auto digitAt = [&](std::int64_t i) {
        return i >= 0 && i < static_cast<std::int64_t>(value.digits.size())
                   ? value.digits[static_cast<size_t>(i)]
                   : '0';
    };
    if (value.scale > 0) {
        for (int i = 0; i < value.scale; ++i) out.integer += digitAt(i);
    } else {
        out.integer.assign(1, '0');
    }
    for (int i = 0; i < decimals; ++i) out.fraction += digitAt(static_cast<std::int64_t>(value.scale) + i);
    return out;
}

}  // namespace Quillnest::Util

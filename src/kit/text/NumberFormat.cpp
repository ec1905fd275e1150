/*
 * Turns one value into text by one of three routes. Texts, flags, NaN, infinities and an empty
 * format get plain text; a letter with up to two digits goes to the standard formatter; other
 * formats are passed on as custom patterns. Numbers are first copied into a small tagged struct,
 * so later steps ask for sign, magnitude and digits in one way whatever the source type.
 * Fixed-point results are built from decimal digits, exponent and general ones from to_chars. A
 * standard format that cannot serve the value falls back to plain text.
 */
#include "kit/text/NumberFormat.h"

#include "kit/text/CustomNumberFormat.h"
#include "kit/text/DecimalDigits.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace Quillnest::Util {
namespace {

// Precision digits beyond this are not a format we honour (and would only
// make huge strings).
constexpr int kMaxPrecision = 99;

// Puts a comma wherever the digits still to come are a multiple of three: "1234567" gets one at i
// = 1 (six left) and i = 4 (three left), giving "1,234,567". Testing i > 0 keeps "123" from
// becoming ",123". Expects bare digits, as a sign would be counted as one; callers add it
// afterwards.
std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The value seen as a number, when it is one.
struct Numeric {
    // Tells which of s, u and f holds the value; the other two stay zero.
    enum class Kind { Signed, Unsigned, Floating } kind;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double f = 0;
    // A float is stored widened in f, where 0.1f reads 0.10000000149011612; this flag tells
    // DigitsOfDouble that the source was narrower.
    bool isFloat32 = false;

    bool Negative() const {
        return kind == Kind::Signed ? s < 0 : kind == Kind::Floating ? std::signbit(f) : false;
    }
    std::uint64_t Magnitude() const {
        if (kind == Kind::Unsigned) return u;
        // Negating the smallest int64 would overflow, so one is added before the negation and
        // given back in unsigned arithmetic: -5 becomes -4, then 4, then 5. Only meaningful for
        // integers.
        return s < 0 ? static_cast<std::uint64_t>(-(s + 1)) + 1u : static_cast<std::uint64_t>(s);
    }
    double AsDouble() const {
        return kind == Kind::Signed     ? static_cast<double>(s)
               : kind == Kind::Unsigned ? static_cast<double>(u)
                                        : f;
    }
    bool IsInteger() const { return kind != Kind::Floating; }
    // Integers go through their magnitude, not a double, which cannot hold every integer above
    // 2^53.
    DecimalDigits Digits() const {
        return IsInteger() ? DigitsOfInteger(Negative(), Magnitude()) : DigitsOfDouble(f, isFloat32);
    }
    FixedDigits Fixed(int decimals) const { return ToFixed(Digits(), decimals); }
};

// Gives nothing for texts and flags. The initialisers fill Numeric in declaration order, hence the
// zeros in front of u and f; reordering its fields would put values in the wrong one.
std::optional<Numeric> AsNumeric(const FormatArg& arg) {
    const auto& v = arg.value();
    if (auto p = std::get_if<std::int64_t>(&v)) return Numeric{Numeric::Kind::Signed, *p};
    if (auto p = std::get_if<std::uint64_t>(&v)) return Numeric{Numeric::Kind::Unsigned, 0, *p};
    if (auto p = std::get_if<double>(&v)) return Numeric{Numeric::Kind::Floating, 0, 0, *p};
    if (auto p = std::get_if<float>(&v)) return Numeric{Numeric::Kind::Floating, 0, 0, *p, true};
    return std::nullopt;
}

// "1e+16" from to_chars becomes "1E+16", the way the game has always shown it.
std::string UpperExponent(std::string text) {
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string PlainText(const FormatArg& arg) {
    const auto& v = arg.value();
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<bool>(&v)) return *p ? "True" : "False";
    if (auto p = std::get_if<std::int64_t>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<std::uint64_t>(&v)) return std::to_string(*p);
    const double d = std::holds_alternative<float>(v) ? std::get<float>(v) : std::get<double>(v);
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The float overload is needed for floats: it writes the shortest text that reads back as the
    // same float, "0.1", where the widened d would give "0.10000000149011612".
    std::to_chars_result r = std::holds_alternative<float>(v)
                                 ? std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(v))
                                 : std::to_chars(buffer, buffer + sizeof buffer, d);
    return UpperExponent(std::string(buffer, r.ptr));
}

// The sign comes from the rounded digits, not the original value, and is added after grouping.
std::string WithSign(const FixedDigits& d, std::string body) {
    return d.negative ? "-" + body : body;
}

// "1.234560e+03" -> "1.234560E+003": at least three exponent digits.
std::string Scientific(double v, int precision, bool upper) {
    // Precision is at most 99 here, so the longest text is a sign, a digit, the point, 99 decimals
    // and an exponent like "e+308": 107 characters.
    char buffer[512];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    // Drops the sign of a negative zero. In scientific form any other value starts with a nonzero
    // digit (-0.5 is "-5e-01"), so only a real zero matches.
    if (mantissa == "-0" ||
        (mantissa.rfind("-0.", 0) == 0 && mantissa.find_first_not_of("-0.") == std::string::npos))
        mantissa.erase(0, 1);
    return mantissa + (upper ? 'E' : 'e') + sign + digits;
}

// The do-while writes a digit even for zero, so 0 gives "0". The minimum only pads: 255 with 4
// gives "00FF", and with 1 or -1 just "FF".
std::string Hex(std::uint64_t bits, int minDigits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    while (static_cast<int>(out.size()) < minDigits) out.insert(out.begin(), '0');
    return out;
}

// A standard format: one letter and up to two precision digits.
std::optional<std::string> FormatStandard(const Numeric& n, char letter, int precision,
                                          const FormatArg& arg) {
    // The case of the letter is remembered for the output of X, E and G, then folded away for the
    // switch. A precision of -1 means that no digits were given; nullopt makes the caller use
    // plain text.
    const bool upper = letter >= 'A' && letter <= 'Z';
    switch (upper ? letter : static_cast<char>(letter - 'a' + 'A')) {
        case 'D': {
            if (!n.IsInteger()) return std::nullopt;
            // Padding counts digits without the sign: -5 under "D3" gives "-005".
            std::string digits = std::to_string(n.Magnitude());
            while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return n.Negative() ? "-" + digits : digits;
        }
        case 'F': {
            const FixedDigits d = n.Fixed(precision < 0 ? 2 : precision);
            return WithSign(d, d.fraction.empty() ? d.integer : d.integer + "." + d.fraction);
        }
        case 'N': {
            const FixedDigits d = n.Fixed(precision < 0 ? 2 : precision);
            const std::string body = Grouped(d.integer);
            return WithSign(d, d.fraction.empty() ? body : body + "." + d.fraction);
        }
        case 'P': {
            // The point moves two places; multiplying could overflow to infinity.
            DecimalDigits percent = n.Digits();
            // Shifting comes before rounding, so precision counts decimals of the percentage:
            // 0.12345 under "P1" becomes 12.345, then "12.3 %".
            percent.Shift(2);
            const FixedDigits d = ToFixed(std::move(percent), precision < 0 ? 2 : precision);
            const std::string body = Grouped(d.integer);
            return WithSign(d, (d.fraction.empty() ? body : body + "." + d.fraction) + " %");
        }
        case 'X': {
            if (!n.IsInteger()) return std::nullopt;
            // Negative values show their 64-bit two's complement: -1 gives sixteen F digits.
            const std::uint64_t bits =
                n.kind == Numeric::Kind::Signed ? static_cast<std::uint64_t>(n.s) : n.u;
            return Hex(bits, precision, upper);
        }
        case 'E':
            return Scientific(n.AsDouble(), precision < 0 ? 6 : precision, upper);
        case 'G': {
            if (precision <= 0) return PlainText(arg);
            char buffer[512];
            // Precision counts significant digits here: 1234.5 under "G3" gives "1.23E+03", with
            // the exponent not padded to three digits as in E.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n.AsDouble(),
                                           std::chars_format::general, precision);
            if (ec != std::errc()) return std::nullopt;
            std::string text(buffer, end);
            if (upper) text = UpperExponent(text);
            return text;
        }
        case 'R':
            return PlainText(arg);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    const std::optional<Numeric> number = AsNumeric(value);
    if (format.empty() || !number) return PlainText(value);
    if (!number->IsInteger() && !std::isfinite(number->f)) return PlainText(value);

    const char letter = format[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    bool standard = isLetter && format.size() <= 3;
    int precision = -1;
    if (standard && format.size() > 1) {
        // Only digits follow the letter: "E-0" and "e+0" are custom exponent patterns.
        standard = std::isdigit(static_cast<unsigned char>(format[1])) != 0;
    }
    if (standard && format.size() > 1) {
        // The number must reach the end of the format; "n2x" stops early and is treated as a
        // custom pattern.
        const auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        standard = ec == std::errc() && ptr == format.data() + format.size() && precision <= kMaxPrecision;
    }
    // A lone letter with no case of its own also ends here as plain text, not as a custom pattern.
    if (standard) return FormatStandard(*number, letter, precision, value).value_or(PlainText(value));
    return FormatCustomNumber(number->Digits(), format);
}

}  // namespace Quillnest::Util

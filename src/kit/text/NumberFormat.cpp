#include "kit/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quillnest::Util {
namespace {

// Precision digits beyond this are not a format we honour (and would only
// make huge strings).
constexpr int kMaxPrecision = 99;

// A number split into its sign and decimal digits, already rounded.
struct Decimal {
    bool negative = false;
    std::string integer;   // no sign, at least one digit
    std::string fraction;  // exactly the digits asked for
};

bool AllZero(const Decimal& d) {
    for (char c : d.integer)
        if (c != '0') return false;
    for (char c : d.fraction)
        if (c != '0') return false;
    return true;
}

// "-0.0" reads as a glitch on screen: a value that rounds to zero has no sign.
Decimal Normalised(Decimal d) {
    if (AllZero(d)) d.negative = false;
    return d;
}

Decimal FromMagnitude(bool negative, std::uint64_t magnitude, int decimals) {
    Decimal d;
    d.negative = negative;
    d.integer = std::to_string(magnitude);
    d.fraction.assign(static_cast<size_t>(decimals), '0');
    return Normalised(d);
}

// Rounds the value as it is written (its shortest round-trip digits, the text a
// designer typed into a table), half away from zero: 2.25 shows as "2.3" at one
// decimal, as a player would round it, not "2.2" from the binary fraction below.
Decimal FromDouble(double v, int decimals, bool asFloat = false) {
    Decimal d;
    d.negative = std::signbit(v);
    char buffer[64];
    const auto r =
        asFloat ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<float>(v)),
                                std::chars_format::scientific)
                : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
    const std::string text(buffer, r.ptr);  // "d.ddde+XX"
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int integerDigits = exponent + 1;  // digits before the point; may be zero or negative

    std::string whole;
    std::string fraction;
    if (integerDigits > 0) {
        whole = digits.substr(0, std::min<size_t>(digits.size(), static_cast<size_t>(integerDigits)));
        whole.resize(static_cast<size_t>(integerDigits), '0');
        if (digits.size() > static_cast<size_t>(integerDigits))
            fraction = digits.substr(static_cast<size_t>(integerDigits));
    } else {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-integerDigits), '0') + digits;
    }
    const bool roundUp =
        fraction.size() > static_cast<size_t>(decimals) && fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals), '0');
    if (roundUp) {
        std::string all = whole + fraction;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    d.integer = whole;
    d.fraction = fraction;
    return Normalised(d);
}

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
    enum class Kind { Signed, Unsigned, Floating } kind;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double f = 0;
    bool isFloat32 = false;

    bool Negative() const {
        return kind == Kind::Signed ? s < 0 : kind == Kind::Floating ? std::signbit(f) : false;
    }
    std::uint64_t Magnitude() const {
        if (kind == Kind::Unsigned) return u;
        return s < 0 ? static_cast<std::uint64_t>(-(s + 1)) + 1u : static_cast<std::uint64_t>(s);
    }
    double AsDouble() const {
        return kind == Kind::Signed     ? static_cast<double>(s)
               : kind == Kind::Unsigned ? static_cast<double>(u)
                                        : f;
    }
    bool IsInteger() const { return kind != Kind::Floating; }
    Decimal Fixed(int decimals) const {
        return IsInteger() ? FromMagnitude(Negative(), Magnitude(), decimals)
                           : FromDouble(f, decimals, isFloat32);
    }
};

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
    std::to_chars_result r = std::holds_alternative<float>(v)
                                 ? std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(v))
                                 : std::to_chars(buffer, buffer + sizeof buffer, d);
    return UpperExponent(std::string(buffer, r.ptr));
}

std::string WithSign(const Decimal& d, std::string body) {
    return d.negative ? "-" + body : body;
}

// "1.234560e+03" -> "1.234560E+003": at least three exponent digits.
std::string Scientific(double v, int precision, bool upper) {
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
    if (mantissa == "-0" ||
        (mantissa.rfind("-0.", 0) == 0 && mantissa.find_first_not_of("-0.") == std::string::npos))
        mantissa.erase(0, 1);
    return mantissa + (upper ? 'E' : 'e') + sign + digits;
}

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
    const bool upper = letter >= 'A' && letter <= 'Z';
    switch (upper ? letter : static_cast<char>(letter - 'a' + 'A')) {
        case 'D': {
            if (!n.IsInteger()) return std::nullopt;
            std::string digits = std::to_string(n.Magnitude());
            while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return n.Negative() ? "-" + digits : digits;
        }
        case 'F': {
            const Decimal d = n.Fixed(precision < 0 ? 2 : precision);
            return WithSign(d, d.fraction.empty() ? d.integer : d.integer + "." + d.fraction);
        }
        case 'N': {
            const Decimal d = n.Fixed(precision < 0 ? 2 : precision);
            const std::string body = Grouped(d.integer);
            return WithSign(d, d.fraction.empty() ? body : body + "." + d.fraction);
        }
        case 'P': {
            const Decimal d = FromDouble(n.AsDouble() * 100.0, precision < 0 ? 2 : precision);
            const std::string body = Grouped(d.integer);
            return WithSign(d, (d.fraction.empty() ? body : body + "." + d.fraction) + " %");
        }
        case 'X': {
            if (!n.IsInteger()) return std::nullopt;
            const std::uint64_t bits =
                n.kind == Numeric::Kind::Signed ? static_cast<std::uint64_t>(n.s) : n.u;
            return Hex(bits, precision, upper);
        }
        case 'E':
            return Scientific(n.AsDouble(), precision < 0 ? 6 : precision, upper);
        case 'G': {
            if (precision <= 0) return PlainText(arg);
            char buffer[512];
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

// One section of a custom pattern, measured before it is applied.
struct Pattern {
    std::string_view text;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    int minFractionDigits = 0;
    bool grouping = false;
    int thousandsScale = 0;
    int percent = 0;
    bool hasPoint = false;
};

// Calls `literal(text)` for literal runs and `special(c)` for pattern characters.
template <class Literal, class Special>
void WalkPattern(std::string_view text, Literal&& literal, Special&& special) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const size_t close = text.find(c, i + 1);
            const size_t stop = close == std::string_view::npos ? text.size() : close;
            literal(text.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\') {
            if (i + 1 < text.size()) literal(text.substr(++i, 1));
        } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            special(c);
        } else {
            literal(text.substr(i, 1));
        }
    }
}

Pattern Measure(std::string_view text) {
    Pattern p;
    p.text = text;
    bool seenZero = false;
    int pendingCommas = 0;
    int fractionIndex = 0;
    WalkPattern(
        text, [](std::string_view) {},
        [&](char c) {
            if (c == '%') {
                ++p.percent;
            } else if (c == '.') {
                if (p.hasPoint) return;
                p.hasPoint = true;
                if (p.integerPlaceholders > 0) p.thousandsScale += pendingCommas;
                pendingCommas = 0;
            } else if (c == ',') {
                if (!p.hasPoint && p.integerPlaceholders > 0) ++pendingCommas;
            } else if (p.hasPoint) {
                ++fractionIndex;
                ++p.fractionPlaceholders;
                if (c == '0') p.minFractionDigits = fractionIndex;
            } else {
                if (pendingCommas > 0) p.grouping = true;
                pendingCommas = 0;
                ++p.integerPlaceholders;
                if (c == '0') seenZero = true;
                if (seenZero) ++p.minIntegerDigits;
            }
        });
    if (!p.hasPoint && p.integerPlaceholders > 0) p.thousandsScale += pendingCommas;
    p.fractionPlaceholders = std::min(p.fractionPlaceholders, kMaxPrecision);
    return p;
}

Decimal Round(const Numeric& n, const Pattern& p) {
    if (n.IsInteger() && p.percent == 0 && p.thousandsScale == 0) return n.Fixed(p.fractionPlaceholders);
    double v = n.AsDouble();
    for (int i = 0; i < p.percent; ++i) v *= 100.0;
    for (int i = 0; i < p.thousandsScale; ++i) v /= 1000.0;
    return FromDouble(v, p.fractionPlaceholders, n.isFloat32 && p.percent == 0 && p.thousandsScale == 0);
}

std::string Apply(const Pattern& p, const Decimal& d, bool showMinus) {
    std::string integer = d.integer;
    integer.erase(0, integer.find_first_not_of('0'));
    while (static_cast<int>(integer.size()) < p.minIntegerDigits) integer.insert(integer.begin(), '0');
    std::string fraction = d.fraction;
    while (static_cast<int>(fraction.size()) > p.minFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    std::string out = showMinus && d.negative ? "-" : "";
    const int excess = static_cast<int>(integer.size()) - p.integerPlaceholders;
    int integerIndex = 0;
    int fractionIndex = 0;
    bool inFraction = false;
    bool integerWritten = false;
    auto writeLooseInteger = [&] {
        // A pattern without integer placeholders (".00") still shows the whole part.
        if (p.integerPlaceholders == 0 && !integerWritten) out += integer;
        integerWritten = true;
    };
    WalkPattern(
        p.text, [&](std::string_view lit) { out += lit; },
        [&](char c) {
            if (c == '%' || c == ',') {
                if (c == '%') out += '%';
                return;
            }
            if (c == '.') {
                if (inFraction) return;
                inFraction = true;
                writeLooseInteger();
                if (!fraction.empty()) out += '.';
                return;
            }
            if (inFraction) {
                if (fractionIndex < static_cast<int>(fraction.size()))
                    out += fraction[static_cast<size_t>(fractionIndex)];
                ++fractionIndex;
                return;
            }
            const int k = integerIndex++;
            if (p.grouping) {
                if (k == 0) out += Grouped(integer);
                integerWritten = true;
                return;
            }
            if (k == 0 && excess > 0) {
                out += integer.substr(0, static_cast<size_t>(excess) + 1);
            } else if (k + excess >= 0) {
                out += integer[static_cast<size_t>(k + excess)];
            }
            integerWritten = true;
        });
    return out;
}

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && out.size() < 2) {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

std::string FormatCustom(const Numeric& n, std::string_view format) {
    const std::vector<std::string_view> sections = Sections(format);
    const bool negative = n.Negative();
    const bool useNegativeSection = negative && sections.size() >= 2 && !sections[1].empty();
    const Pattern pattern = Measure(useNegativeSection ? sections[1] : sections[0]);
    const Decimal rounded = Round(n, pattern);
    if (sections.size() == 3 && AllZero(rounded)) return Apply(Measure(sections[2]), rounded, false);
    return Apply(pattern, rounded, !useNegativeSection);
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
        const auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        standard = ec == std::errc() && ptr == format.data() + format.size() && precision <= kMaxPrecision;
    }
    if (standard) return FormatStandard(*number, letter, precision, value).value_or(PlainText(value));
    return FormatCustom(*number, format);
}

}  // namespace Quillnest::Util

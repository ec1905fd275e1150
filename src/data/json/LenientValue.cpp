/*
 * Converts text to numbers and booleans in two layers. The parsers trim white space, drop one
 * leading plus and hand the rest to from_chars, accepting the result when the whole text was
 * consumed. They report failure as an empty optional, which the value functions turn into zero, so
 * a caller who must tell a bad text from a real zero uses the Try forms.
 */
#include "data/json/LenientValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Quillnest::Util {
namespace {

// Compares character codes instead of calling isspace, which depends on the locale. The range from
// '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes a leading '-' but not '+'; the texts we read may carry either.
std::string_view WithoutPlus(std::string_view s, bool& ok) {
    ok = true;
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would reach from_chars as "-5" and parse as a number. A lone
        // "+" is refused too.
        if (s.empty() || s.front() == '-' || s.front() == '+') ok = false;
    }
    return s;
}

template <class F>
std::optional<F> TryParseFloating(std::string_view text) {
    bool ok = false;
    const std::string_view s = WithoutPlus(Trimmed(text), ok);
    if (!ok || s.empty()) return std::nullopt;
    // Only plain decimal text: from_chars also reads "inf", "nan" and "infinity".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    F value{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars stops at the first character it cannot use and still reports success, so "1.5e3x"
    // or "1-2" is caught by the end pointer alone.
    if (ptr != s.data() + s.size()) return std::nullopt;
    // Beyond the type's range either way (overflow or underflow): the zero fallback.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> TryParseLong(std::string_view text) {
    bool ok = false;
    const std::string_view s = WithoutPlus(Trimmed(text), ok);
    if (!ok || s.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> TryParseDouble(std::string_view text) {
    return TryParseFloating<double>(text);
}

std::int32_t IntValue(std::string_view text) {
    const std::optional<std::int64_t> v = TryParseLong(text);
    // Parsing in 64 bits first lets "3000000000" be recognised as out of range and give 0 instead
    // of wrapping to a negative number.
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(*v);
}

std::int64_t LongValue(std::string_view text) {
    return TryParseLong(text).value_or(0);
}

float FloatValue(std::string_view text) {
    return TryParseFloating<float>(text).value_or(0.f);
}

double DoubleValue(std::string_view text) {
    return TryParseFloating<double>(text).value_or(0.0);
}

bool BoolValue(std::string_view text) {
    const std::string_view s = Trimmed(text);
    // Folds the text but not the word, so the word passed in must be lower case.
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    return equalsIgnoringCase("true");
}

bool IsNullOrEmpty(std::string_view text) {
    return text.empty() || text == "null";
}

}  // namespace Quillnest::Util

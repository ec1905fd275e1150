// Fuzzes the text formatter: one value under any format (standard letters,
// custom patterns with sections, scaling and exponents) and the same text as a
// composite format with placeholders, as the game's texts and labels use it.
//
// Input: the first line is the value ("-7", "18446744073709551615", "1e307",
// "0.15f" for a float, "nan", "True", anything else a text); the rest is the
// format. Without a line break the whole input is the format and the value 0.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/text/CompositeFormat.h"

namespace {

using Quillnest::Util::FormatArg;
using Quillnest::Util::FormatComposite;
using Quillnest::Util::FormatValue;

[[noreturn]] void Fail(const char* what, std::string_view format, std::string_view text) {
    std::fprintf(stderr, "CompositeFormatFuzz: %s\n  format: \"%.*s\"\n  text:   \"%.*s\"\n", what,
                 static_cast<int>(format.size()), format.data(), static_cast<int>(text.size()), text.data());
    std::abort();
}

template <class T>
bool ReadWhole(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

FormatArg ValueOf(std::string_view line) {
    if (std::int64_t i; ReadWhole(line, i)) return i;
    if (std::uint64_t u; ReadWhole(line, u)) return u;
    if (double d; ReadWhole(line, d)) return d;
    if (float f; !line.empty() && line.back() == 'f' && ReadWhole(line.substr(0, line.size() - 1), f))
        return f;
    if (line == "True" || line == "False") return line == "True";
    return line;
}

// A number's text: every format character adds at most a few characters (a "%" moves the point
// two places and shows itself); the number itself at most a few hundred.
void CheckLength(std::string_view format, std::string_view text) {
    if (text.size() > 3 * format.size() + 1024)
        Fail("a text far longer than its format allows", format, text);
}

double ParseDouble(std::string_view text, std::string_view format) {
    double back = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    if (ec != std::errc() || ptr != text.data() + text.size())
        Fail("a number text that does not read back", format, text);
    return back;
}

// Oracles for a finite double: the round-trip letter reads back as the value;
// seventeen significant digits in a scientific pattern lose nothing; a "%"
// moves only the exponent.
void CheckDouble(double d) {
    const std::string plain = FormatValue(d, "R");
    if (ParseDouble(plain, "R") != d) Fail("R does not read back as the value", "R", plain);

    const std::string_view scientific = "0.################E+0";
    const std::string text = FormatValue(d, scientific);
    if (ParseDouble(text, scientific) != d) Fail("a 17-digit exponent pattern lost digits", scientific, text);

    const std::string percent = FormatValue(d, "0.################E+0%");
    const size_t e = text.find('E');
    const size_t pe = percent.find('E');
    if (e == std::string::npos || pe == std::string::npos || text.substr(0, e) != percent.substr(0, pe))
        Fail("a percent sign changed the digits", "0.################E+0%", percent);
    if (d != 0) {
        const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
        const long scaled = std::strtol(percent.c_str() + pe + 1, nullptr, 10);
        if (scaled != exponent + 2) Fail("a percent sign did not move the exponent by two", "%", percent);
    }
}

// Oracles for an integer: "0" and "D" write its exact decimal text.
template <class I>
void CheckInteger(I value) {
    const std::string exact = std::to_string(value);
    if (FormatValue(value, "0") != exact)
        Fail("\"0\" is not the exact integer", "0", FormatValue(value, "0"));
    if (FormatValue(value, "D") != exact)
        Fail("\"D\" is not the exact integer", "D", FormatValue(value, "D"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view format = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);
    const FormatArg value =
        lineEnd == std::string_view::npos ? FormatArg(0) : ValueOf(input.substr(0, lineEnd));

    const std::string text = FormatValue(value, format);
    const bool isText = std::holds_alternative<std::string>(value.value());
    if (!isText) CheckLength(format, text);
    if (const auto* d = std::get_if<double>(&value.value())) {
        if (std::isnan(*d) && text != "NaN") Fail("NaN under a format is not \"NaN\"", format, text);
        if (std::isfinite(*d)) CheckDouble(*d);
    } else if (const auto* i = std::get_if<std::int64_t>(&value.value())) {
        CheckInteger(*i);
    } else if (const auto* u = std::get_if<std::uint64_t>(&value.value())) {
        CheckInteger(*u);
    }

    // The same text as a composite format: literal text and braces survive, and
    // every placeholder takes one of these.
    const std::vector<FormatArg> args{value, std::string("Kes"), 1500.25, -7};
    (void)FormatComposite(format, args);
    return 0;
}

/*
 * Copies the format text in one pass, swapping each readable placeholder for its argument's text.
 * At an opening brace FormatComposite lets ReadPlaceholder parse the rest of the text, then hands
 * the argument and format part to FormatValue and pads the result with Aligned. If that parse
 * fails or the index is out of range, just the brace is copied and the scan goes on with the next
 * character.
 */
#include "kit/text/CompositeFormat.h"

#include <charconv>
#include <optional>

namespace Quillnest::Util {
namespace {

// Wider padding than this is a mistake in the text, not a layout.
constexpr int kMaxAlignment = 1000000;

struct Placeholder {
    size_t index = 0;
    int alignment = 0;  // negative: left-aligned
    std::string_view format;
    size_t length = 0;  // characters from '{' through '}'
};

// The number must fill the whole text and fit an int, so "12x" fails.
bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Reads "{index[,alignment][:format]}" at the start of `text` (which begins with '{').
std::optional<Placeholder> ReadPlaceholder(std::string_view text) {
    const size_t close = text.find('}', 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(1, close - 1);
    // An inner brace makes the outer one stray: in "{a {0}" the first is copied as text and the
    // scan still reaches "{0}".
    if (body.find('{') != std::string_view::npos) return std::nullopt;
    Placeholder p;
    p.length = close + 1;
    // The colon is cut first so that commas in the format, as in "{0:#,##0}", are not taken for
    // the alignment separator.
    if (const size_t colon = body.find(':'); colon != std::string_view::npos) {
        p.format = body.substr(colon + 1);
        body = body.substr(0, colon);
    }
    std::string_view indexText = body;
    if (const size_t comma = body.find(','); comma != std::string_view::npos) {
        indexText = body.substr(0, comma);
        if (!ReadInt(Trim(body.substr(comma + 1)), p.alignment)) return std::nullopt;
        if (p.alignment > kMaxAlignment || p.alignment < -kMaxAlignment) return std::nullopt;
    }
    indexText = Trim(indexText);
    // from_chars accepts a minus, so without this test "-0" would pass as index 0 and "-1" would
    // wrap in the cast to size_t.
    if (indexText.empty() || indexText.front() == '-' || indexText.front() == '+') return std::nullopt;
    int index = 0;
    if (!ReadInt(indexText, index)) return std::nullopt;
    p.index = static_cast<size_t>(index);
    return p;
}

std::string Aligned(std::string text, int alignment) {
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return alignment < 0 ? text + pad : pad + text;
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}" and no argument is read.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::optional<Placeholder> p = ReadPlaceholder(format.substr(i));
            if (p && p->index < args.size()) {
                out += Aligned(FormatValue(args[p->index], p->format), p->alignment);
                // The loop's own ++i steps past the closing brace.
                i += p->length - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace Quillnest::Util

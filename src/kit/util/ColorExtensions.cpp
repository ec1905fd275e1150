/*
 * Builds the colour markup in one function and stamps out a method per named colour on top of it.
 * The colour list macro is expanded twice here, once into method bodies and once into the table of
 * names, so both follow the same list and order.
 */
#include "kit/util/ColorExtensions.h"

namespace Quillnest::Util {

std::string ColorExtensions::WithColor(std::string_view s, std::string_view color) {
    if (color.empty()) return std::string(s);
    std::string out = "<color=";
    // "ff0000" gains its "#" here, while "#ff0000" passes unchanged, so the tag carries exactly
    // one. The colour is not otherwise checked.
    if (color.front() != '#') out += '#';
    out += color;
    out += '>';
    out += s;
    out += "</color>";
    return out;
}

// The "#" joins HEX as adjacent string literals, so HEX must be a literal and not a variable.
#define QUILLNEST_DEFINE_COLOR(NAME, HEX)                   \
    std::string ColorExtensions::NAME(std::string_view s) { \
        return WithColor(s, "#" HEX);                       \
    }
QUILLNEST_NAMED_COLORS(QUILLNEST_DEFINE_COLOR)
#undef QUILLNEST_DEFINE_COLOR

const std::vector<std::pair<std::string_view, std::string_view>>& ColorExtensions::NamedColors() {
#define QUILLNEST_LIST_COLOR(NAME, HEX) {#NAME, "#" HEX},
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The views inside point at string literals.
    static const std::vector<std::pair<std::string_view, std::string_view>> all{
        QUILLNEST_NAMED_COLORS(QUILLNEST_LIST_COLOR)};
#undef QUILLNEST_LIST_COLOR
    return all;
}

}  // namespace Quillnest::Util

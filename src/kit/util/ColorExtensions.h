// Wraps text in rich-text colour markup, by colour value or by name:
// ColorExtensions::WithColor("3", "ff0000") and ColorExtensions::Red("3") both
// give "<color=#ff0000>3</color>".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/util/NamedColors.h"

namespace Quillnest::Util {

struct ColorExtensions {
    // `color` may come with or without its leading "#"; an empty colour
    // leaves the text as it is.
    static std::string WithColor(std::string_view s, std::string_view color);

#define QUILLNEST_DECLARE_COLOR(NAME, HEX) static std::string NAME(std::string_view s);
    QUILLNEST_NAMED_COLORS(QUILLNEST_DECLARE_COLOR)
#undef QUILLNEST_DECLARE_COLOR

    // Every named colour in declaration order, as (name, "#rrggbb").
    static const std::vector<std::pair<std::string_view, std::string_view>>& NamedColors();
};

}  // namespace Quillnest::Util

// Rich-text markup as texts use it: <color=#RRGGBB(AA)> or <color=name>,
// <size=N>, <b>, nested, each closed by its </tag>. Anything else in angle
// brackets (unknown tags, a closing tag with nothing open, a bad value) stays
// in the text as written; tags left open end with the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    float size = 0.f;
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs of equal style in order; neighbours of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view markup, Color baseColor, float baseSize,
                                   bool baseBold = false);
// The text without its markup.
std::string StripRichText(std::string_view markup);
// A colour name as the markup knows it ("red", "orange", ...).
bool NamedTextColor(std::string_view name, Color& out);

}  // namespace engine

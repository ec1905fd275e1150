// How wide text is, without a font: each character advances by a fixed share
// of the font size according to its class (wide for Hangul and CJK, narrow for
// thin Latin letters and punctuation). Layout and auto-sizing only need widths
// that are stable, monotonic in the font size and close to what is drawn; the
// front end draws with the real font inside the rectangles this model sizes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD and skips one byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Advance of one character as a share of the font size.
float GlyphAdvanceRatio(char32_t codePoint);
// Extra share of the font size that bold adds to each character.
inline constexpr float kBoldExtraRatio = 0.05f;
// Line height as a share of the font size.
inline constexpr float kLineHeightRatio = 1.2f;

// Width of one line (no line breaks) at `fontSize`.
float MeasureLine(std::string_view text, float fontSize, bool bold = false);

}  // namespace engine

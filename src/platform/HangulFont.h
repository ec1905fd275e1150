// Finding the UI font and the characters it must hold. The game's texts are
// Korean and Latin; the font is a system TrueType font that has Hangul
// (NanumGothic preferred, LexiGulim as the small fallback), or the file named
// by the "KESTRUN_FONT" environment variable or the "ui_font" setting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first existing file of: `preferred` (when not empty), then the usual
// Hangul fonts. Nothing when none exists.
std::optional<std::filesystem::path> FindHangulFont(const std::string& preferred);
const std::vector<std::filesystem::path>& KnownHangulFonts();

// The code points of UTF-8 text; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace platform

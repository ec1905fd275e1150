// Finding the UI fonts and the characters they must hold. The game's texts are
// Korean and Latin with a few Chinese and Japanese characters; the main font is
// a system TrueType font that has Hangul (NanumGothic preferred, LexiGulim as
// the small fallback), or the file named by the "KESTRUN_FONT" environment
// variable or the "ui_font" setting. The ideographs and kana it lacks come from
// a CJK font merged in behind it (WenQuanYi Micro Hei), or the file named by
// "KESTRUN_CJK_FONT" or the "ui_cjk_font" setting.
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

// The same for the CJK font merged in behind the main one.
std::optional<std::filesystem::path> FindCjkFont(const std::string& preferred);
const std::vector<std::filesystem::path>& KnownCjkFonts();

// The first existing file of: `preferred` (when not empty), then `candidates`.
std::optional<std::filesystem::path> FindFont(const std::string& preferred,
                                              const std::vector<std::filesystem::path>& candidates);

// True when the file starts like a TrueType/OpenType font or collection; the
// atlas builder would stop the program on anything else.
bool LooksLikeFontFile(const std::filesystem::path& file);

// The code points of UTF-8 text; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace platform

/*
 * Picks a font file from an ordered list of system paths, checks a file's leading bytes for a font
 * signature, and decodes UTF-8 into code points. The functions keep no state beyond the constant
 * path lists, whose order is the order of preference.
 */
#include "platform/HangulFont.h"

#include <array>
#include <fstream>
#include <system_error>

namespace platform {

const std::vector<std::filesystem::path>& KnownHangulFonts() {
    static const std::vector<std::filesystem::path> fonts{
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf",
        "/usr/share/fonts/truetype/lexi/LexiGulim.ttf",
    };
    return fonts;
}

const std::vector<std::filesystem::path>& KnownCjkFonts() {
    static const std::vector<std::filesystem::path> fonts{
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    return fonts;
}

std::optional<std::filesystem::path> FindFont(const std::string& preferred,
                                              const std::vector<std::filesystem::path>& candidates) {
    // The error_code overload makes a path that cannot be examined count as not found instead of
    // throwing.
    std::error_code ec;
    if (!preferred.empty() && std::filesystem::is_regular_file(preferred, ec))
        return std::filesystem::path(preferred);
    for (const auto& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    return std::nullopt;
}

std::optional<std::filesystem::path> FindHangulFont(const std::string& preferred) {
    return FindFont(preferred, KnownHangulFonts());
}

std::optional<std::filesystem::path> FindCjkFont(const std::string& preferred) {
    return FindFont(preferred, KnownCjkFonts());
}

bool LooksLikeFontFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> tag{};
    if (!in.read(tag.data(), tag.size())) return false;
    const std::string_view head(tag.data(), tag.size());
    // The explicit length matters: built from the bare literal, the view would end at the leading
    // NUL and be empty.
    return head == std::string_view("\0\1\0\0", 4) || head == "OTTO" || head == "true" || head == "ttcf";
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. EA B0 80 starts as 0xA, becomes 0x2B0, then 0xAC00.
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so a valid character after a broken sequence
            // survives: EA 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        // Overlong forms and surrogates are not characters.
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Here the bytes are well formed, so the whole sequence becomes one replacement: C0 80
        // decodes to 0, below the two-byte minimum 0x80, and yields a single U+FFFD.
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform

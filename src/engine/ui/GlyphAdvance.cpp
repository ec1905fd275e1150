/*
 * Turns UTF-8 bytes into code points, gives each a width share by character class, and sums the
 * shares times the font size into a line width. No state is kept, and neighbouring characters do
 * not affect each other's width.
 */
#include "engine/ui/GlyphAdvance.h"

namespace engine {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is an upper bound and the vector
    // does not grow again.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07;
        else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last byte needed is at i + extra: a three-byte lead at 0 in a two-byte string gives
        // 2 >= 2 and is cut off. Only the lead is skipped, so each leftover continuation byte
        // yields its own U+FFFD.
        if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) {  // cut off at the end
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: EA B0 80 goes from 0xA to 0x2B0 to 0xAC00.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Skipping just the lead keeps the character that interrupted it: E2 followed by "AB"
            // reads as U+FFFD, A, B.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float GlyphAdvanceRatio(char32_t c) {
    // Space and tab are handled before the control test, which would otherwise give a tab no
    // width.
    if (c == U' ') return 0.25f;
    if (c == U'\t') return 1.0f;
    if (c < 0x20 || c == 0x7F) return 0.f;  // control characters take no room
    // Hangul jamo and syllables, CJK ideographs and punctuation, kana and
    // full-width forms all sit on a square em.
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
        (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF))
        return 1.0f;
    switch (c) {
        case U'i':
        case U'j':
        case U'l':
        case U'I':
        case U'!':
        case U'|':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U'\'':
        case U'`':
            return 0.28f;
        case U'f':
        case U't':
        case U'r':
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'-':
            return 0.36f;
        case U'm':
        case U'w':
        case U'M':
        case U'W':
        case U'@':
        case U'%':
            return 0.85f;
        default:
            break;
    }
    if (c >= U'0' && c <= U'9') return 0.56f;
    if (c >= U'A' && c <= U'Z') return 0.64f;
    if (c >= U'a' && c <= U'z') return 0.52f;
    return 0.6f;  // other symbols and scripts
}

float MeasureLine(std::string_view text, float fontSize, bool bold) {
    float width = 0.f;
    for (char32_t c : DecodeUtf8(text)) {
        const float r = GlyphAdvanceRatio(c);
        // Characters without width stay at zero in bold too. "Hi" at size 20 measures (0.64 +
        // 0.28) * 20 = 18.4, and 20.4 in bold.
        width += (r > 0.f && bold ? r + kBoldExtraRatio : r) * fontSize;
    }
    return width;
}

}  // namespace engine

/*
 * Encoding runs UTF-8 text through NextCodePoint and AppendUtf16Le to get UTF-16 little-endian
 * bytes, then through ToBase64. Decoding goes the other way: FromBase64 recovers the bytes, then
 * Utf16LeToUtf8 joins surrogate pairs and writes UTF-8. Broken characters become U+FFFD on either
 * path without failing the call, while broken Base64 or an odd byte count gives no result. The
 * functions share no mutable state.
 */
#include "data/profile/Utf16Base64.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quillnest::Core::ExtensionMethod {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t kReplacement = 0xFFFD;

// Next code point of UTF-8 text; a byte that does not start a valid sequence
// (overlong forms, surrogates and values above U+10FFFF included) becomes U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so it is refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {  // cut off before its continuation bytes
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD and then A.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

void AppendUtf16Le(std::string& out, char32_t cp) {
    const auto unit = [&](uint16_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    if (cp < 0x10000) {
        unit(static_cast<uint16_t>(cp));
    } else {
        // Code points above the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600 here;
        // its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
        cp -= 0x10000;
        unit(static_cast<uint16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8ToUtf16Le(std::string_view text) {
    std::string bytes;
    // An upper bound: one to three UTF-8 bytes become one two-byte unit, and four become two
    // units.
    bytes.reserve(text.size() * 2);
    // NextCodePoint moves i forward by at least one byte even on bad input, which is what ends
    // this loop.
    for (size_t i = 0; i < text.size();) AppendUtf16Le(bytes, NextCodePoint(text, i));
    return bytes;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() / 2);
    const size_t units = bytes.size() / 2;
    const auto unitAt = [&](size_t k) {
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    for (size_t k = 0; k < units; ++k) {
        const uint16_t u = unitAt(k);
        // A high surrogate in the last unit has no partner to read, so it falls through to the
        // replacement below.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const uint16_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half, which this pair has already used.
                ++k;
                continue;
            }
        }
        AppendUtf8(text, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return text;
}

std::string ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Going through unsigned char prevents sign extension, which could turn 0xFF into 0xFFFFFFFF
    // and spoil the neighbouring bytes of v.
    const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero bits. The letter A arrives
        // as 41 00 and comes out as QQA=.
        const uint32_t v = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBase64Space(c)) compact.push_back(c);
    // Counted after white space is removed, so line breaks do not upset the groups of four. Empty
    // input passes and decodes to empty bytes.
    if (compact.size() % 4 != 0) return std::nullopt;

    // At most two '=' count as padding; a third stays in the data and is rejected by SextetOf.
    size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    std::string bytes;
    bytes.reserve(compact.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t k = 0; k < compact.size() - padding; ++k) {
        const int sextet = SextetOf(compact[k]);
        if (sextet < 0) return std::nullopt;  // a stray '=' in the middle lands here too
        // Bytes already written are not masked off; they shift out of the top of the unsigned
        // value. At most 12 unread bits are held at once.
        acc = (acc << 6) | static_cast<uint32_t>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // With one '=' two bits remain unread, with two '=' four remain; they are dropped without
    // being checked.
    return bytes;
}

}  // namespace

std::string EncodeToBase64(std::string_view text) {
    return ToBase64(Utf8ToUtf16Le(text));
}

std::optional<std::string> TryDecodeFromBase64(std::string_view base64) {
    std::optional<std::string> bytes = FromBase64(base64);
    if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
    return Utf16LeToUtf8(*bytes);
}

std::string DecodeFromBase64(std::string_view base64) {
    return TryDecodeFromBase64(base64).value_or(std::string());
}

}  // namespace Quillnest::Core::ExtensionMethod

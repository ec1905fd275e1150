#include "kit/util/CultureCompare.h"

#include <cstdint>
#include <vector>

#include "engine/ui/GlyphAdvance.h"

namespace Quillnest::Util {
namespace {

// Where a character sorts, in three strengths.
struct CollationKey {
    uint32_t primary;    // group and base letter: what is compared first
    uint32_t secondary;  // 0 without an accent, else the accented character
    uint32_t tertiary;   // 0 lower case or caseless, 1 upper case
};

enum Group : uint32_t { Separator = 1, Digit = 2, Letter = 3, Other = 4 };

constexpr uint32_t Key(Group group, uint32_t value) {
    return (static_cast<uint32_t>(group) << 24) | value;
}

// Base letters of U+00C0..U+00FF in lower case; '\0' where the character is
// not a letter (the multiplication and division signs).
constexpr char kLatin1Base[] =
    "aaaaaaaceeeeiiii"    // C0..CF
    "dnooooo\0ouuuuyts"   // D0..DF: Þ as t, ß as s
    "aaaaaaaceeeeiiii"    // E0..EF
    "dnooooo\0ouuuuyty";  // F0..FF: þ as t

CollationKey KeyOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return {Key(Letter, c), 0, 0};
    if (c >= U'A' && c <= U'Z') return {Key(Letter, c - U'A' + U'a'), 0, 1};
    if (c >= U'0' && c <= U'9') return {Key(Digit, c), 0, 0};
    if (c < 0x80) return {Key(Separator, c), 0, 0};
    if (c >= 0xC0 && c <= 0xFF && kLatin1Base[c - 0xC0] != '\0') {
        const bool upper = c < 0xE0 && c != 0xDF;
        const char32_t lower = upper ? c + 0x20 : c;
        return {Key(Letter, static_cast<uint32_t>(kLatin1Base[c - 0xC0])), static_cast<uint32_t>(lower),
                upper ? 1u : 0u};
    }
    if (c < 0xC0) return {Key(Separator, c), 0, 0};  // Latin-1 signs and spaces
    return {Key(Other, c), 0, 0};
}

std::vector<CollationKey> KeysOf(std::string_view text) {
    std::vector<CollationKey> keys;
    for (char32_t c : engine::DecodeUtf8(text)) keys.push_back(KeyOf(c));
    return keys;
}

template <class Field>
int CompareStrength(const std::vector<CollationKey>& a, const std::vector<CollationKey>& b, Field field) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t x = a[i].*field, y = b[i].*field;
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

int CompareCultureAware(std::string_view a, std::string_view b) {
    const std::vector<CollationKey> ka = KeysOf(a), kb = KeysOf(b);
    for (auto field : {&CollationKey::primary, &CollationKey::secondary, &CollationKey::tertiary}) {
        if (const int order = CompareStrength(ka, kb, field)) return order;
    }
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace Quillnest::Util

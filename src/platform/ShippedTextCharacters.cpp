#include "platform/ShippedTextCharacters.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/HangulFont.h"

namespace platform {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool Kept(uint32_t cp) {
    return cp >= 0x80 && cp <= 0xFFFF && cp != kReplacement && (cp < 0xD800 || cp > 0xDFFF);
}

// The code of "\uXXXX" starting at `at` (the backslash), when it is one.
std::optional<uint32_t> Escape(std::string_view text, size_t at) {
    if (at + 6 > text.size() || text[at + 1] != 'u') return std::nullopt;
    uint32_t cp = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        cp = (cp << 4) | static_cast<uint32_t>(digit);
    }
    return cp;
}

bool High(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

void Gather(std::string_view document, std::vector<uint32_t>& out) {
    // Escapes are ASCII and multi-byte sequences are bytes of 0x80 and above
    // only, so one pass finds both and decodes just the non-ASCII stretches.
    size_t i = 0;
    while (i < document.size()) {
        if (High(document[i])) {
            size_t end = i;
            while (end < document.size() && High(document[end])) ++end;
            for (uint32_t cp : DecodeUtf8(document.substr(i, end - i)))
                if (Kept(cp)) out.push_back(cp);
            i = end;
        } else if (document[i] == '\\') {
            if (auto cp = Escape(document, i); cp && Kept(*cp)) out.push_back(*cp);
            i += 2;  // the escaped character never starts another escape
        } else {
            ++i;
        }
    }
}

void SortUnique(std::vector<uint32_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

std::vector<uint32_t> CharactersInJson(std::string_view document) {
    std::vector<uint32_t> out;
    Gather(document, out);
    SortUnique(out);
    return out;
}

std::vector<uint32_t> CharactersInShippedTexts(const std::vector<std::filesystem::path>& roots) {
    namespace fs = std::filesystem;
    std::vector<uint32_t> out;
    std::string document;
    for (const fs::path& root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // A failed check sets ec, but continue still runs increment(ec), which overwrites it,
            // so one bad entry does not end the walk. The extension match is case-sensitive.
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::ifstream in(it->path(), std::ios::binary);
            // A file that cannot be opened gives an empty document, from which Gather takes
            // nothing.
            document.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            Gather(document, out);
        }
        // Trimming after each folder keeps repeats from piling up across roots.
        SortUnique(out);
    }
    SortUnique(out);
    return out;
}

}  // namespace platform

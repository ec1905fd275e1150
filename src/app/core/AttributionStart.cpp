/*
 * Turns the build settings' texts into the attribution kit's configuration. The secret is stripped
 * of blanks and parentheses, cut at its commas and accepted only if all five pieces are whole
 * integers.
 */
#include "app/core/AttributionStart.h"

#include <charconv>
#include <string>
#include <vector>

namespace Quillnest::Core {

std::optional<std::array<int64_t, 5>> ParseAttributionSecret(std::string_view text) {
    std::string cleaned;
    for (char c : text)
        if (c != ' ' && c != '(' && c != ')') cleaned.push_back(c);
    std::vector<std::string_view> pieces;
    std::string_view rest = cleaned;
    while (true) {
        const size_t comma = rest.find(',');
        // Without a comma this takes all that is left. "1,2,3,4," therefore gives five pieces, the
        // last one empty, and is refused below.
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (pieces.size() != 5) return std::nullopt;
    std::array<int64_t, 5> numbers{};
    for (size_t i = 0; i < 5; ++i) {
        const std::string_view p = pieces[i];
        if (p.empty()) return std::nullopt;
        // std::from_chars does not accept a leading plus, so it is stepped over.
        const char* begin = p.data() + (p.front() == '+' ? 1 : 0);
        auto [end, error] = std::from_chars(begin, p.data() + p.size(), numbers[i]);
        // Refuses numbers beyond 64 bits and trailing text such as "12x".
        if (error != std::errc() || end != p.data() + p.size()) return std::nullopt;
    }
    return numbers;
}

AttributionConfig MakeAttributionConfig(std::string_view appToken, std::string_view secret, bool isDev) {
    AttributionConfig config;
    config.appToken = std::string(appToken);
    config.sandbox = isDev;
    if (secret.size() > 1) config.appSecret = ParseAttributionSecret(secret);
    return config;
}

}  // namespace Quillnest::Core

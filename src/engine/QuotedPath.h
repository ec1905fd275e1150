// A path in single quotes for log lines and error texts: 'saves/profile.json'.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

inline std::string Quoted(const std::filesystem::path& p) {
    // Appended rather than "'" + s + "'", which trips a false -Wrestrict in g++ 12.
    std::string out(1, '\'');
    out += p.string();
    out += '\'';
    return out;
}

}  // namespace engine

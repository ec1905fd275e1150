// Spelling an analytics enumeration value from a table of its names, indexed by
// the value. Values outside the table spell as their decimal number, the way an
// unnamed value prints, so a stray cast never sends an empty name.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace Quillnest::Core::detail {

template <class E, size_t N>
std::string EnumName(E value, const char* const (&names)[N]) {
    const auto n = static_cast<std::underlying_type_t<E>>(value);
    if (n >= 0 && static_cast<size_t>(n) < N) return names[n];
    return std::to_string(n);
}

}  // namespace Quillnest::Core::detail

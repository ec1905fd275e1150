// How a state key reads in the state machine's log lines: enums by their
// registered name (else their number), text as itself, numbers as numbers.
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Reflect.h"

namespace Quillnest::Util::SimpleFSM {

template <class TKey>
std::string StateKeyText(const TKey& key) {
    if constexpr (std::is_enum_v<TKey>) {
        if (const char* name = engine::EnumToName(key)) return name;
        return std::to_string(static_cast<long long>(key));
    } else if constexpr (std::is_convertible_v<const TKey&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_same_v<TKey, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<TKey>) {
        return std::to_string(key);
    } else if constexpr (requires(std::ostream & out) { out << key; }) {
        std::ostringstream out;
        out << key;
        return out.str();
    } else {
        return "?";
    }
}

}  // namespace Quillnest::Util::SimpleFSM

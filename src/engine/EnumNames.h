// Names for an enum's values, so templates and saved files can say "S_LEFT"
// instead of 3. Light on purpose: headers that only name their enum values
// include this, not the whole field registration.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names for an enum's values, so templates can say "S_LEFT" instead of 3.
// Specialise through ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

#define ENGINE_ENUM_NAMES(ENUM, ...)                                               \
    template <>                                                                    \
    struct engine::EnumNames<ENUM> {                                               \
        static constexpr bool defined = true;                                      \
        static const std::vector<std::pair<ENUM, const char*>>& Entries() {        \
            static const std::vector<std::pair<ENUM, const char*>> e{__VA_ARGS__}; \
            return e;                                                              \
        }                                                                          \
    }

template <class E>
const char* EnumToName(E value) {
    if constexpr (EnumNames<E>::defined) {
        for (const auto& [v, n] : EnumNames<E>::Entries())
            if (v == value) return n;
    }
    return nullptr;
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
    if constexpr (EnumNames<E>::defined) {
        for (const auto& [v, n] : EnumNames<E>::Entries())
            if (name == n) {
                out = v;
                return true;
            }
    }
    return false;
}

}  // namespace engine

// Readable names for the cases of a parameterised test, so that a failure says
// which input failed: the case's index, then each part written with letters,
// digits and '_' only ("3_minus7", "0_t_0p25", "5_shop_pm").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace testing_support {

namespace detail {

inline void AppendCasePart(std::string& out, std::string_view text) {
    out += '_';
    if (text.empty()) {
        out += "empty";
        return;
    }
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c == '-')
            out += "minus";
        else if (c == '.')
            out += 'p';
        else if (c == '+')
            out += "plus";
        else
            out += '_';
    }
}

template <class T>
void AppendCasePart(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        AppendCasePart(out, std::string_view(value ? "true" : "false"));
    } else if constexpr (std::is_enum_v<T>) {
        AppendCasePart(out, std::to_string(static_cast<long long>(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        AppendCasePart(out, std::string_view(buffer));
    } else if constexpr (std::is_arithmetic_v<T>) {
        AppendCasePart(out, std::to_string(value));
    } else {
        AppendCasePart(out, std::string_view(value));
    }
}

}  // namespace detail

template <class... Parts>
std::string CaseName(size_t index, const Parts&... parts) {
    std::string out = std::to_string(index);
    (detail::AppendCasePart(out, parts), ...);
    return out;
}

}  // namespace testing_support

// One parameter of an app-analytics event: a name and a text, whole-number or
// floating value (the kit's three parameter kinds). A parameter whose value is
// missing is left out of the list, never sent empty or as null.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Quillnest::Core {

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace Quillnest::Core

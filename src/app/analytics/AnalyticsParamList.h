// Building app-analytics parameters by their FB_PARAM name, in the three kinds
// the events use: text, whole number and floating number.
#pragma once

#include <cstdint>
#include <string>

#include "app/analytics/AnalyticsNames.h"
#include "app/analytics/AnalyticsParam.h"

namespace Quillnest::Core::detail {

inline AnalyticsParam TextParam(AnalyticsNames::FB_PARAM name, std::string value) {
    return {AnalyticsNames::Name(name), std::move(value)};
}

inline AnalyticsParam IntegerParam(AnalyticsNames::FB_PARAM name, int64_t value) {
    return {AnalyticsNames::Name(name), value};
}

inline AnalyticsParam NumberParam(AnalyticsNames::FB_PARAM name, double value) {
    return {AnalyticsNames::Name(name), value};
}

}  // namespace Quillnest::Core::detail

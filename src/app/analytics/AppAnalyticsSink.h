// Where the app-analytics events go: named events with a list of parameters,
// and user properties.
#pragma once

#include <string_view>

#include "app/analytics/AnalyticsParam.h"

namespace Quillnest::Core {

class AppAnalyticsSink {
  public:
    virtual ~AppAnalyticsSink() = default;

    virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
    virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
};

}  // namespace Quillnest::Core

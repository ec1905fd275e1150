// The app-analytics sink of this machine: events with their parameters, in the
// order given, and user properties, as "app" lines of the analytics file.
#pragma once

#include <memory>

#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AppAnalyticsSink.h"

namespace Quillnest::Core {

class LocalAppAnalyticsSink final : public AppAnalyticsSink {
  public:
    static constexpr const char* KIT = "app";

    explicit LocalAppAnalyticsSink(std::shared_ptr<AnalyticsLogFile> file);

    void LogEvent(std::string_view name, const AnalyticsParams& params) override;
    void SetUserProperty(std::string_view key, std::string_view value) override;

  private:
    std::shared_ptr<AnalyticsLogFile> file_;
};

}  // namespace Quillnest::Core

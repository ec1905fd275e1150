// The attribution sink of this machine: its start, event tokens and ad revenue
// as "attribution" lines. The app secret is never written, only whether one
// was given.
#pragma once

#include <memory>

#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AttributionSink.h"

namespace Quillnest::Core {

class LocalAttributionSink final : public AttributionSink {
  public:
    static constexpr const char* KIT = "attribution";

    explicit LocalAttributionSink(std::shared_ptr<AnalyticsLogFile> file);

    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view token) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;

  private:
    std::shared_ptr<AnalyticsLogFile> file_;
};

}  // namespace Quillnest::Core

// The social sink of this machine: it is ready as soon as it is initialised,
// and writes its start-up, activations and app events as "social" lines.
#pragma once

#include <memory>

#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/SocialSink.h"

namespace Quillnest::Core {

class LocalSocialSink final : public SocialSink {
  public:
    static constexpr const char* KIT = "social";

    explicit LocalSocialSink(std::shared_ptr<AnalyticsLogFile> file);

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void LogAppEvent(std::string_view name) override;

  private:
    std::shared_ptr<AnalyticsLogFile> file_;
    bool initialized_ = false;
};

}  // namespace Quillnest::Core

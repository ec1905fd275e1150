// Where the social kit's calls go: its start-up, the "app activated" report,
// the advertiser-tracking flag and plain app events by name. App-analytics
// events are sent only once this kit reports itself initialised.
#pragma once

#include <functional>
#include <string_view>

namespace Quillnest::Core {

class SocialSink {
  public:
    virtual ~SocialSink() = default;

    // Initialises the kit; `onInitComplete` (may be empty) runs once it is ready.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void LogAppEvent(std::string_view name) = 0;
};

}  // namespace Quillnest::Core

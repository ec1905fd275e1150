/*
 * Writes the social kit's calls to the shared log file, with Init completing its callback before
 * it returns.
 */
#include "app/analytics/LocalSocialSink.h"

#include <utility>

namespace Quillnest::Core {

LocalSocialSink::LocalSocialSink(std::shared_ptr<AnalyticsLogFile> file) : file_(std::move(file)) {}

void LocalSocialSink::Init(std::function<void()> onInitComplete) {
    // A repeated Init writes no second line but still runs its callback. The flag is set first, so
    // the callback already sees IsInitialized() as true.
    if (!initialized_) {
        initialized_ = true;
        file_->Write(KIT, "init");
    }
    if (onInitComplete) onInitComplete();
}

void LocalSocialSink::ActivateApp() {
    file_->Write(KIT, "activate_app");
}

void LocalSocialSink::SetAdvertiserTrackingEnabled(bool enabled) {
    file_->Write(KIT, "advertiser_tracking", {{"enabled", enabled}});
}

void LocalSocialSink::LogAppEvent(std::string_view name) {
    file_->Write(KIT, "app_event", {{"name", name}});
}

}  // namespace Quillnest::Core

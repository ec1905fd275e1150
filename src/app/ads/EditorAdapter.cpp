/*
 * Answers each show request with success after a fixed wait, ignoring placement and time-out, and
 * keeps the wait ids so they can be stopped.
 */
#include "app/ads/EditorAdapter.h"

namespace Quillnest::Ads::Adapter {

// Stopped waits never answer their callbacks.
EditorAdapter::~EditorAdapter() {
    for (auto id : _started) _waits.Stop(id);
}

void EditorAdapter::ShowInterstitial(InterstitialCallback callback, const std::string&, bool, float) {
    // Finished waits are forgotten here, so the list does not grow with every ad.
    std::erase_if(_started, [this](AdRealTimeWaits::Id id) { return !_waits.IsRunning(id); });
    _started.push_back(_waits.After(SIMULATED_SECONDS, [callback = std::move(callback)] {
        if (callback) callback(true);
    }));
}

void EditorAdapter::ShowRewardedVideo(RewardedCallback callback, const std::string&, bool, float) {
    std::erase_if(_started, [this](AdRealTimeWaits::Id id) { return !_waits.IsRunning(id); });
    _started.push_back(_waits.After(SIMULATED_SECONDS, [callback = std::move(callback)] {
        if (callback) callback(AdCode::REWARED);
    }));
}

}  // namespace Quillnest::Ads::Adapter

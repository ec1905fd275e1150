#include "app/ads/AdRealTimeWaits.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Time.h"

namespace Quillnest::Ads {

AdRealTimeWaits::Id AdRealTimeWaits::After(double seconds, std::function<void()> done) {
    auto left = std::make_shared<double>(seconds);
    return EachFrame([left, done = std::move(done)](double realDelta) {
        *left -= realDelta;
        if (*left > 0) return false;
        if (done) done();
        return true;
    });
}

AdRealTimeWaits::Id AdRealTimeWaits::EachFrame(Step step) {
    const Id id = next_++;
    waits_.emplace(id, std::move(step));
    return id;
}

void AdRealTimeWaits::Stop(Id id) {
    waits_.erase(id);
}

bool AdRealTimeWaits::IsRunning(Id id) const {
    return waits_.count(id) > 0;
}

void AdRealTimeWaits::Pump() {
    PumpAt(engine::Time::RealtimeSinceStartup());
}

void AdRealTimeWaits::PumpAt(double realNow) {
    const double delta = last_ < 0 ? 0.0 : std::max(0.0, realNow - last_);
    last_ = realNow;
    // Steps may start and stop waits; only those present at the start run, and
    // one stopped by an earlier step is skipped.
    std::vector<Id> ids;
    ids.reserve(waits_.size());
    for (const auto& [id, step] : waits_) ids.push_back(id);
    for (Id id : ids) {
        auto it = waits_.find(id);
        if (it == waits_.end()) continue;
        Step step = it->second;  // a copy: the step may stop itself
        if (step(delta)) waits_.erase(id);
    }
}

}  // namespace Quillnest::Ads

/*
 * Each named timer keeps a sum of finished spans plus, while running, the start of the current
 * span. Pausing moves the open span into the sum, resuming opens a new one, and stopping adds both
 * and erases the entry.
 */
#include "app/analytics/AnalyticsTimers.h"

namespace Quillnest::Core {

void AnalyticsTimers::Start(std::string_view key) {
    timers_[std::string(key)] = Timer{{}, AnalyticsClock::Now()};
}

void AnalyticsTimers::Pause(std::string_view key) {
    const auto it = timers_.find(key);
    // Without an open span there is nothing to add, so a second Pause leaves the sum alone.
    if (it == timers_.end() || !it->second.runningSince) return;
    it->second.counted += AnalyticsClock::Now() - *it->second.runningSince;
    it->second.runningSince.reset();
}

void AnalyticsTimers::Resume(std::string_view key) {
    const auto it = timers_.find(key);
    if (it == timers_.end() || it->second.runningSince) return;
    it->second.runningSince = AnalyticsClock::Now();
}

// Started at 0 s, paused at 5 s, resumed at 20 s and stopped at 28 s gives 5 + 8 = 13 s, returned
// as 13000.
std::optional<int64_t> AnalyticsTimers::Stop(std::string_view key) {
    const auto it = timers_.find(key);
    if (it == timers_.end()) return std::nullopt;
    auto counted = it->second.counted;
    if (it->second.runningSince) counted += AnalyticsClock::Now() - *it->second.runningSince;
    timers_.erase(it);
    // A negative sum is reported as 0; the cast below then drops any fraction of a millisecond.
    if (counted < decltype(counted)::zero()) counted = decltype(counted)::zero();
    return std::chrono::duration_cast<std::chrono::milliseconds>(counted).count();
}

bool AnalyticsTimers::IsRunning(std::string_view key) const {
    const auto it = timers_.find(key);
    return it != timers_.end() && it->second.runningSince.has_value();
}

}  // namespace Quillnest::Core

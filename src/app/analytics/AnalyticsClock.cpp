/*
 * Gives the time from a replacement function if one is set, otherwise from the steady clock.
 */
#include "app/analytics/AnalyticsClock.h"

#include <mutex>
#include <utility>

namespace Quillnest::Core::AnalyticsClock {
namespace {

std::mutex& Guard() {
    static std::mutex m;
    return m;
}

std::function<TimePoint()>& Source() {
    static std::function<TimePoint()> source;
    return source;
}

}  // namespace

TimePoint Now() {
    // Copied under the lock but called outside it, so a replacement that itself calls Now or
    // Override cannot deadlock on the mutex.
    std::function<TimePoint()> source;
    {
        const std::lock_guard<std::mutex> lock(Guard());
        source = Source();
    }
    return source ? source() : std::chrono::steady_clock::now();
}

void Override(std::function<TimePoint()> now) {
    const std::lock_guard<std::mutex> lock(Guard());
    Source() = std::move(now);
}

}  // namespace Quillnest::Core::AnalyticsClock

/*
 * Keeps one replaceable time source for the process: UtcNow calls the function given to Override,
 * or reads the system clock when that is empty.
 */
#include "app/ads/AdClock.h"

namespace Quillnest::Ads::AdClock {

namespace {
std::function<Clock::time_point()>& Overridden() {
    static std::function<Clock::time_point()> now;
    return now;
}
}  // namespace

Clock::time_point UtcNow() {
    const auto& now = Overridden();
    return now ? now() : Clock::now();
}

void Override(std::function<Clock::time_point()> now) {
    Overridden() = std::move(now);
}

}  // namespace Quillnest::Ads::AdClock

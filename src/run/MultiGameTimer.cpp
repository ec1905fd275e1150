/*
 * Keeps index and timer pairs in a vector and finds them by linear search, so insertion order is
 * also the order of advance.
 */
#include "run/MultiGameTimer.h"

#include <string>

#include "engine/Log.h"

namespace Kestrun {

GameTimer* MultiGameTimer::Add(int index) {
    for (auto& [i, timer] : timers) {
        if (i == index) {
            engine::Log::Error("[MultiGameTimer.Add] index already in use: " + std::to_string(index));
            return timer.get();
        }
    }
    // Each timer has its own heap allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    timers.emplace_back(index, std::make_unique<GameTimer>());
    return timers.back().second.get();
}

GameTimer* MultiGameTimer::Get(int index) {
    for (auto& [i, timer] : timers)
        if (i == index) return timer.get();
    engine::Log::Error("[MultiGameTimer.Get] no timer under index " + std::to_string(index));
    return nullptr;
}

void MultiGameTimer::ElapsedTime(float deltaTime) {
    // Index loop: an alarm listener may add timers.
    for (size_t i = 0; i < timers.size(); ++i) timers[i].second->ElapsedTime(deltaTime);
}

}  // namespace Kestrun

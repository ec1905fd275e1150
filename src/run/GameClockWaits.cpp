#include "run/GameClockWaits.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "run/TimeManager.h"

namespace Kestrun {

namespace {

// A NaN target would never be reached, and a routine would wait for ever:
// such a wait is cut to one frame, with a line that says which.
double ReachableTarget(double target, const char* wait) {
    if (!std::isnan(target) && target != std::numeric_limits<double>::infinity()) return target;
    engine::Log::Error(std::string("[") + wait + "] the game clock never reaches " + std::to_string(target) +
                       "; waiting one frame instead");
    return -std::numeric_limits<double>::infinity();
}

// The target is captured by value: a lambda capturing only a number is safe to
// build inside a co_await expression.
engine::WaitUntil UntilGameTime(double target) {
    return engine::WaitUntil([target] { return TimeManager::gameTime() >= target; });
}

}  // namespace

WaitUntilGameTime::WaitUntilGameTime(double gameTime)
    : engine::WaitUntil(UntilGameTime(ReachableTarget(gameTime, "WaitUntilGameTime"))) {}

WaitForGameSeconds::WaitForGameSeconds(float seconds)
    : engine::WaitUntil(UntilGameTime(
          ReachableTarget(TimeManager::gameTime() + static_cast<double>(seconds), "WaitForGameSeconds"))) {}

}  // namespace Kestrun

#include "run/GameClockWaits.h"

#include "run/TimeManager.h"

namespace Kestrun {

// The target is captured by value: a lambda capturing only a number is safe to
// build inside a co_await expression.
WaitUntilGameTime::WaitUntilGameTime(double gameTime)
    : engine::WaitUntil([gameTime] { return TimeManager::gameTime() >= gameTime; }) {}

WaitForGameSeconds::WaitForGameSeconds(float seconds)
    : engine::WaitUntil([target = TimeManager::gameTime() + static_cast<double>(seconds)] {
          return TimeManager::gameTime() >= target;
      }) {}

}  // namespace Kestrun

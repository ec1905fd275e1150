// A set of game timers addressed by integer, advanced together.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "run/GameTimer.h"

namespace Kestrun {

class MultiGameTimer {
  public:
    // A new timer under `index`; a used index logs and returns the timer it has.
    GameTimer* Add(int index);
    // The timer under `index`, or null (with a log line) when there is none.
    GameTimer* Get(int index);
    // Advances every timer, in the order they were added.
    void ElapsedTime(float deltaTime);
    size_t Count() const { return timers.size(); }

    std::vector<std::pair<int, std::unique_ptr<GameTimer>>> timers;
};

}  // namespace Kestrun

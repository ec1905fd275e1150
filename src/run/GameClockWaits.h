// Routine waits on the game clock: the time that slow motion shrinks and stop
// motion holds still (TimeManager), as opposed to the engine's own WaitForSeconds.
//
//   co_await WaitForGameSeconds(0.5f);   // half a second of game time
//   co_await WaitUntilGameTime(t);       // until TimeManager::gameTime() reaches t
//
// Both are condition waits: they resume in the routine phase of the first frame
// (from the next one on) in which the game clock has got there. Routines run
// after every Update, so the clock has already taken this frame's game delta.
// A target the clock can never reach (NaN, infinity) waits one frame instead,
// with one log line. The game clock belongs to the time manager; a routine waiting on it while
// the manager is gone waits until a new one has counted up to the target.
#pragma once

#include "engine/Routine.h"

namespace Kestrun {

struct WaitUntilGameTime : engine::WaitUntil {
    explicit WaitUntilGameTime(double gameTime);
};

struct WaitForGameSeconds : engine::WaitUntil {
    // Zero or less waits one frame, as the engine's WaitForSeconds does.
    explicit WaitForGameSeconds(float seconds);
};

}  // namespace Kestrun

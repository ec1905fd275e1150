// The roulette's timing and its walk over the tiles: six speeding-up steps, six
// steady ones and six slowing-down ones, starting at 0.4 seconds, each moving to
// a random tile other than the last (drawn from the engine's seeded stream).
#pragma once

#include <cstdint>
#include <vector>

namespace Kestrun::Shop::UI::RouletteSchedule {

inline constexpr float START_STEP = 0.4f;
inline constexpr int STEPS_PER_PHASE = 6;
inline constexpr float SPEED_UP = 0.75f;
inline constexpr float SLOW_DOWN = 1.3333334f;
inline constexpr float REVEAL_SECONDS = 1.f;

enum class Phase { SpeedUp, Steady, SlowDown };

struct Step {
    Phase phase;
    float seconds;  // how long the step lasts
};

// The eighteen steps in order.
std::vector<Step> Steps();
// Their total length, without the reveal.
float TotalSeconds();
// The next tile: uniformly random among `count`, never `previous` when there is
// another (-1 before the first pick draws from all).
int32_t NextIndex(int32_t previous, int32_t count);

}  // namespace Kestrun::Shop::UI::RouletteSchedule

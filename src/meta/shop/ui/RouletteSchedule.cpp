/*
 * Builds the timed steps of the roulette, adds up their length and picks the index of the next
 * tile.
 */
#include "meta/shop/ui/RouletteSchedule.h"

#include "engine/Random.h"

namespace Kestrun::Shop::UI::RouletteSchedule {

std::vector<Step> Steps() {
    std::vector<Step> steps;
    float t = START_STEP;
    for (int i = 0; i < STEPS_PER_PHASE; ++i) {
        steps.push_back({Phase::SpeedUp, t});
        t *= SPEED_UP;
    }
    // After six cuts t is 0.4 * 0.75^6, about 0.071 s. Slowing down starts from that value and
    // ends on a step of 0.3 s, since t grows only after a step is stored.
    for (int i = 0; i < STEPS_PER_PHASE; ++i) steps.push_back({Phase::Steady, t});
    for (int i = 0; i < STEPS_PER_PHASE; ++i) {
        steps.push_back({Phase::SlowDown, t});
        t *= SLOW_DOWN;
    }
    return steps;
}

float TotalSeconds() {
    float total = 0.f;
    for (const Step& s : Steps()) total += s.seconds;
    return total;
}

int32_t NextIndex(int32_t previous, int32_t count) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    if (previous < 0 || previous >= count) return engine::Random::Range(0, count);
    // Draw among the others and skip over the previous one.
    const int32_t pick = engine::Random::Range(0, count - 1);
    // With count 5 and previous 2, picks 0 and 1 stand while 2 and 3 become 3 and 4.
    return pick >= previous ? pick + 1 : pick;
}

}  // namespace Kestrun::Shop::UI::RouletteSchedule

// The time keeping of one animator layer: advancing the current state,
// following "next state" when it ends, and listing the events crossed on the
// way, in the order they were crossed. Kept apart from the component so the
// timing rules can be read (and tested) on their own.
#pragma once

#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

struct LayerPlayback {
    int state = -1;
    // Grows without bound as the state plays: the whole part counts completed
    // cycles, as game code reading it expects.
    double normalizedTime = 0.0;
};

struct CrossedEvent {
    int state;
    int event;  // index into the state's events
};

// The state's pose time in seconds for a normalised time: looping states wrap,
// others hold their last pose.
double StatePoseSeconds(const AnimatorState& state, double normalizedTime);

// Advances `playback` by `seconds` of layer time (state speed still to apply)
// and appends the events crossed. A window is half-open, [start, end), so an
// event at the very time a state starts fires once, and so does an event at 1
// of a state that ends. A looping state reports every cycle crossed (at most
// kMaxCyclesPerStep, the latest ones, so a runaway speed cannot stall a frame).
void AdvanceLayer(const AnimatorLayer& layer, LayerPlayback& playback, double seconds,
                  std::vector<CrossedEvent>& crossed);

inline constexpr int kMaxCyclesPerStep = 64;

}  // namespace engine

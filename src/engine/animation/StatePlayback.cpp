#include "engine/animation/StatePlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void Add(std::vector<CrossedEvent>& out, int state, size_t event) {
    out.push_back({state, static_cast<int>(event)});
}

// Events of a looping state crossed going forward through [from, to).
void CrossLoopingForward(const AnimatorState& s, int index, double from, double to,
                         std::vector<CrossedEvent>& out) {
    // The cycle before `from` still owns an event at its very end (time 1),
    // which a step ending exactly on the seam left for this one; a state that
    // has just started has no cycle before its first.
    double first = std::floor(from) - 1.0;
    if (from >= 0.0 && first < 0.0) first = 0.0;
    const double last = std::floor(to);
    if (last - first > kMaxCyclesPerStep) first = last - kMaxCyclesPerStep;
    for (double cycle = first; cycle <= last; cycle += 1.0)
        for (size_t e = 0; e < s.events.size(); ++e) {
            const double at = cycle + s.events[e].time;
            if (at >= from && at < to) Add(out, index, e);
        }
}

// Played backwards, the window is (to, from] and the events come latest first.
void CrossLoopingBackward(const AnimatorState& s, int index, double from, double to,
                          std::vector<CrossedEvent>& out) {
    double first = std::floor(from);
    const double last = std::floor(to);
    if (first - last > kMaxCyclesPerStep) first = last + kMaxCyclesPerStep;
    for (double cycle = first; cycle >= last; cycle -= 1.0)
        for (size_t e = s.events.size(); e-- > 0;) {
            const double at = cycle + s.events[e].time;
            if (at <= from && at > to) Add(out, index, e);
        }
}

// A state that plays once raises its events only while inside 0..1; reaching
// an end includes the event sitting exactly on it.
void CrossOnce(const AnimatorState& s, int index, double from, double to, std::vector<CrossedEvent>& out) {
    if (to >= from) {
        if (from >= 1.0) return;
        const bool reachesEnd = to >= 1.0;
        for (size_t e = 0; e < s.events.size(); ++e) {
            const double at = s.events[e].time;
            if (at >= from && (reachesEnd ? at <= 1.0 : at < to)) Add(out, index, e);
        }
    } else {
        if (from <= 0.0) return;
        const bool reachesStart = to <= 0.0;
        for (size_t e = s.events.size(); e-- > 0;) {
            const double at = s.events[e].time;
            if (at <= from && (reachesStart ? at >= 0.0 : at > to)) Add(out, index, e);
        }
    }
}

}  // namespace

double StatePoseSeconds(const AnimatorState& state, double normalizedTime) {
    double t =
        state.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    return t * state.length;
}

void AdvanceLayer(const AnimatorLayer& layer, LayerPlayback& playback, double seconds,
                  std::vector<CrossedEvent>& crossed) {
    // Each hop to a next state uses up that state's whole length, so the chain
    // ends; the cap only guards against lengths too small to matter.
    for (int hop = 0; hop <= kMaxCyclesPerStep; ++hop) {
        if (playback.state < 0 || playback.state >= static_cast<int>(layer.states.size())) return;
        const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
        const double rate = static_cast<double>(state.speed) / state.length;  // normalised units per second
        const double from = playback.normalizedTime;
        const double to = from + seconds * rate;
        if (!std::isfinite(to) || to == from) return;

        if (state.nextIndex >= 0 && rate > 0.0 && to >= 1.0) {
            // Ends inside this step: finish it, then the next state takes the rest.
            CrossOnce(state, playback.state, std::min(from, 1.0), 1.0, crossed);
            seconds = from >= 1.0 ? seconds : (to - 1.0) / rate;
            playback.state = state.nextIndex;
            playback.normalizedTime = 0.0;
            if (seconds <= 0.0) return;
            continue;
        }
        if (state.loop) {
            if (to > from)
                CrossLoopingForward(state, playback.state, from, to, crossed);
            else
                CrossLoopingBackward(state, playback.state, from, to, crossed);
            playback.normalizedTime = to;
        } else {
            CrossOnce(state, playback.state, from, to, crossed);
            playback.normalizedTime = std::max(to, 0.0);
        }
        return;
    }
}

}  // namespace engine

#include "platform/FrameRateCap.h"

#include <algorithm>

namespace platform {

FrameRateCap::FrameRateCap(bool vsyncOn, double fps)
    : period_(1.0 / std::max(1.0, fps)), engaged_(!vsyncOn), judged_(!vsyncOn) {}

double FrameRateCap::SecondsToWait(double now) {
    if (!started_) {
        started_ = true;
        next_ = now;
    } else if (!judged_) {
        // A swap that paces frames makes each take about one display period.
        if (now - last_ < period_ * (2.0 / 3.0)) ++fastFrames_;
        if (++judgedFrames_ == kFramesToJudge) {
            judged_ = true;
            engaged_ = fastFrames_ * 2 > kFramesToJudge;
            next_ = now;
        }
    }
    last_ = now;
    if (!engaged_) return 0.0;
    // Frames on a steady grid, one period apart; a frame that ran late starts
    // the grid again rather than hurrying the next ones to catch up.
    next_ += period_;
    if (next_ < now) next_ = now;
    return next_ - now;
}

}  // namespace platform

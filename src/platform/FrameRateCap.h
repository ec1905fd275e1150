// Holds a played window to the game's 60 frames a second when the swap does
// not wait for the display (no vsync: a software driver, a virtual X server),
// so a still scene does not spin every core. It watches the first frames: while
// swaps come back faster than two thirds of a frame, vsync is taken to be
// missing and the cap engages; a swap that waits keeps it off. Pure timing
// arithmetic: the caller measures the time and does the sleeping.
#pragma once

namespace platform {

class FrameRateCap {
  public:
    static constexpr double kTargetFps = 60.0;

    // `vsyncOn` is what the driver claimed when the swap interval was set.
    explicit FrameRateCap(bool vsyncOn, double fps = kTargetFps);

    // Called once a frame has been shown, at `now` (seconds, any origin);
    // answers how long to wait before the next frame begins.
    double SecondsToWait(double now);

    bool engaged() const { return engaged_; }

  private:
    static constexpr int kFramesToJudge = 30;

    double period_;
    bool engaged_;
    bool judged_;
    int fastFrames_ = 0, judgedFrames_ = 0;
    double last_ = 0.0;
    double next_ = 0.0;  // when the next frame is due to begin
    bool started_ = false;
};

}  // namespace platform

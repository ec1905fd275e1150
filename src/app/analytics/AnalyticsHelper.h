// The three stage events the game sends: a run started, a stage won (sent when
// the next stage starts, so the stage number already points past it) and a
// stage lost.
#pragma once

namespace QuillnestAssets::Common {

class AnalyticsHelper {
  public:
    static void SendEvent_StartIngame();
    // `multiply` is the finished run's end-game multiplier, reported in tenths
    // (2.35 reports 23). A multiplier that is not a finite number reports 0.
    static void SendEvent_SuccessIngame(float multiply);
    static void SendEvent_FailIngame();
};

}  // namespace QuillnestAssets::Common

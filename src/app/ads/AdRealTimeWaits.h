// The waits of the ad code: timers and per-frame checks on real time, so slow
// motion (which stretches game time) never stretches an ad's time-out. The ad
// manager pumps them once a frame on the main thread; they live on its object,
// which survives scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace Quillnest::Ads {

class AdRealTimeWaits {
  public:
    using Id = uint64_t;  // 0 is never a wait
    // Called each pump with the real seconds since the last one; true ends it.
    using Step = std::function<bool(double realDelta)>;

    // Runs `done` once `seconds` of real time have passed.
    Id After(double seconds, std::function<void()> done);
    // Runs `step` at every pump from the next one on until it answers true.
    Id EachFrame(Step step);
    void Stop(Id id);  // unknown or ended ids are ignored
    bool IsRunning(Id id) const;
    size_t Count() const { return waits_.size(); }

    // Advances every wait to the engine's real time now.
    void Pump();
    // The same, to an explicit time (seconds since start-up).
    void PumpAt(double realNow);

  private:
    std::map<Id, Step> waits_;  // ordered by start, so waits run in the order they began
    Id next_ = 1;
    double last_ = -1;
};

}  // namespace Quillnest::Ads

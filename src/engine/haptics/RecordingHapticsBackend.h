// The vibration output of headless runs and tests: it vibrates nothing and
// remembers the requests in order, with the scaled game time each came at, so a
// test can say which pattern played, how strong a continuous vibration was and
// when it was stopped. A headless run may play for hours, so the record keeps
// only the newest requests (at least HISTORY_LIMIT); whether a continuous
// vibration runs is kept apart and never forgotten.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
  public:
    enum class Kind { Pattern, Continuous, StopContinuous, StopAll };
    struct Record {
        Kind kind = Kind::Pattern;
        HapticPattern pattern = HapticPattern::None;  // for Pattern
        float intensity = 0.f;                        // for Continuous
        float sharpness = 0.f;
        float seconds = 0.f;
        double time = 0.0;  // scaled game time of the request
    };

    static constexpr size_t HISTORY_LIMIT = 1024;

    void PlayPattern(HapticPattern pattern) override;
    void PlayContinuous(float intensity, float sharpness, float seconds) override;
    void StopContinuous() override;
    void StopAll() override;

    const std::vector<Record>& records() const { return records_; }
    // The patterns played, in order.
    std::vector<HapticPattern> patterns() const;
    size_t Count(Kind kind) const;
    // True from a continuous vibration until a stop or until its time is up.
    bool ContinuousRunning(double now) const;
    void Clear() {
        records_.clear();
        lastContinuousChange_.reset();
    }

  private:
    void Remember(const Record& r);

    std::vector<Record> records_;
    // The newest continuous start or stop, which the record may have dropped.
    std::optional<Record> lastContinuousChange_;
};

}  // namespace engine

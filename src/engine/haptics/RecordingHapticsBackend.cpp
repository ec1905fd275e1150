/*
 * Turns each request into a Record stamped with the scaled time and passes it to Remember, which
 * updates both the bounded history and the latest continuous start or stop. Queries about the past
 * read the history, while ContinuousRunning reads only that latest change.
 */
#include "engine/haptics/RecordingHapticsBackend.h"

#include "engine/Time.h"
#include "engine/detail/KeepNewest.h"

namespace engine {

void RecordingHapticsBackend::PlayPattern(HapticPattern pattern) {
    Record r;
    r.kind = Kind::Pattern;
    r.pattern = pattern;
    r.time = Time::ScaledTime();
    Remember(r);
}

void RecordingHapticsBackend::PlayContinuous(float intensity, float sharpness, float seconds) {
    Record r;
    r.kind = Kind::Continuous;
    r.intensity = intensity;
    r.sharpness = sharpness;
    r.seconds = seconds;
    r.time = Time::ScaledTime();
    Remember(r);
}

void RecordingHapticsBackend::StopContinuous() {
    Record r;
    r.kind = Kind::StopContinuous;
    r.time = Time::ScaledTime();
    Remember(r);
}

void RecordingHapticsBackend::StopAll() {
    Record r;
    r.kind = Kind::StopAll;
    r.time = Time::ScaledTime();
    Remember(r);
}

void RecordingHapticsBackend::Remember(const Record& r) {
    // Patterns are left out because they do not end a continuous vibration.
    if (r.kind != Kind::Pattern) lastContinuousChange_ = r;
    records_.push_back(r);
    // At 2048 records the oldest 1024 go, so patterns() and Count() cover only what is kept.
    detail::KeepNewest(records_, HISTORY_LIMIT);
}

std::vector<HapticPattern> RecordingHapticsBackend::patterns() const {
    std::vector<HapticPattern> out;
    for (const Record& r : records_)
        if (r.kind == Kind::Pattern) out.push_back(r.pattern);
    return out;
}

size_t RecordingHapticsBackend::Count(Kind kind) const {
    size_t n = 0;
    for (const Record& r : records_) n += r.kind == kind;
    return n;
}

bool RecordingHapticsBackend::ContinuousRunning(double now) const {
    if (!lastContinuousChange_ || lastContinuousChange_->kind != Kind::Continuous) return false;
    // `now` must be scaled time too. A start at 10 for 0.5 seconds runs at 10.25 and is over at
    // 10.5.
    return now < lastContinuousChange_->time + lastContinuousChange_->seconds;
}

}  // namespace engine

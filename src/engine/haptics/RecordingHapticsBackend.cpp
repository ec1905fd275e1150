#include "engine/haptics/RecordingHapticsBackend.h"

#include "engine/Time.h"

namespace engine {

void RecordingHapticsBackend::PlayPattern(HapticPattern pattern) {
    Record r;
    r.kind = Kind::Pattern;
    r.pattern = pattern;
    r.time = Time::ScaledTime();
    records_.push_back(r);
}

void RecordingHapticsBackend::PlayContinuous(float intensity, float sharpness, float seconds) {
    Record r;
    r.kind = Kind::Continuous;
    r.intensity = intensity;
    r.sharpness = sharpness;
    r.seconds = seconds;
    r.time = Time::ScaledTime();
    records_.push_back(r);
}

void RecordingHapticsBackend::StopContinuous() {
    Record r;
    r.kind = Kind::StopContinuous;
    r.time = Time::ScaledTime();
    records_.push_back(r);
}

void RecordingHapticsBackend::StopAll() {
    Record r;
    r.kind = Kind::StopAll;
    r.time = Time::ScaledTime();
    records_.push_back(r);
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
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->kind == Kind::StopContinuous || it->kind == Kind::StopAll) return false;
        if (it->kind == Kind::Continuous) return now < it->time + it->seconds;
    }
    return false;
}

}  // namespace engine

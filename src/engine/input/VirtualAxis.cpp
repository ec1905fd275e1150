#include "engine/input/VirtualAxis.h"

#include <algorithm>

namespace engine {

namespace {
float MoveTowards(float current, float target, float maxStep) {
    if (current < target) return std::min(current + maxStep, target);
    return std::max(current - maxStep, target);
}
}  // namespace

void VirtualAxis::Advance(int raw, float seconds) {
    raw_ = std::clamp(raw, -1, 1);
    seconds = std::max(seconds, 0.f);
    if (raw_ == 0) {
        value_ = MoveTowards(value_, 0.f, kGravity * seconds);
        return;
    }
    const float target = static_cast<float>(raw_);
    // Reversing starts from rest rather than dragging through the old direction.
    if (value_ * target < 0.f) value_ = 0.f;
    value_ = MoveTowards(value_, target, kSensitivity * seconds);
}

}  // namespace engine

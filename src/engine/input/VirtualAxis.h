// A smoothed input axis built from a negative and a positive key pair, moving
// toward its target at a fixed rate the way players expect keyboard steering to
// feel: it eases in while held, falls back to rest when released, and snaps
// through zero when the direction reverses.
#pragma once

namespace engine {

class VirtualAxis {
  public:
    // Units per second toward the held direction, and back toward rest.
    static constexpr float kSensitivity = 3.f;
    static constexpr float kGravity = 3.f;

    // `raw` is -1, 0 or 1 this frame; `seconds` is the frame's unscaled delta.
    void Advance(int raw, float seconds);
    void Reset() {
        value_ = 0.f;
        raw_ = 0;
    }

    float value() const { return value_; }
    int raw() const { return raw_; }

  private:
    float value_ = 0.f;
    int raw_ = 0;
};

}  // namespace engine

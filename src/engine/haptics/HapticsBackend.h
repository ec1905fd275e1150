// What the game asks of a vibration output: a one-shot pattern, a continuous
// vibration of some strength and sharpness for a while, and stopping. The
// engine holds one per engine (HapticsSystem); headless runs and tests keep the
// RecordingHapticsBackend, the desktop front end swaps in a controller's rumble.
#pragma once

#include "engine/haptics/HapticPattern.h"

namespace engine {

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPattern(HapticPattern pattern) = 0;
    // `intensity` and `sharpness` in [0, 1]; `seconds` finite and above 0.
    // Replaces whatever vibrates now.
    virtual void PlayContinuous(float intensity, float sharpness, float seconds) = 0;
    // Ends a continuous vibration; a one-shot pattern that followed it plays out.
    virtual void StopContinuous() = 0;
    // Ends every vibration.
    virtual void StopAll() = 0;
};

}  // namespace engine

// The game's single way to vibrate: short one-shot pulses for kills, pick-ups,
// jump pads, buttons and coin animations, and a continuous vibration with two
// preset strengths. Light and soft pulses are spaced at least `_interval`
// seconds of game time apart so a burst of pick-ups feels like one pulse.
// One-shot pulses always play; only the continuous vibration waits for the
// user's haptics option. Main thread only.
#pragma once

#include <cstdint>
#include <map>

namespace Kestrun::Common {

enum class EContinuousType : int32_t {
    Default = 0,
    CoinFX = 1,
};

// Strength and sharpness of a continuous vibration, both in [0, 1].
struct ContinuousInfo {
    float Intensity = 0.f;
    float Sharpness = 0.f;
};

class HapticUtil {
  public:
    // The shortest spacing of light and soft pulses, in seconds of game time.
    static constexpr double _interval = 0.05;

    // Plays pattern `type` (0 selection, 1 success, 2 warning, 3 failure,
    // 4 light, 5 medium, 6 heavy, 7 rigid, 8 soft impact, 9 none) once. A light
    // or soft pulse sooner than `_interval` after the last pulse is dropped;
    // every played pulse restarts the spacing. A number outside 0..9 is logged
    // and plays nothing.
    static void Haptic(int type);

    // Only with the user's haptics option on: stops a running continuous
    // vibration, then vibrates with the preset of `type` for `duration`
    // seconds. An unknown type or a duration that is not a positive number is
    // logged and plays nothing.
    static void PlayContinuous(EContinuousType type, float duration);
    // Ends the continuous vibration this class started, if one runs.
    static void StopContinuous();
    // Ends every vibration (the continuous flag is left as it is).
    static void StopAllHaptic();

    static bool IsPlayingContinuous();
    static const std::map<EContinuousType, ContinuousInfo>& ContinuousInfoSet();

  private:
    // The state belongs to one engine: a new engine (its clock starts at 0
    // again) starts from the initial state.
    static void SyncWithEngine();

    static double _lastHapticAt;  // scaled game time of the last one-shot pulse
    static bool _isPlayingContinuous;
    static uint64_t _engineSerial;
};

}  // namespace Kestrun::Common

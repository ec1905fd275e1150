/*
 * Passes one-shot pulses and continuous vibrations to the haptics backend of the current engine,
 * and does not play when there is none. The time of the last pulse and the continuous flag are
 * static and outlive an engine, so the methods that use them call SyncWithEngine first.
 */
#include "presentation/HapticUtil.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/profile/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/haptics/HapticsSystem.h"

using engine::HapticPattern;

namespace Kestrun::Common {

double HapticUtil::_lastHapticAt = 0.0;
bool HapticUtil::_isPlayingContinuous = false;
uint64_t HapticUtil::_engineSerial = 0;

namespace {

// Looked up on each call rather than kept, so a pointer into an engine that has gone is not
// reused.
engine::HapticsBackend* Output() {
    engine::HapticsSystem* system = engine::HapticsSystem::Current();
    return system ? &system->backend() : nullptr;
}

}  // namespace

const std::map<EContinuousType, ContinuousInfo>& HapticUtil::ContinuousInfoSet() {
    // A new EContinuousType value needs an entry here, or PlayContinuous logs it and refuses to
    // play.
    static const std::map<EContinuousType, ContinuousInfo> _continuousInfoSet = {
        {EContinuousType::Default, {0.4f, 0.6f}},
        {EContinuousType::CoinFX, {0.4f, 0.4f}},
    };
    return _continuousInfoSet;
}

void HapticUtil::SyncWithEngine() {
    const engine::Engine* e = engine::Engine::Current();
    const uint64_t serial = e ? e->serial() : 0;
    if (serial == _engineSerial) return;
    _engineSerial = serial;
    // The new clock starts at 0. With an old value of 120 kept, a light pulse at second 1 would
    // give 1 - 120 = -119, less than the interval, and light pulses would be dropped until the
    // clock passed 120.
    _lastHapticAt = 0.0;
    _isPlayingContinuous = false;
}

bool HapticUtil::IsPlayingContinuous() {
    SyncWithEngine();
    return _isPlayingContinuous;
}

void HapticUtil::Haptic(int type) {
    const std::optional<HapticPattern> pattern = engine::HapticPatternFromNumber(type);
    if (!pattern) {
        engine::Log::Error("[HapticUtil.Haptic] 지원하지 않는 진동 패턴입니다. type: " +
                           std::to_string(type));
        return;
    }
    engine::HapticsBackend* output = Output();
    if (!output) return;  // no engine, nothing to vibrate
    SyncWithEngine();
    const double now = engine::Time::ScaledTime();
    const bool light = *pattern == HapticPattern::SoftImpact || *pattern == HapticPattern::LightImpact;
    // Any played pulse counts for the spacing: after a heavy one at 1.00 a light one at 1.03 is
    // dropped and one at 1.06 plays. Stronger pulses skip this test.
    if (light && now - _lastHapticAt < _interval) return;
    _lastHapticAt = now;
    output->PlayPattern(*pattern);
}

void HapticUtil::PlayContinuous(EContinuousType type, float duration) {
    if (!UserData::Option::Haptic()) return;
    engine::HapticsBackend* output = Output();
    if (!output) return;
    SyncWithEngine();
    // Stopped before the type and duration are checked, so a refused request still ends the
    // vibration that was running.
    if (_isPlayingContinuous) StopContinuous();

    const auto& presets = ContinuousInfoSet();
    const auto it = presets.find(type);
    if (it == presets.end()) {
        engine::Log::Error("[HapticUtil.PlayContinuous] 지원하지 않는 연속 진동 종류입니다. type: " +
                           std::to_string(static_cast<int32_t>(type)));
        return;
    }
    // The finite test is needed for NaN, which compares false with everything and would pass the
    // second test alone.
    if (!std::isfinite(duration) || duration <= 0.f) {
        engine::Log::Error("[HapticUtil.PlayContinuous] 진동 시간이 올바르지 않습니다. duration: " +
                           std::to_string(duration));
        return;
    }
    output->PlayContinuous(it->second.Intensity, it->second.Sharpness, duration);
    // Stays set when the duration runs out; StopContinuous or a new engine clears it.
    _isPlayingContinuous = true;
}

void HapticUtil::StopContinuous() {
    SyncWithEngine();
    if (!_isPlayingContinuous) return;
    if (engine::HapticsBackend* output = Output()) output->StopContinuous();
    _isPlayingContinuous = false;
}

void HapticUtil::StopAllHaptic() {
    if (engine::HapticsBackend* output = Output()) output->StopAll();
}

}  // namespace Kestrun::Common

/*
 * Moves a time position through one clip and applies the clip's pose at that time. OnEnable adds
 * the component to the current AnimationSystem and may start playback; after that, each Advance
 * steps the time, wraps or ends it, and poses through the bindings. Without a clip nothing plays.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/Reflect.h"
#include "engine/animation/AnimationAssetText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"

ENGINE_ENUM_NAMES(engine::WrapMode, {engine::WrapMode::Default, "Default"}, {engine::WrapMode::Once, "Once"},
                  {engine::WrapMode::Loop, "Loop"});

ENGINE_REGISTER_TYPE(engine::Animation, "engine::Animation") {
    type.Field("clip", &engine::Animation::clip)
        .Field("playAutomatically", &engine::Animation::playAutomatically)
        .Field("wrapMode", &engine::Animation::wrapMode)
        .Field("speed", &engine::Animation::speed);
}

namespace engine {

Animation::Animation() {
    RegisterAnimationAssets();
}

bool Animation::Loops() const {
    if (wrapMode == WrapMode::Default) return clip && clip->loop;
    return wrapMode == WrapMode::Loop;
}

void Animation::PoseAt(float seconds) {
    if (clip && transform()) bindings_.Apply(clip, *transform(), seconds, 1.f, gameObject()->name());
}

void Animation::Play() {
    time_ = 0.f;
    playing_ = clip != nullptr;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0.f;
}

void Animation::Rewind() {
    time_ = 0.f;
    PoseAt(0.f);
}

void Animation::Advance(float seconds) {
    if (!playing_ || !clip) return;
    time_ += seconds * speed;
    const float duration = clip->Duration();
    if (Loops() && duration > 0.f) {
        // With a duration of 0.5, time 1.2 wraps to 0.2. fmod keeps the sign, so when playing
        // backwards -0.1 needs the added duration to become 0.4.
        time_ = std::fmod(time_, duration);
        if (time_ < 0.f) time_ += duration;
        PoseAt(time_);
        return;
    }
    if (time_ >= duration || time_ < 0.f) {
        // Played once: left in its final pose, ready to play again from the start.
        PoseAt(speed < 0.f ? 0.f : duration);
        // Comes after the final pose because it resets the time without posing again.
        Stop();
        return;
    }
    PoseAt(time_);
}

void Animation::OnEnable() {
    // The flag keeps repeated enabling from adding the component twice; with no system running it
    // stays false and the next enable tries again.
    if (!registered_) {
        if (AnimationSystem* system = AnimationSystem::Current()) {
            system->Add(this);
            registered_ = true;
        }
    }
    if (playAutomatically) Play();
}

}  // namespace engine

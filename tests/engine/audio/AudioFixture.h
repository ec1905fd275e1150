// An engine per test whose audio plays into the silent recorder, with clips of
// exact lengths (1000 frames a second) and sources ready to play them.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"

namespace engine_audio_test {

class AudioTest : public testing_support::EngineTest {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    engine::NullAudioBackend& output() { return *engine::AudioSystem::Current()->nullBackend(); }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
    }

    engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip,
                                const std::string& object = "Speaker") {
        auto* source = engine::GameObject::Create(object)->AddComponent<engine::AudioSource>();
        source->clip = std::move(clip);
        return source;
    }

    // Frames until the source stops playing, at most `limit`.
    int FramesUntilSilent(engine::AudioSource* source, int limit = 1000) {
        for (int frames = 0; frames < limit; ++frames) {
            if (!source->isPlaying()) return frames;
            Step();
        }
        return limit;
    }
};

}  // namespace engine_audio_test

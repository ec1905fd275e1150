// What the audio model asks of a sound output: voices started, changed, paused
// and stopped, and where the listener is. The engine keeps the playback clock
// (positions, ends, delays, loops); the back end only makes the sound, so the
// same game runs with OpenAL in the front end and with NullAudioBackend in
// headless runs and tests.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/EnumNames.h"
#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

}  // namespace engine

// Templates name roll-off modes by these names.
ENGINE_ENUM_NAMES(engine::AudioRolloffMode, {engine::AudioRolloffMode::Logarithmic, "Logarithmic"},
                  {engine::AudioRolloffMode::Linear, "Linear"}, {engine::AudioRolloffMode::Custom, "Custom"});

namespace engine {

// Everything about a voice that can change while it plays.
struct VoiceSettings {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.f;  // source volume times a one-shot's scale; 0 when muted
    float pitch = 1.f;
    bool loop = false;
    int priority = 128;  // 0 most important, 256 least
    // 3D placement: spatialBlend 0 is plain stereo, 1 fully positioned.
    float spatialBlend = 0.f;
    glm::vec3 position{0.f};
    float minDistance = 1.f;
    float maxDistance = 500.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.f;
    float spread = 0.f;

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

struct ListenerSettings {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float volume = 1.f;  // master gain over every voice

    friend bool operator==(const ListenerSettings&, const ListenerSettings&) = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `offsetSeconds` into it.
    virtual void StartVoice(VoiceId id, const VoiceSettings& settings, float offsetSeconds) = 0;
    virtual void UpdateVoice(VoiceId id, const VoiceSettings& settings) = 0;
    virtual void PauseVoice(VoiceId id, bool paused) = 0;
    // Also called for voices that reached their end, so the output can free them.
    virtual void StopVoice(VoiceId id) = 0;
    virtual void UpdateListener(const ListenerSettings& settings) = 0;
};

}  // namespace engine

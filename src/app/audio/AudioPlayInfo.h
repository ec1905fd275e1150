// What one play operation started: the source, the clip it held then, and the
// game time at which the sound ends. An empty info means nothing was started.
#pragma once

#include <memory>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Quillnest::Core::Audio {

class AudioPlayInfo {
  public:
    // Never ends by itself: a looping source.
    static constexpr float kForever = 3.4028235e38f;

    AudioPlayInfo() = default;
    // The source as it is now; `delay` seconds pass before it sounds.
    AudioPlayInfo(engine::AudioSource* source, float delay);

    bool IsEmpty() const { return !_source && !_clip; }
    // The source still holds this clip and plays it, and its end has not come.
    bool IsPlaying() const;
    // When playing: stops the source and takes the clip off it.
    void Stop();

    engine::Ref<engine::AudioSource> _source;
    std::shared_ptr<engine::AudioClip> _clip;
    float _finishAt = 0.f;
};

}  // namespace Quillnest::Core::Audio

/*
 * Snapshots a source as a sound starts on it, so that a later query or stop acts on that play and
 * not on another clip the source was given since.
 */
#include "app/audio/AudioPlayInfo.h"

#include "engine/Time.h"

namespace Quillnest::Core::Audio {

AudioPlayInfo::AudioPlayInfo(engine::AudioSource* source, float delay) : _source(source) {
    if (!source) return;
    _clip = source->clip;
    if (source->loop) {
        _finishAt = kForever;
    } else {
        const float length = _clip ? _clip->length() : 0.f;
        // Started at game time 10 with a 3 second clip and a 0.5 second delay, the play ends at
        // 13.5.
        _finishAt = static_cast<float>(engine::Time::ScaledTime()) + length + delay;
    }
}

bool AudioPlayInfo::IsPlaying() const {
    engine::AudioSource* source = _source.Get();
    if (!source || !_clip) return false;
    return source->clip == _clip && source->isPlaying() &&
           static_cast<float>(engine::Time::ScaledTime()) <= _finishAt;
}

void AudioPlayInfo::Stop() {
    if (!IsPlaying()) return;
    engine::AudioSource* source = _source.Get();
    source->Stop();
    source->clip.reset();
}

}  // namespace Quillnest::Core::Audio

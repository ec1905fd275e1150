// A component that plays clips from its object's position: one main clip
// (Play, PlayDelayed, Stop, Pause, loop) plus any number of overlapping
// one-shots. Playback runs on the engine's audio clock (unscaled frame time,
// times pitch), so slow motion does not stretch sounds; AudioSystem advances
// it once a frame and tells the sound output what to play.
//
// Fields are plain so templates can set them; each frame they are brought back
// into range (volume 0..1, pitch 0..3, spatialBlend 0..1, priority 0..256,
// dopplerLevel 0..5, spread 0..360, distances not negative) and read back so.
// Negative pitch (reversed playback) is not supported and reads 0.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    int priority = 128;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled
    bool ignoreListenerPause = false;
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.f;
    float spread = 0.f;

    // Plays `clip` from its start, replacing what the main clip was doing.
    // Needs an enabled source on an active object (else one warning).
    void Play();
    // As Play, after `seconds` of audio time; the source counts as playing
    // while it waits.
    void PlayDelayed(float seconds);
    // An extra, overlapping play of `clip` at volume * volumeScale; it does
    // not touch the main clip or `time`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
    // Stops the main clip and every one-shot; `time` goes back to 0.
    void Stop();
    // Holds everything where it is; UnPause carries on from there.
    void Pause();
    void UnPause();

    // The main clip is playing or waiting to, or a one-shot is sounding; false
    // while paused and once `clip` is replaced.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.f;
        double position = 0.0;  // seconds into the clip
        double delay = 0.0;     // seconds before it sounds
        int createdFrame = 0;
        bool oneShot = false;
        bool paused = false;
        bool started = false;  // the sound output has it
        bool outputPaused = false;
        VoiceSettings sent;
    };

    bool CanPlay(const char* operation) const;
    Voice NewVoice(const std::shared_ptr<AudioClip>& clip, bool oneShot) const;
    const Voice* MainVoice() const;
    void Retire(Voice& voice);
    void KeepFieldsInRange();
    // Moves every voice made before `frame` on by `seconds` of audio time.
    void Advance(double seconds, int frame);
    bool AdvanceVoice(Voice& voice, double seconds, bool looping);
    void SyncOutput(AudioBackend& output, bool listenerPaused);
    VoiceSettings SettingsFor(const Voice& voice) const;
    // The sound output is being replaced: stop everything on the old one and
    // start it again on the next.
    void MoveToOutput(AudioBackend& old);

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine

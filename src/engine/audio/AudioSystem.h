// The per-engine audio model: the sources and listeners that are live, the
// global listener pause and volume, and the sound output they play through
// (a NullAudioBackend until the front end installs its own). Once a frame,
// after the deferred destroys, it advances every source by the frame's
// unscaled time and tells the output what changed. Sounds started during a
// frame begin counting from the next one.
#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/audio/AudioBackend.h"
#include "engine/detail/LiveList.h"

namespace engine {

class Engine;
class AudioSource;
class AudioListener;
class NullAudioBackend;

class AudioSystem {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's audio (made on first use); null with no engine.
    static AudioSystem* Current();
    // As Current, but never makes one (for components leaving the world).
    static AudioSystem* Existing();

    // Null puts the silent output back.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The output when it is the silent recorder, else null.
    NullAudioBackend* nullBackend();

    bool listenerPaused() const { return paused_; }
    void SetListenerPaused(bool paused) { paused_ = paused; }
    float listenerVolume() const { return volume_; }
    void SetListenerVolume(float volume);

    // The frame's audio step (run by the engine; public for tools that drive
    // audio without stepping frames).
    void Tick(double unscaledSeconds, int frame);

  private:
    friend class AudioSource;
    friend class AudioListener;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Add(AudioListener* listener);
    void Remove(AudioListener* listener);
    void QueueStop(VoiceId voice) { stops_.push_back(voice); }
    void FlushStops();
    void SyncListener();

    Engine& engine_;
    int systemId_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    LiveList<AudioSource> sources_;
    LiveList<AudioListener> listeners_;
    std::vector<VoiceId> stops_;
    bool paused_ = false;
    float volume_ = 1.f;
    ListenerSettings sentListener_;
    bool listenerSent_ = false;
    bool warnedListeners_ = false;
};

}  // namespace engine

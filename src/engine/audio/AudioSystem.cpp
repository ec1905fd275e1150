/*
 * Carries the state of the live sources and the listener to the sound output once a frame. Sources
 * and listeners add and remove themselves as they are enabled and disabled; Tick then takes each
 * source through range checks, its clock, the stops and the sync, and sends the listener last.
 * Sources also retire voices between ticks, so stops collect in a queue, which must be flushed to
 * the output that holds those voices before it is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    // After the deferred destroys, so a source destroyed this frame is already
    // silent and everything Update and LateUpdate started reaches the output.
    systemId_ = engine_.AddSystem(FramePhase::Destroy,
                                  [this] { Tick(Time::UnscaledDeltaTime(), Time::FrameCount()); });
}

AudioSystem::~AudioSystem() {
    // The registered callback captures this, so it must be gone before the members are.
    engine_.RemoveSystem(systemId_);
    FlushStops();  // the sources were destroyed with their scenes; free their voices
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    FlushStops();
    sources_.ForEach([this](AudioSource& s) { s.MoveToOutput(*backend_); });
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new output knows nothing of the listener, so the next Tick sends it even if it has not
    // changed.
    listenerSent_ = false;
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::SetListenerVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Error("[AudioListener.volume] volume must be a number; keeping " + std::to_string(volume_));
        return;
    }
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSystem::Add(AudioSource* source) {
    sources_.Add(source);
}

void AudioSystem::Remove(AudioSource* source) {
    sources_.Remove(source);
}

void AudioSystem::Add(AudioListener* listener) {
    listeners_.Add(listener);
}

void AudioSystem::Remove(AudioListener* listener) {
    listeners_.Remove(listener);
}

void AudioSystem::FlushStops() {
    std::vector<VoiceId> stops;
    // Emptying the queue first means an id queued during these calls waits for the next flush
    // instead of invalidating the loop.
    stops.swap(stops_);
    for (VoiceId id : stops) backend_->StopVoice(id);
}

void AudioSystem::Tick(double unscaledSeconds, int frame) {
    FlushStops();
    // A copy of handles: a source may add, remove or destroy sources.
    for (const Ref<AudioSource>& ref : sources_.Handles()) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        source->KeepFieldsInRange();
        // Skipping Advance holds positions and PlayDelayed waits alike; SyncOutput still runs, as
        // it is what sends the pause.
        if (!paused_ || source->ignoreListenerPause) source->Advance(unscaledSeconds, frame);
        FlushStops();  // voices that ended stop before anything new starts
        source->SyncOutput(*backend_, paused_);
    }
    SyncListener();
}

void AudioSystem::SyncListener() {
    const std::vector<AudioListener*> listeners = listeners_.Items();
    if (listeners.size() > 1 && !warnedListeners_) {
        Log::Warning("[AudioListener] there are " + std::to_string(listeners.size()) +
                     " audio listeners in the scene; only the first one is heard");
        // Set for the life of this system, so the warning does not come back every frame.
        warnedListeners_ = true;
    }
    ListenerSettings settings;
    settings.volume = volume_;
    // With no listener the position and rotation stay at their defaults, and the volume is still
    // sent.
    if (!listeners.empty()) {
        const Transform* t = listeners.front()->transform();
        settings.position = t->position();
        settings.rotation = t->rotation();
    }
    if (!listenerSent_ || !(settings == sentListener_)) {
        backend_->UpdateListener(settings);
        sentListener_ = settings;
        listenerSent_ = true;
    }
}

}  // namespace engine

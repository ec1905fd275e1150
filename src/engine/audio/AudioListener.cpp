/*
 * Passes the static pause and volume calls on to the current engine's AudioSystem, and enters or
 * withdraws the component from that system's listeners. With no engine the getters answer "not
 * paused" and 1, and the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Reflect.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

bool AudioListener::pause() {
    AudioSystem* audio = AudioSystem::Current();
    return audio && audio->listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListenerPaused(paused);
}
float AudioListener::volume() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->listenerVolume() : 1.f;
}
void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListenerVolume(volume);
}

void AudioListener::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Add(this);
}
void AudioListener::OnDisable() {
    // If no audio service exists there is no list to leave.
    if (AudioSystem* audio = AudioSystem::Existing()) audio->Remove(this);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioListener, "engine::AudioListener") {}

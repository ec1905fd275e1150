/*
 * Plays effects on a ring of audio sources and music on one separate source, all added to this
 * object by Init. An effect takes the source at sfxIndex and then moves the index on, so the
 * oldest sound is the one cut off. Music calls act on the single music source, and its two fades
 * are coroutines of which one runs at a time; the opposite request is kept as a reservation and
 * started when the running fade ends. Sources are held by handles and checked before use, since
 * they can be destroyed.
 */
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "presentation/BasePopup.h"

ENGINE_REGISTER_TYPE(Kestrun::SoundManager, "Kestrun::SoundManager") {
    type.Field("mute", &Kestrun::SoundManager::mute);
}

namespace Kestrun {

namespace {

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

engine::AudioSource* AddSource(engine::GameObject* go) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

}  // namespace

void SoundManager::InitSingleton() {
    // Closing a popup clicks through the effect ring.
    BasePopup::SetClickSoundPlayer([](const std::string& clip, float volume) {
        // The manager is looked up at each click rather than captured, so a click after it is gone
        // plays nothing.
        if (SoundManager* sound = SoundManager::Shared()) sound->PlaySfx(clip, volume);
    });
}

void SoundManager::Init() {
    // Adding the sources again would leave the old ones on the object beside a second set.
    if (bgmAudioSource && !sfxAudioSource.empty()) return;  // the surviving manager keeps its sources
    engine::GameObject* go = gameObject();
    bgmAudioSource = AddSource(go);
    sfxAudioSource.clear();
    sfxAudioSource.reserve(maxSfxCount);
    for (int i = 0; i < maxSfxCount; ++i) sfxAudioSource.emplace_back(AddSource(go));
    sfxIndex = 0;
}

engine::AudioSource* SoundManager::NextSfxSource() {
    if (sfxAudioSource.empty()) Init();
    // The index is a public field, so it is brought back into range before it is used.
    if (sfxIndex < 0 || sfxIndex >= static_cast<int>(sfxAudioSource.size())) sfxIndex = 0;
    return sfxAudioSource[sfxIndex].Get();  // null only if someone destroyed a ring source
}

void SoundManager::AdvanceRing() {
    // After index 49 of 50 the ring returns to 0. The lower bound of 1 keeps an empty ring from
    // dividing by zero.
    sfxIndex = (sfxIndex + 1) % static_cast<int>(std::max<size_t>(sfxAudioSource.size(), 1));
}

engine::AudioSource* SoundManager::PlaySfx(std::shared_ptr<engine::AudioClip> _clip, float _volume,
                                           float _pitch) {
    engine::AudioSource* source = NextSfxSource();
    if (source) {
        source->Stop();
        source->clip = std::move(_clip);
        source->volume = _volume;
        // A combo pitch is always positive; anything else would silence or
        // reverse the sound, so it plays at its own pitch.
        source->pitch = std::isfinite(_pitch) && _pitch > 0.f ? _pitch : 1.f;
        source->Play();
    }
    // The index moves on even when the source was destroyed, so a lost source costs one effect per
    // round instead of blocking the ring.
    AdvanceRing();
    return source;
}

engine::AudioSource* SoundManager::PlaySfx(const std::string& _soundHref, float _volume) {
    auto clip = LoadClip(kSfxFolder + _soundHref);
    // Returning before a source is taken means a missing clip does not cut off a playing effect.
    if (!clip) return nullptr;
    return PlaySfx(std::move(clip), _volume, 1.f);
}

void SoundManager::PlayRandomSfx(const std::vector<std::string>& _soundHref) {
    PlayRandomSfx(1.f, _soundHref);
}

void SoundManager::PlayRandomSfx(float _volume, const std::vector<std::string>& _soundHref) {
    if (_soundHref.empty()) return;
    // The list size goes in as the upper bound and has to be exclusive: three names need an index
    // from 0 to 2.
    const std::string& name =
        _soundHref[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_soundHref.size())))];
    // The source is taken before the clip is loaded, so here a missing clip still stops the old
    // sound on it and moves the ring on, besides the log line.
    engine::AudioSource* source = NextSfxSource();
    if (source) {
        source->Stop();
        source->clip = LoadClip(kSfxFolder + name);
        if (!source->clip) engine::Log::Info(std::string("ERROR : There is no sound : ") + kSfxFolder + name);
        source->volume = _volume;
        source->Play();
    }
    AdvanceRing();
}

void SoundManager::PlayBgm(const std::string& _soundId) {
    auto clip = LoadClip(kBgmFolder + _soundId);
    // The missing clip is not reported while muted, as no music would play anyway. Unmuted, the
    // empty clip is still passed on and replaces the music that was playing.
    if (!clip && !mute)
        engine::Log::Info(std::string("ERROR : There is no sound : ") + kBgmFolder + _soundId);
    PlayBgm(std::move(clip));
}

void SoundManager::PlayBgm(std::shared_ptr<engine::AudioClip> _clip) {
    if (mute) return;
    // Makes the sources on first use, for callers that start music before Init has run.
    if (!bgmAudioSource) Init();
    engine::AudioSource* music = bgmAudioSource.Get();
    if (!music) return;
    music->Stop();
    music->clip = std::move(_clip);
    music->loop = true;
    music->volume = kBgmVolume;
    music->Play();
}

void SoundManager::PauseBgm() {
    if (engine::AudioSource* music = bgmAudioSource.Get()) music->Pause();
}

void SoundManager::ResumeBgm() {
    engine::AudioSource* music = bgmAudioSource.Get();
    if (!music) return;
    music->UnPause();
    if (!music->isPlaying()) music->Play();  // stopped rather than paused: from the start
}

void SoundManager::StopBgm() {
    if (engine::AudioSource* music = bgmAudioSource.Get()) music->Stop();
}

void SoundManager::SetBgmVolume(float _volumn) {
    engine::AudioSource* music = bgmAudioSource.Get();
    // The check for finite values is needed because clamp lets a NaN through unchanged.
    if (!music || !std::isfinite(_volumn)) return;
    music->volume = std::clamp(_volumn, 0.f, 1.f);
}

void SoundManager::FadeOutBgm() {
    if (mute) return;
    // Two fades at once would pull the volume both ways, so this one waits for the other to
    // finish. The reservation is a flag, not a count: asking three times still gives one fade.
    if (bgmFadingIn) {
        bgmFadeReserved = true;
    } else if (!bgmFadingOut) {
        // Raised before the routine starts, so a fade that ends on its first pass leaves the flag
        // cleared.
        bgmFadingOut = true;
        StartCoroutine(FadeOutBgm_Proc());
    }
}

void SoundManager::FadeInBgm() {
    if (mute) return;
    if (bgmFadingOut) {
        bgmFadeReserved = true;
    } else if (!bgmFadingIn) {
        bgmFadingIn = true;
        StartCoroutine(FadeInBgm_Proc());
    }
}

engine::Routine SoundManager::FadeOutBgm_Proc() {
    while (true) {
        // Fetched again on each frame, because the source can be destroyed while the routine
        // waits.
        engine::AudioSource* music = bgmAudioSource.Get();
        if (!music) {
            bgmFadingOut = bgmFadingIn = false;
            co_return;
        }
        // The volume falls by 1 per second, so music at 0.7 is silent after about 0.7 seconds.
        music->volume -= engine::Time::DeltaTime();
        if (music->volume <= 0.f) {
            music->volume = 0.f;
            // Both flags have to be down before the reserved fade is called; otherwise FadeInBgm
            // would see a fade still running and only reserve itself again.
            bgmFadingOut = bgmFadingIn = false;
            if (bgmFadeReserved) {
                bgmFadeReserved = false;
                FadeInBgm();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine SoundManager::FadeInBgm_Proc() {
    while (true) {
        engine::AudioSource* music = bgmAudioSource.Get();
        if (!music) {
            bgmFadingOut = bgmFadingIn = false;
            co_return;
        }
        music->volume += engine::Time::DeltaTime();
        // The fade in ends at full volume, not at kBgmVolume; from silence that takes about one
        // second.
        if (music->volume >= 1.f) {
            music->volume = 1.f;
            bgmFadingOut = bgmFadingIn = false;
            // The reservation is used up here too, or the two fades would
            // hand over to each other for ever.
            if (bgmFadeReserved) {
                bgmFadeReserved = false;
                FadeOutBgm();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void SoundManager::PauseAllSfx() {
    for (auto& source : sfxAudioSource)
        if (engine::AudioSource* s = source.Get()) s->Pause();
}

void SoundManager::ResumeAllSfx() {
    // Only what was paused carries on; finished effects are not played again.
    for (auto& source : sfxAudioSource)
        if (engine::AudioSource* s = source.Get()) s->UnPause();
}

}  // namespace Kestrun

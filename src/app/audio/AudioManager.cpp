/*
 * Plays music on one dedicated source and effects on a fixed pool of sources, all children of a
 * single manager object made on first use. The static calls fetch that manager, look the clip up
 * in the cache when given a path, and pass it to an internal method that sets up a source and
 * starts it. Each started sound is also added to the play list under a key, which is how it can be
 * stopped later. Music lists and the following listener run as coroutines, and each must be
 * stopped before another takes its place.
 */
#include "app/audio/AudioManager.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Settings.h"

ENGINE_REGISTER_TYPE(Quillnest::Core::Audio::AudioManager, "Quillnest::Core::Audio::AudioManager") {}

namespace Quillnest::Core::Audio {

namespace {

// The one manager belongs to one engine run; a new engine (a restart, the
// next test) starts without one.
engine::Ref<AudioManager> _instance;
// Serial of the engine that _instance belongs to; 0 stands for no engine.
uint64_t instanceEngine = 0;

// Compares the current engine's serial with the remembered one and drops the reference when they
// differ. Code here should look for the manager through this, as reading _instance directly could
// give one from an earlier run.
AudioManager* Existing() {
    engine::Engine* e = engine::Engine::Current();
    const uint64_t serial = e ? e->serial() : 0;
    if (serial != instanceEngine) {
        instanceEngine = serial;
        _instance.Reset();
    }
    return _instance.Get();
}

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* child = engine::GameObject::Create(name, parent->scene());
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

engine::AudioSource* AddSource(engine::GameObject* go) {
    auto* source = go->AddComponent<engine::AudioSource>();
    // Sources wait for an explicit Play, as they have no clip when they are made.
    source->playOnAwake = false;
    return source;
}

std::string PoolName(int index) {
    // Large enough for any 32-bit int: 4 characters of prefix, up to 11 for the number and the
    // final null. Two digits is a minimum width, so 7 gives SFX_07 and 100 gives SFX_100.
    char name[24];
    std::snprintf(name, sizeof name, "SFX_%02d", index);
    return name;
}

}  // namespace

// ---- making the manager -------------------------------------------------------

void AudioManager::Init(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount) {
    // The first call decides the sizes; later calls in the same engine run change nothing, even
    // with other numbers.
    if (Existing()) return;
    if (!engine::Engine::Current()) return;
    auto* go = engine::GameObject::Create("AudioManager");
    // Keeps the manager and its child sources through scene changes, so music can go on across
    // them.
    engine::DontDestroyOnLoad(go);
    auto* manager = go->AddComponent<AudioManager>();
    _instance = manager;
    manager->SetUp(sfxPoolingCount, autoClearCondition, autoClearTargetCount);
}

AudioManager* AudioManager::Instance() {
    // Callers that need other sizes must call Init before anything else here, since almost every
    // static call comes through this and would create the manager with these defaults. With no
    // engine running the result is null, which is why callers check it.
    if (!Existing()) Init(64, 64, 32);
    return _instance.Get();
}

void AudioManager::SetUp(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount) {
    engine::GameObject* root = gameObject();
    _listener = Child(root, "Listener")->AddComponent<engine::AudioListener>();

    engine::AudioSource* music = AddSource(Child(root, "BGM"));
    music->spatialBlend = 0.f;
    music->priority = kMusicPriority;
    _bgm = music;

    engine::GameObject* pool = Child(root, "SFXPool");
    _sfxPool.clear();
    // With a count of zero or less the pool stays empty, and each effect request then ends without
    // a sound.
    for (int i = 0; i < sfxPoolingCount; ++i) _sfxPool.emplace_back(AddSource(Child(pool, PoolName(i))));

    _cachedAudio = std::make_unique<Audio::CacheAudio>(autoClearCondition, autoClearTargetCount);
    _playList = AudioPlayList();
    // One before the first slot, so the first search starts at index 0.
    _lastPlayedIndex = -1;

    // Applied last, because SetMute works on the sources made above. Only a saved 1 mutes; a
    // missing setting leaves the sound on.
    if (engine::Settings::GetInt(kMuteBgmKey, 0) == 1) SetMute(true, true);
    if (engine::Settings::GetInt(kMuteSfxKey, 0) == 1) SetMute(false, true);
}

void AudioManager::OnDestroy() {
    // Clears the reference only while it still points here, so destroying a different manager does
    // not disconnect the current one.
    if (_instance.Get() == this) _instance.Reset();
}

// ---- mutes --------------------------------------------------------------------

bool AudioManager::IsMuteBGM() {
    // Reads the saved choice and not the source, so it answers without creating a manager.
    return engine::Settings::GetInt(kMuteBgmKey, 0) == 1;
}
bool AudioManager::IsMuteSFX() {
    return engine::Settings::GetInt(kMuteSfxKey, 0) == 1;
}

void AudioManager::SetIsMuteBGM(bool mute) {
    // Saved before the manager is fetched, so the choice is kept even without an engine, and a
    // manager created by the next step already starts with it.
    engine::Settings::SetInt(kMuteBgmKey, mute ? 1 : 0);
    engine::Settings::Save();
    if (AudioManager* m = Instance()) m->SetMute(true, mute);
}

void AudioManager::SetIsMuteSFX(bool mute) {
    engine::Settings::SetInt(kMuteSfxKey, mute ? 1 : 0);
    engine::Settings::Save();
    if (AudioManager* m = Instance()) m->SetMute(false, mute);
}

// Changes the live sources only and saves nothing. Muted sources go on playing silently, so muted
// effects still occupy pool slots and the music keeps its place.
void AudioManager::SetMute(bool isBGM, bool mute) {
    if (isBGM) {
        if (engine::AudioSource* music = _bgm.Get()) music->mute = mute;
        return;
    }
    for (auto& ref : _sfxPool)
        if (engine::AudioSource* source = ref.Get()) source->mute = mute;
}

bool AudioManager::IsPlayingBGM() {
    AudioManager* m = Instance();
    engine::AudioSource* music = m ? m->_bgm.Get() : nullptr;
    return music && music->isPlaying();
}

// ---- sources and the cache ----------------------------------------------------------

engine::AudioSource* AudioManager::GetSource(bool isBGM) {
    // Music has one source, returned even while it plays; OnPlayBGM_Internal decides whether to
    // interrupt it.
    if (isBGM) return _bgm.Get();
    const int count = static_cast<int>(_sfxPool.size());
    // The search starts after the slot used last and goes round once. With 4 sources and last
    // index 2 it tries 3, 0, 1, 2. An empty pool skips the loop, so the remainder by zero is not
    // evaluated.
    int index = _lastPlayedIndex + 1;
    if (index < 0 || index >= count) index = 0;
    for (int tried = 0; tried < count; ++tried, index = (index + 1) % count) {
        engine::AudioSource* source = _sfxPool[index].Get();
        // A reference whose source is gone is passed over like a busy one.
        if (source && !source->isPlaying()) {
            _lastPlayedIndex = index;
            return source;
        }
    }
    // Playing effects are not cut off to make room; the new one is dropped.
    engine::Log::Warning("[AudioManager - GetSource] Need more SFX's Source !");
    return nullptr;
}

bool AudioManager::CacheAudio(const std::string& resourcePath, bool preloadData) {
    AudioManager* m = Instance();
    return m && m->_cachedAudio->Cache(resourcePath, preloadData);
}

void AudioManager::ClearAudio_All() {
    AudioManager* m = Instance();
    if (!m) return;
    // Tracked sounds are stopped before the cache gives up its clips.
    StopAudio_All();
    m->_cachedAudio->ClearAudio_All();
}

void AudioManager::ClearAudio_BasedOnPriority(int targetRemaingCount) {
    if (AudioManager* m = Instance()) m->_cachedAudio->ClearAudio_BasedOnPriority(targetRemaingCount);
}

// ---- music --------------------------------------------------------------------

bool AudioManager::OnPlayBGM_Internal(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                      float pitch, bool loop, float delay, bool force) {
    engine::AudioSource* music = GetSource(true);
    if (!clip || !music) return false;
    // Set before the check for the same clip, so asking again for the music already playing still
    // changes its volume, pitch and loop without a restart.
    music->volume = volume;
    music->pitch = pitch;
    music->loop = loop;
    if (music->isPlaying()) {
        // Without force, only a different clip interrupts the music.
        if (music->clip != clip || force) {
            music->Stop();
        } else {
            return false;  // already playing this clip: it carries on
        }
    }
    music->clip = clip;
    if (delay > 0.f) {
        music->PlayDelayed(delay);
    } else {
        music->Play();
    }
    return true;
}

AudioPlayInfo AudioManager::PlayBGM_Internal(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* record,
                                             float volume, float pitch, bool loop, float delay, bool force) {
    // A running list gives way; the music source itself is stopped only when
    // another clip (or a forced restart) takes it, so the same clip asked for
    // again keeps playing.
    StopBGMList_Internal();
    // No clip means silence: a path that yields no record ends the current music too, and does not
    // leave the old track running.
    if (!clip) {
        if (engine::AudioSource* music = _bgm.Get()) music->Stop();
        return {};
    }
    // An empty result also covers the case where the same clip simply carries on, so callers
    // should not take it as proof of silence.
    if (!OnPlayBGM_Internal(clip, volume, pitch, loop, delay, force)) return {};
    engine::AudioSource* music = _bgm.Get();
    if (record) record->Chain(music);
    AudioPlayInfo info(music, delay);
    _playList.Add(kOwnKey, info);
    return info;
}

AudioPlayInfo AudioManager::PlayBGM(const std::string& resourcePath, float volume, float pitch, bool loop,
                                    float delay, bool force) {
    AudioManager* m = Instance();
    if (!m) return {};
    // The shared pointer keeps the record alive during the call below, which receives it as a raw
    // pointer.
    std::shared_ptr<ClipInfo> record = m->_cachedAudio->GetClipInfo(resourcePath, false);
    return m->PlayBGM_Internal(record ? record->Clip() : nullptr, record.get(), volume, pitch, loop, delay,
                               force);
}

AudioPlayInfo AudioManager::PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                                    bool loop, float delay, bool force) {
    AudioManager* m = Instance();
    if (!m) return {};
    return m->PlayBGM_Internal(clip, nullptr, volume, pitch, loop, delay, force);
}

AudioPlayInfo AudioManager::PlayBGMList(const std::vector<std::string>& resourcePaths, float volume,
                                        float pitch, bool loop) {
    AudioManager* m = Instance();
    if (!m) return {};
    // The old list has to end first, or two routines would take turns starting clips on the one
    // music source.
    m->StopCoroutine(m->_bgmListRoutine);
    m->_bgmListRoutine = m->StartCoroutine(m->CoroutineBGMList(resourcePaths, volume, pitch, loop));
    // Refers to the music source itself, so it is returned whether or not a clip of the list
    // starts.
    AudioPlayInfo info(m->_bgm.Get(), 0.f);
    m->_playList.Add(kOwnKey, info);
    return info;
}

// The paths are taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine AudioManager::CoroutineBGMList(std::vector<std::string> resourcePaths, float volume,
                                               float pitch, bool loop) {
    std::vector<std::shared_ptr<ClipInfo>> records;
    for (const std::string& path : resourcePaths) {
        // Empty paths and paths without a record are dropped here, so the count below covers
        // usable records only.
        if (path.empty()) continue;
        if (auto record = _cachedAudio->GetClipInfo(path, false)) records.push_back(std::move(record));
    }
    // Ends before touching the source, so music that was already playing continues.
    if (records.empty()) co_return;
    const size_t count = records.size();
    size_t index = 0;
    size_t misses = 0;
    while (true) {
        ClipInfo& record = *records[index];
        // The clip itself must not loop, or the wait below would not end; looping is done by the
        // index. Force lets the same clip follow itself and takes over from music already playing.
        const bool started = OnPlayBGM_Internal(record.Clip(), volume, pitch, false, 0.f, true);
        ++index;
        // Wraps before the wait, so index already names the next clip. With three clips of which
        // none starts, misses runs 1, 2, then is reset and runs 1, 2, 3, ending the routine at the
        // fifth try.
        if (loop && index >= count) {
            index = 0;
            misses = 0;  // a new round: every clip gets its chance again
        }
        if (started) {
            record.Chain(_bgm.Get());
            // Ends when the music stops for whatever reason, or when its source is gone. In the
            // second case no further clip can start, and the misses end the routine.
            co_await engine::WaitWhile([this] {
                engine::AudioSource* music = _bgm.Get();
                return music && music->isPlaying();
            });
            co_await engine::NextFrame{};
        } else if (++misses >= count) {
            co_return;  // not one clip would start
        }
        // A looping list has had its index set back to 0 by now, so it does not leave here.
        if (index >= count) co_return;  // the end of a list that does not loop
    }
}

// Ends the routine but leaves the source playing, which lets PlayBGM_Internal decide whether the
// current clip may stay.
void AudioManager::StopBGMList_Internal() {
    StopCoroutine(_bgmListRoutine);
    _bgmListRoutine = {};
}

void AudioManager::StopBGMList() {
    AudioManager* m = Instance();
    if (!m) return;
    // Both steps are needed: stopping the source alone would end the routine's wait and bring on
    // the next clip.
    m->StopBGMList_Internal();
    if (engine::AudioSource* music = m->_bgm.Get()) music->Stop();
}

// ---- effects ------------------------------------------------------------------

AudioPlayInfo AudioManager::PlaySFX_Internal(const AudioKey& key,
                                             const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* record,
                                             float volume, float pitch, bool loop, float delay,
                                             const PlayOption3D& option3D) {
    if (!clip) return {};
    engine::AudioSource* source = GetSource(false);
    if (!source) return {};
    // Pooled sources keep the values of their last sound, so each of these is set again for every
    // play.
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    const PlayOption3D option =
        option3D == PlayOption3D::Empty ? PlayOption3D::GenerateDefaultOption() : option3D;
    // Applied even when the caller gave no option, so that a default replaces what an earlier
    // sound left on the source.
    option.ApplyOption(source);
    if (delay > 0.f) {
        source->PlayDelayed(delay);
    } else {
        source->Play();
    }
    if (record) record->Chain(source);
    AudioPlayInfo info(source, delay);
    // Filed under the caller's key, so StopAudio_TargetKey can stop a group of effects together.
    _playList.Add(key, info);
    return info;
}

AudioPlayInfo AudioManager::PlaySFX(const std::string& resourcePath, float volume, float pitch, bool loop,
                                    float delay, const PlayOption3D& option3D) {
    // Effects without a key share kOwnKey with the music, so stopping that key reaches both.
    return PlaySFX(AudioKey(kOwnKey), resourcePath, volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const AudioKey& key, const std::string& resourcePath, float volume,
                                    float pitch, bool loop, float delay, const PlayOption3D& option3D) {
    AudioManager* m = Instance();
    if (!m) return {};
    std::shared_ptr<ClipInfo> record = m->_cachedAudio->GetClipInfo(resourcePath, false);
    // A missing record ends the request before a source is looked for, and unlike music it stops
    // nothing.
    if (!record) return {};
    return m->PlaySFX_Internal(key, record->Clip(), record.get(), volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                                    bool loop, float delay, const PlayOption3D& option3D) {
    return PlaySFX(AudioKey(kOwnKey), clip, volume, pitch, loop, delay, option3D);
}

AudioPlayInfo AudioManager::PlaySFX(const AudioKey& key, const std::shared_ptr<engine::AudioClip>& clip,
                                    float volume, float pitch, bool loop, float delay,
                                    const PlayOption3D& option3D) {
    AudioManager* m = Instance();
    if (!m) return {};
    return m->PlaySFX_Internal(key, clip, nullptr, volume, pitch, loop, delay, option3D);
}

// ---- stopping -----------------------------------------------------------------

void AudioManager::StopAudio_All() {
    if (AudioManager* m = Instance()) m->_playList.StopAll();
}

void AudioManager::StopAudio_TargetKey(const AudioKey& key) {
    if (AudioManager* m = Instance()) m->_playList.StopKey(key);
}

// Works on the handle alone, so it neither needs nor creates a manager.
void AudioManager::StopAudio_PlayInfo(AudioPlayInfo info) {
    info.Stop();
}

// ---- the listener ---------------------------------------------------------------

void AudioManager::SetListener_Position(const glm::vec3& worldPosition) {
    AudioManager* m = Instance();
    if (!m) return;
    // While a follow routine is running, its next step overwrites this position.
    if (engine::AudioListener* listener = m->_listener.Get())
        listener->transform()->SetPosition(worldPosition);
}

void AudioManager::SetListener_AutoPositioning(engine::Transform* target) {
    AudioManager* m = Instance();
    if (!m) return;
    // One follower at a time, or two routines would move the listener by turns. Passing null
    // therefore ends the following: the old routine stops, the new one logs a warning and returns,
    // and the listener stays where it was.
    m->StopCoroutine(m->_listenerRoutine);
    m->_listenerRoutine =
        m->StartCoroutine(m->CoroutineListener_AutoPositioning(engine::Ref<engine::Transform>(target)));
}

engine::Routine AudioManager::CoroutineListener_AutoPositioning(engine::Ref<engine::Transform> target) {
    if (!_listener) {
        engine::Log::Warning("[AudioManager - CoroutineListener_AutoPositioning] Listener is null !");
        co_return;
    }
    if (!target) {
        engine::Log::Warning("[AudioManager - CoroutineListener_AutoPositioning] Target is null !");
        co_return;
    }
    // Both references are tested again after each frame, since the target or the listener may be
    // destroyed while the routine waits.
    while (target && _listener) {
        _listener->transform()->SetPosition(target->position());
        co_await engine::NextFrame{};
    }
}

}  // namespace Quillnest::Core::Audio

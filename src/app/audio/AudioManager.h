// The framework's process-wide audio player: one music source, a pool of
// effect sources used round-robin, a clip cache by resource path, a register
// of what plays under caller-chosen keys, optional 3D placement of effects and
// a listener that can follow a target. The mute switches are kept in the
// engine's settings ("IsMuteBGM", "IsMuteSFX"). Everything is reached through
// the static calls, which make the manager with Init(64, 64, 32) on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/audio/AudioPlayInfo.h"
#include "app/audio/AudioPlayList.h"
#include "app/audio/CacheAudio.h"
#include "app/audio/PlayOption3D.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace Quillnest::Core::Audio {

class AudioManager : public engine::Component {
  public:
    static constexpr const char* kMuteBgmKey = "IsMuteBGM";
    static constexpr const char* kMuteSfxKey = "IsMuteSFX";
    // The key of sounds started without one.
    static constexpr const char* kOwnKey = "Quillnest::Core::Audio::AudioManager";
    static constexpr int kMusicPriority = 200;

    // Makes the one manager (nothing when it exists): the "AudioManager"
    // object, kept across scene loads, with "Listener", "BGM" and "SFXPool"
    // (sources "SFX_00", "SFX_01", ...), then applies the saved mutes.
    static void Init(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount);
    static AudioManager* Instance();

    static bool IsMuteBGM();
    static void SetIsMuteBGM(bool mute);  // saved, and applied at once
    static bool IsMuteSFX();
    static void SetIsMuteSFX(bool mute);
    static bool IsPlayingBGM();

    static bool CacheAudio(const std::string& resourcePath, bool preloadData = false);
    static void ClearAudio_All();
    static void ClearAudio_BasedOnPriority(int targetRemaingCount);

    // Replaying the clip already playing without `force` leaves it playing and
    // returns an empty info.
    static AudioPlayInfo PlayBGM(const std::string& resourcePath, float volume = 1.f, float pitch = 1.f,
                                 bool loop = true, float delay = 0.f, bool force = false);
    static AudioPlayInfo PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1.f,
                                 float pitch = 1.f, bool loop = true, float delay = 0.f, bool force = false);
    // Plays the clips one after another (round again with `loop`).
    static AudioPlayInfo PlayBGMList(const std::vector<std::string>& resourcePaths, float volume = 1.f,
                                     float pitch = 1.f, bool loop = true);
    static void StopBGMList();

    static AudioPlayInfo PlaySFX(const std::string& resourcePath, float volume = 1.f, float pitch = 1.f,
                                 bool loop = false, float delay = 0.f,
                                 const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const AudioKey& key, const std::string& resourcePath, float volume = 1.f,
                                 float pitch = 1.f, bool loop = false, float delay = 0.f,
                                 const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1.f,
                                 float pitch = 1.f, bool loop = false, float delay = 0.f,
                                 const PlayOption3D& option3D = PlayOption3D::Empty);
    static AudioPlayInfo PlaySFX(const AudioKey& key, const std::shared_ptr<engine::AudioClip>& clip,
                                 float volume = 1.f, float pitch = 1.f, bool loop = false, float delay = 0.f,
                                 const PlayOption3D& option3D = PlayOption3D::Empty);

    static void StopAudio_All();
    static void StopAudio_TargetKey(const AudioKey& key);
    static void StopAudio_PlayInfo(AudioPlayInfo info);

    static void SetListener_Position(const glm::vec3& worldPosition);
    // The listener follows the target every frame until either is gone.
    static void SetListener_AutoPositioning(engine::Transform* target);

    // The parts, for tests and tools.
    engine::AudioSource* bgmSource() const { return _bgm.Get(); }
    const std::vector<engine::Ref<engine::AudioSource>>& sfxPool() const { return _sfxPool; }
    engine::AudioListener* listener() const { return _listener.Get(); }
    Audio::CacheAudio& cache() { return *_cachedAudio; }
    const AudioPlayList& playList() const { return _playList; }
    int lastPlayedIndex() const { return _lastPlayedIndex; }

  protected:
    void OnDestroy() override;

  private:
    void SetUp(int sfxPoolingCount, int autoClearCondition, int autoClearTargetCount);
    void SetMute(bool isBGM, bool mute);
    // The music source for true; for false the next free effect source, or
    // null with a warning when every one is busy.
    engine::AudioSource* GetSource(bool isBGM);
    bool OnPlayBGM_Internal(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                            bool loop, float delay, bool force);
    AudioPlayInfo PlayBGM_Internal(const std::shared_ptr<engine::AudioClip>& clip, ClipInfo* record,
                                   float volume, float pitch, bool loop, float delay, bool force);
    AudioPlayInfo PlaySFX_Internal(const AudioKey& key, const std::shared_ptr<engine::AudioClip>& clip,
                                   ClipInfo* record, float volume, float pitch, bool loop, float delay,
                                   const PlayOption3D& option3D);
    void StopBGMList_Internal();
    engine::Routine CoroutineBGMList(std::vector<std::string> resourcePaths, float volume, float pitch,
                                     bool loop);
    engine::Routine CoroutineListener_AutoPositioning(engine::Ref<engine::Transform> target);

    engine::Ref<engine::AudioListener> _listener;
    engine::Ref<engine::AudioSource> _bgm;
    std::vector<engine::Ref<engine::AudioSource>> _sfxPool;
    std::unique_ptr<Audio::CacheAudio> _cachedAudio;
    AudioPlayList _playList;
    engine::RoutineHandle _bgmListRoutine;
    engine::RoutineHandle _listenerRoutine;
    int _lastPlayedIndex = -1;
};

}  // namespace Quillnest::Core::Audio

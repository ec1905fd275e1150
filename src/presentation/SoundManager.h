// The game's short sound effects and its own music source. Effects overlap
// freely on a fixed ring of 50 sources: each new effect takes the next source,
// cutting off whatever it still played, so playing costs no allocation and at
// most 50 sound at once. The music source loops and fades in and out one step
// a frame. A scene singleton reached as SoundManager::Shared().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "kit/MonoSingleton.h"

namespace Kestrun {

class SoundManager : public MonoSingleton<SoundManager> {
  public:
    static constexpr int maxSfxCount = 50;
    static constexpr float kBgmVolume = 0.7f;
    static constexpr const char* kSfxFolder = "Sounds/SFX/";
    static constexpr const char* kBgmFolder = "Sounds/BGM/";

    // Music operations do nothing while set; effects still play.
    bool mute = false;
    bool bgmFadingOut = false;
    bool bgmFadingIn = false;
    // The opposite fade was asked for while one ran; it follows that one.
    bool bgmFadeReserved = false;

    engine::Ref<engine::AudioSource> bgmAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> sfxAudioSource;
    int sfxIndex = 0;

    // Adds the music source and the 50 effect sources to this object, once:
    // a manager that has its sources keeps them.
    void Init();

    // Plays on the next source of the ring and returns it. A pitch of 0 or
    // less, or not a number, plays at 1; a missing clip plays silence.
    engine::AudioSource* PlaySfx(std::shared_ptr<engine::AudioClip> _clip, float _volume, float _pitch);
    // The clip at "Sounds/SFX/" + name at pitch 1; none (and the ring stays
    // where it is) when there is no such clip.
    engine::AudioSource* PlaySfx(const std::string& _soundHref, float _volume);
    // One of the names, picked at random; nothing for an empty list.
    void PlayRandomSfx(const std::vector<std::string>& _soundHref);
    void PlayRandomSfx(float _volume, const std::vector<std::string>& _soundHref);

    void PlayBgm(const std::string& _soundId);
    void PlayBgm(std::shared_ptr<engine::AudioClip> _clip);
    void PauseBgm();
    void ResumeBgm();
    void StopBgm();
    void FadeOutBgm();
    void FadeInBgm();
    void SetBgmVolume(float _volumn);

    void PauseAllSfx();
    void ResumeAllSfx();

  protected:
    void InitSingleton() override;

  private:
    // The ring's next source (making the ring first if Init was never called).
    engine::AudioSource* NextSfxSource();
    void AdvanceRing();
    engine::Routine FadeOutBgm_Proc();
    engine::Routine FadeInBgm_Proc();
};

}  // namespace Kestrun

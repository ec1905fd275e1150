// The game's sound manager on the silent recording output: the ring of 50
// effect sources, combo pitches, effects by name, music and its fades.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "presentation/BasePopup.h"
#include "presentation/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Kestrun::SoundManager;

// Drives the sound manager and reads back two things: its own sources and flags, and the records
// of the silent output. A sound asked for reaches those records when a frame runs, so tests call
// Step() between playing and looking. Effects take the sources of the ring in turn through
// sfxIndex, while music has a source of its own. Fades move the volume by the frame time, so
// expected volumes are counted in multiples of kFrame.
constexpr float kFrame = 1.f / 60.f;

// Gives each test an initialised manager. Clips come either as objects from Clip() or by resource
// path through AddClip().
class SoundManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        sound = SoundManager::Shared();
        ASSERT_NE(sound, nullptr);
        sound->Init();
    }
    void TearDown() override {
        // Resources keep these entries beyond the test, and a leftover could make a clip that
        // should be missing turn up later.
        for (const std::string& path : memoryClips_) engine::Resources::RemoveMemoryText(path);
        Kestrun::BasePopup::SetClickSoundPlayer(nullptr);
        EngineTest::TearDown();
    }

    // Needs the silent output to be the one in use, since the pointer is dereferenced unchecked.
    engine::NullAudioBackend& output() { return *engine::AudioSystem::Current()->nullBackend(); }

    static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 1.f) {
        // At 1000 samples per second the length converts directly: 0.2 s is 200 samples.
        return AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
    }
    // A clip the resources find at `path` (a generated tone, no file).
    void AddClip(const std::string& path, float seconds = 0.5f) {
        engine::Resources::AddMemoryText(path,
                                         R"({"seconds": )" + std::to_string(seconds) + R"(, "stub": true})");
        // Remembered so that TearDown can remove it again.
        memoryClips_.push_back(path);
    }
    // Searches from the newest record back, so a clip played several times gives its latest play.
    // The result points into the output's own list, so fetch it again after further plays.
    const engine::NullAudioBackend::PlayRecord* LastPlayed(const std::string& clip) const {
        const auto& played = engine::AudioSystem::Current()->nullBackend()->played();
        for (auto it = played.rbegin(); it != played.rend(); ++it)
            if (it->clip == clip) return &*it;
        return nullptr;
    }
    // Reads the volume set on the source, which the output picks up separately as its gain.
    float MusicVolume() const { return sound->bgmAudioSource->volume; }

    SoundManager* sound = nullptr;

  private:
    std::vector<std::string> memoryClips_;
};

TEST_F(SoundManagerTest, InitMakesOneMusicSourceAndFiftyEffectSourcesOnlyOnce) {
    engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) {});
    for (int start = 0; start < 3; ++start) {
        engine::SceneManager::LoadSceneNow("GameScene");
        SoundManager::Shared()->Init();  // as every game scene start does
    }
    ASSERT_EQ(SoundManager::Shared(), sound) << "the manager survives scene loads";
    // One music source plus 50 for effects. If Init added a fresh set on every start, the number
    // would grow with each pass of the loop.
    EXPECT_EQ(sound->gameObject()->GetComponents<AudioSource>().size(), 51u);
    EXPECT_EQ(sound->sfxAudioSource.size(), 50u);
    ASSERT_TRUE(sound->bgmAudioSource);
    // Were the music source part of the ring, an effect would sooner or later cut the music off.
    for (const auto& source : sound->sfxAudioSource) EXPECT_NE(source.Get(), sound->bgmAudioSource.Get());
}

// The hit sounds of a kill combo: both hit clips at 1 + 0.08 x the combo step.
struct ComboStep {
    int step;
    // Written out as a literal to check the formula independently: step 4 gives 1 + 0.32 = 1.32.
    float pitch;
};

class SoundManagerComboTest : public SoundManagerTest, public testing::WithParamInterface<ComboStep> {};

TEST_P(SoundManagerComboTest, HitSoundsOfAComboStepPlayAtTheStepsPitch) {
    auto hit = Clip("sfx_hit", 0.2f);
    auto hit2 = Clip("sfx_hit2", 0.1f);
    // The highest step gives 2.12, so this also shows that pitches above 2 are passed on
    // unclamped.
    const float pitch = 1.f + 0.08f * static_cast<float>(GetParam().step);
    sound->PlaySfx(hit2, 0.2f, pitch);
    sound->PlaySfx(hit, 0.4f, pitch);
    // Lets the output take up both sounds; before a frame has run there is nothing recorded.
    Step();
    const auto* h = LastPlayed("sfx_hit");
    const auto* h2 = LastPlayed("sfx_hit2");
    ASSERT_TRUE(h && h2);
    EXPECT_NEAR(h->pitch, GetParam().pitch, 1e-5);
    EXPECT_NEAR(h2->pitch, GetParam().pitch, 1e-5);
    EXPECT_FLOAT_EQ(h->volume, 0.4f);
    EXPECT_FLOAT_EQ(h2->volume, 0.2f);
    EXPECT_EQ(sound->sfxIndex, 2) << "two sources of the ring, one each";
}

INSTANTIATE_TEST_SUITE_P(KillCombo, SoundManagerComboTest,
                         testing::Values(ComboStep{0, 1.f}, ComboStep{1, 1.08f}, ComboStep{4, 1.32f},
                                         ComboStep{10, 1.8f}, ComboStep{14, 2.12f}),
                         [](const testing::TestParamInfo<ComboStep>& info) {
                             return "Step" + std::to_string(info.param.step);
                         });

TEST_F(SoundManagerTest, AComboOfKillsRisesStepByStepAndEveryHitSounds) {
    auto hit = Clip("sfx_hit", 0.05f);
    std::vector<float> heard;
    for (int step = 0; step < 6; ++step) {
        sound->PlaySfx(hit, 0.4f, 1.f + 0.08f * static_cast<float>(step));
        // Three frames are 0.05 s, the length of the clip, so the hits follow one another.
        Step(3);
    }
    for (const auto& r : output().played()) heard.push_back(r.pitch);
    ASSERT_EQ(heard.size(), 6u);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_NEAR(heard[i] - heard[i - 1], 0.08f, 1e-5);
}

TEST_F(SoundManagerTest, TheFiftyFirstEffectCutsOffTheFirstOnSourceZero) {
    std::vector<AudioSource*> used;
    // No frame runs inside the loop, so all 51 requests fall into the same one. Requests 0 to 49
    // fill the ring and request 50 wraps round to source 0, leaving the index at 1.
    for (int i = 0; i <= 50; ++i) {
        std::string name = "c";
        name += std::to_string(i);  // (g++ 12 warns falsely about "c" + std::to_string)
        used.push_back(sound->PlaySfx(Clip(name), 1.f, 1.f));
    }
    EXPECT_EQ(used[50], used[0]);
    EXPECT_EQ(used[50], sound->sfxAudioSource[0].Get());
    EXPECT_EQ(sound->sfxIndex, 1);
    Step();
    EXPECT_EQ(output().CountPlayed("c0"), 0u) << "cut off before it was heard";
    EXPECT_EQ(output().CountPlayed("c50"), 1u);
    // 51 requests less the one that was cut off.
    EXPECT_EQ(output().active().size(), 50u);
}

TEST_F(SoundManagerTest, EffectsByNameLoadFromTheSfxFolderAtPitchOne) {
    AddClip("Sounds/SFX/UI_Click_Negative2");
    AudioSource* used = sound->PlaySfx("UI_Click_Negative2", 1.f);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->clip->name(), "UI_Click_Negative2");
    EXPECT_EQ(used->pitch, 1.f);
    EXPECT_EQ(sound->sfxIndex, 1);

    // The name lookup fails before a source is taken, unlike PlayRandomSfx, which moves the ring
    // on for a missing clip.
    EXPECT_EQ(sound->PlaySfx("nothing_here", 1.f), nullptr);
    EXPECT_EQ(sound->sfxIndex, 1) << "a missing clip does not use up a source";
    Step();
    EXPECT_EQ(output().played().size(), 1u);
}

TEST_F(SoundManagerTest, ClosingAPopupClicksThroughTheRing) {
    AddClip("Sounds/SFX/UI_Click_Negative2");
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<Kestrun::BasePopup>();
    // The test installs no click player of its own and relies on the one in place after SetUp.
    popup->Pop();
    popup->Close();
    Step();
    const auto* click = LastPlayed("UI_Click_Negative2");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->volume, 1.f);
}

// Ruling: a pitch that is not a positive number plays the clip at its own pitch.
class SoundManagerBadPitchTest : public SoundManagerTest, public testing::WithParamInterface<float> {};

TEST_P(SoundManagerBadPitchTest, PlaysAtPitchOne) {
    AudioSource* used = sound->PlaySfx(Clip("sfx_hit"), 0.4f, GetParam());
    // The source itself must hold 1, and the record below shows that the output received the same
    // value.
    EXPECT_EQ(used->pitch, 1.f);
    Step();
    ASSERT_NE(LastPlayed("sfx_hit"), nullptr);
    EXPECT_EQ(LastPlayed("sfx_hit")->pitch, 1.f);
}

INSTANTIATE_TEST_SUITE_P(NotAPositiveNumber, SoundManagerBadPitchTest,
                         testing::Values(0.f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()),
                         [](const testing::TestParamInfo<float>& info) {
                             const float p = info.param;
                             // NaN fails every comparison and would end up as "Negative" below, as
                             // would minus infinity, giving duplicate test names. Both are
                             // therefore sorted out first.
                             if (std::isnan(p)) return std::string("NaN");
                             if (std::isinf(p)) return std::string(p > 0 ? "PlusInfinity" : "MinusInfinity");
                             return std::string(p == 0.f ? "Zero" : "Negative");
                         });

TEST_F(SoundManagerTest, RandomEffectFromAnEmptyListDoesNothing) {
    sound->PlayRandomSfx({});
    // The overload with a volume takes it before the list; both must return without a sound, a log
    // entry or a step of the ring.
    sound->PlayRandomSfx(0.5f, {});
    Step();
    EXPECT_EQ(sound->sfxIndex, 0);
    EXPECT_TRUE(output().played().empty());
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SoundManagerTest, RandomEffectPicksEachNameAndLogsAMissingOne) {
    AddClip("Sounds/SFX/step_a", 0.05f);
    AddClip("Sounds/SFX/step_b", 0.05f);
    // A fixed seed makes the picks repeatable, and asking for more than 5 of 40 leaves wide room
    // for an uneven split.
    engine::Random::InitState(7);
    for (int i = 0; i < 40; ++i) {
        sound->PlayRandomSfx(0.3f, {"step_a", "step_b"});
        // A frame per pick gets every one recorded, and 40 picks stay below the 50 sources, so
        // none is cut off.
        Step();
    }
    EXPECT_GT(output().CountPlayed("step_a"), 5u);
    EXPECT_GT(output().CountPlayed("step_b"), 5u);
    EXPECT_EQ(output().CountPlayed("step_a") + output().CountPlayed("step_b"), 40u);
    EXPECT_FLOAT_EQ(output().played().back().volume, 0.3f);

    const int before = sound->sfxIndex;
    sound->PlayRandomSfx({"no_such_step"});
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "ERROR : There is no sound : Sounds/SFX/no_such_step"));
    // The modulo covers the wrap from source 49 back to 0.
    EXPECT_EQ(sound->sfxIndex, (before + 1) % 50) << "the ring moves on even so";
}

TEST_F(SoundManagerTest, MusicLoopsAtSevenTenthsAndMuteSilencesOnlyMusic) {
    AddClip("Sounds/BGM/BGM_Run", 2.f);
    sound->PlayBgm("BGM_Run");
    Step();
    const auto* music = LastPlayed("BGM_Run");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);

    // The old music is stopped even though the new clip cannot be found.
    sound->PlayBgm("BGM_Missing");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "ERROR : There is no sound : Sounds/BGM/BGM_Missing"));
    EXPECT_FALSE(sound->bgmAudioSource->isPlaying()) << "the old music stopped; nothing replaced it";

    // With mute set, neither the music nor its fade-in may start, while the effect below still
    // plays.
    sound->mute = true;
    sound->PlayBgm(Clip("BGM_Lobby", 2.f));
    sound->FadeInBgm();
    sound->PlaySfx(Clip("sfx_jump"), 0.6f, 1.f);
    Step();
    EXPECT_EQ(output().CountPlayed("BGM_Lobby"), 0u);
    EXPECT_FALSE(sound->bgmFadingIn);
    EXPECT_EQ(output().CountPlayed("sfx_jump"), 1u);
}

TEST_F(SoundManagerTest, FadeOutTakesTheVolumeDownByTheFrameTimeToZero) {
    sound->PlayBgm(Clip("BGM_Run", 10.f));
    Step();
    sound->FadeOutBgm();
    EXPECT_TRUE(sound->bgmFadingOut);
    // The volume falls by 1 per second, which is 1/60 a frame.
    EXPECT_NEAR(MusicVolume(), 0.7f - kFrame, 1e-5) << "the first step runs at once";
    Step(20);
    // One step at the call plus 20 frames make 21, so the volume is about 0.7 - 0.35 = 0.35.
    EXPECT_NEAR(MusicVolume(), 0.7f - 21 * kFrame, 1e-4);
    EXPECT_NEAR(output().FindActive("BGM_Run")->settings.gain, MusicVolume(), 1e-4)
        << "what the output hears follows the source";
    // That makes 51 steps where 42 are enough for 0.7, so the volume must stop at exactly 0 and
    // the flag must clear.
    Step(30);
    EXPECT_EQ(MusicVolume(), 0.f);
    EXPECT_FALSE(sound->bgmFadingOut);
    EXPECT_FALSE(sound->bgmFadingIn);

    sound->FadeInBgm();
    Step(30);
    EXPECT_NEAR(MusicVolume(), 31 * kFrame, 1e-4);
    // 71 steps in all, more than the 60 needed from 0 to 1. The fade ends at 1 and not at the 0.7
    // the music started with.
    Step(40);
    EXPECT_EQ(MusicVolume(), 1.f) << "a fade-in goes all the way up to 1";
    EXPECT_FALSE(sound->bgmFadingIn);
}

TEST_F(SoundManagerTest, FadeOutDuringAFadeInFollowsItAndThenStaysDown) {
    sound->PlayBgm(Clip("BGM_Run", 30.f));
    // Starting from silence makes the volume equal to the number of fade steps times the frame
    // time.
    sound->SetBgmVolume(0.f);
    Step();
    sound->FadeInBgm();
    Step(10);
    // The opposite fade is running, so this one is noted and waits its turn.
    sound->FadeOutBgm();
    EXPECT_TRUE(sound->bgmFadeReserved);
    EXPECT_TRUE(sound->bgmFadingIn);
    EXPECT_FALSE(sound->bgmFadingOut);

    float top = 0.f;
    int framesToTop = 0;
    // Stops at 120 frames, so a fade that does not hand over fails the checks below instead of
    // looping forever.
    for (int i = 0; i < 120 && !sound->bgmFadingOut; ++i, ++framesToTop) {
        Step();
        top = std::max(top, MusicVolume());
    }
    // The fade-out's first step runs in the frame the fade-in reached 1.
    EXPECT_NEAR(top, 1.f, kFrame + 1e-4) << "the fade-in completes first";
    // The full rise takes 60 steps and 11 are done, which leaves 49; one frame either way allows
    // for rounding.
    EXPECT_NEAR(framesToTop, 49, 1) << "from 11 frames of fade-in up to 1";
    EXPECT_FALSE(sound->bgmFadeReserved) << "the reservation is used up";
    // Enough for the 60 steps from 1 down to 0.
    Step(70);
    EXPECT_EQ(MusicVolume(), 0.f);
    // Two more seconds, in which a reservation left behind would show up as another fade.
    Step(120);
    EXPECT_EQ(MusicVolume(), 0.f) << "and no further fade follows";
    EXPECT_FALSE(sound->bgmFadingIn || sound->bgmFadingOut || sound->bgmFadeReserved);
}

TEST_F(SoundManagerTest, FadeInDuringAFadeOutIsReservedUntilItEnds) {
    sound->PlayBgm(Clip("BGM_Run", 30.f));
    Step();
    sound->FadeOutBgm();
    sound->FadeInBgm();
    // Asking twice still leaves a single reservation, so one fade-in follows and nothing remains
    // afterwards.
    sound->FadeInBgm();
    EXPECT_TRUE(sound->bgmFadeReserved);
    // The fade-out from 0.7 takes about 42 steps, so after 60 frames the fade-in is under way but
    // not finished.
    Step(60);
    EXPECT_TRUE(sound->bgmFadingIn) << "the fade-out ended and handed over";
    Step(70);
    EXPECT_EQ(MusicVolume(), 1.f);
    EXPECT_FALSE(sound->bgmFadeReserved);
}

TEST_F(SoundManagerTest, SetBgmVolumeKeepsToTheRange) {
    sound->SetBgmVolume(3.f);
    EXPECT_EQ(MusicVolume(), 1.f);
    sound->SetBgmVolume(-1.f);
    EXPECT_EQ(MusicVolume(), 0.f);
    // Follows the -1 above, so unchanged means the volume is still 0.
    sound->SetBgmVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(MusicVolume(), 0.f) << "not a number: unchanged";
}

TEST_F(SoundManagerTest, PauseAndResumeHoldAndCarryOnWithoutReplayingFinishedEffects) {
    AudioSource* longOne = sound->PlaySfx(Clip("applauseSFX", 3.f), 1.f, 1.f);
    sound->PlaySfx(Clip("sfx_hit", 0.05f), 0.4f, 1.f);
    // Ten frames are about 0.17 s, well past the 0.05 s hit, while the 3 s clip is still playing.
    Step(10);  // the hit is over
    sound->PauseAllSfx();
    const float held = longOne->time();
    Step(30);
    EXPECT_EQ(longOne->time(), held);
    sound->ResumeAllSfx();
    Step(5);
    EXPECT_GT(longOne->time(), held);
    // A resume that simply started every source again would record a second hit.
    EXPECT_EQ(output().CountPlayed("sfx_hit"), 1u);

    sound->PlayBgm(Clip("BGM_Lobby", 10.f));
    Step(30);
    sound->PauseBgm();
    // Read after the pause, so the 30 frames that follow must add nothing to it.
    const float at = sound->bgmAudioSource->time();
    Step(30);
    sound->ResumeBgm();
    Step();
    // Just the single frame after the resume may be added to the held position.
    EXPECT_NEAR(sound->bgmAudioSource->time(), at + kFrame, 1e-4) << "resumes where it paused";
    sound->StopBgm();
    EXPECT_FALSE(sound->bgmAudioSource->isPlaying());
    // Resuming works after a stop as well as after a pause: the source still has its clip and
    // plays again.
    sound->ResumeBgm();
    EXPECT_TRUE(sound->bgmAudioSource->isPlaying()) << "a stopped music starts again";
}

}  // namespace

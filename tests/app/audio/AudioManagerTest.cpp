// The framework's audio manager on the recording output: its objects, the
// effect pool, music (and the no-restart ruling), the music list, saved mutes,
// 3D options, the play register and the listener.
#include <gtest/gtest.h>

#include <string>

#include "app/audio/AudioTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"

namespace app_audio_test {
namespace {

using Quillnest::Core::Audio::AudioPlayInfo;
using Quillnest::Core::Audio::PlayOption3D;

// Calls the audio manager through its static functions and checks the result in two places: the
// manager's own state, such as its sources, play infos and saved mutes, and the recording output,
// which shows what was really played. The manager's state can be read straight after a call, while
// the tests step the engine before they expect a sound in the output. Clips come in two ways:
// registered under a path, so the manager has to look them up, or handed over ready made. Frame
// counts stand for time, at sixty frames a second, and are chosen with slack around each clip's
// length.
TEST_F(AudioManagerTest, InitBuildsTheListenerMusicAndANamedEffectPoolOnce) {
    Manager::Init(64, 64, 32);
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    // Smaller sizes are passed on purpose: if this call took effect, the pool of 64 and the cache
    // limits of 64 and 32 checked below would differ.
    Manager::Init(8, 16, 8);
    EXPECT_EQ(Manager::Instance(), m) << "a second Init changes nothing";

    engine::Transform* root = m->transform();
    EXPECT_EQ(m->gameObject()->name(), "AudioManager");
    ASSERT_NE(root->Find("Listener"), nullptr);
    EXPECT_NE(root->Find("Listener")->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
    ASSERT_NE(root->Find("BGM"), nullptr);
    EXPECT_EQ(m->bgmSource()->gameObject(), root->Find("BGM")->gameObject());
    EXPECT_EQ(m->bgmSource()->priority, 200);
    EXPECT_EQ(m->bgmSource()->spatialBlend, 0.f);
    EXPECT_FALSE(m->bgmSource()->playOnAwake);

    engine::Transform* pool = root->Find("SFXPool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->childCount(), 64u);
    // The index is padded to two digits, so entry 0 is SFX_00 and entry 9 is SFX_09. The test of
    // consecutive effects identifies pool entries by these names.
    EXPECT_EQ(pool->GetChild(0)->gameObject()->name(), "SFX_00");
    EXPECT_EQ(pool->GetChild(9)->gameObject()->name(), "SFX_09");
    EXPECT_EQ(pool->GetChild(63)->gameObject()->name(), "SFX_63");
    EXPECT_EQ(m->sfxPool().size(), 64u);
    // Minus one means no effect has played yet, so the first one takes entry 0.
    EXPECT_EQ(m->lastPlayedIndex(), -1);
    EXPECT_EQ(m->cache().AutoClearCondition(), 64);
    EXPECT_EQ(m->cache().AutoClearTargetCount(), 32);
}

TEST_F(AudioManagerTest, FirstUseMakesTheManagerWithTheDefaults) {
    // Asked before any Init in this test, so the query has to cope without one.
    EXPECT_FALSE(Manager::IsPlayingBGM());
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->sfxPool().size(), 64u);
}

// The search for a source goes on from the last one used instead of starting at the front. SFX_00
// is free again after five frames, yet the second effect must take SFX_01; a search from the front
// would give SFX_00 three times.
TEST_F(AudioManagerTest, ConsecutiveEffectsUseConsecutivePoolEntriesEvenAfterEarlierOnesFinished) {
    auto blip = Clip("blip", 0.02f);
    std::vector<std::string> used;
    for (int i = 0; i < 3; ++i) {
        AudioPlayInfo info = Manager::PlaySFX(blip);
        ASSERT_FALSE(info.IsEmpty());
        used.push_back(info._source->gameObject()->name());
        Step(5);  // long enough for the blip to end
    }
    EXPECT_EQ(used, (std::vector<std::string>{"SFX_00", "SFX_01", "SFX_02"}));
    EXPECT_EQ(Manager::Instance()->lastPlayedIndex(), 2);
}

TEST_F(AudioManagerTest, WithEveryEffectSourceBusyOneMoreIsAWarningAndNothing) {
    auto tone = Clip("tone", 5.f);
    // Five-second clips started without a step in between keep all 64 sources busy, so the next
    // request finds none free.
    for (int i = 0; i < 64; ++i) ASSERT_FALSE(Manager::PlaySFX(tone).IsEmpty()) << i;
    AudioPlayInfo extra = Manager::PlaySFX(tone);
    EXPECT_TRUE(extra.IsEmpty());
    EXPECT_FALSE(extra.IsPlaying());
    EXPECT_EQ(CountLogged("[AudioManager - GetSource] Need more SFX's Source !"), 1u);
    Step();
    // The refused effect must not have taken over a running source either: 64 starts reach the
    // output, not 65.
    EXPECT_EQ(output().played().size(), 64u);
}

TEST_F(AudioManagerTest, EffectsCarryVolumePitchAndTheDefaultOptionWhenGivenNone) {
    AddClip("Sounds/SFX/UI_Click_Positive1", 0.2f);
    AudioPlayInfo info = Manager::PlaySFX("Sounds/SFX/UI_Click_Positive1", 0.5f, 1.25f);
    ASSERT_TRUE(info.IsPlaying());
    engine::AudioSource* s = info._source.Get();
    EXPECT_EQ(s->spatialBlend, 0.f);
    EXPECT_EQ(s->dopplerLevel, 1.f);
    EXPECT_EQ(s->minDistance, 1.f);
    EXPECT_EQ(s->maxDistance, 500.f);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Logarithmic);
    // The start is recorded once the engine has stepped, so volume and pitch are read from the
    // output after this.
    Step();
    ASSERT_EQ(output().played().size(), 1u);
    EXPECT_EQ(output().played()[0].clip, "UI_Click_Positive1");
    EXPECT_FLOAT_EQ(output().played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(output().played()[0].pitch, 1.25f);
}

TEST_F(AudioManagerTest, AThreeDimensionalOptionPlacesTheSourceWithinItsRanges) {
    PlayOption3D option = PlayOption3D::GenerateDefaultOption();
    option.WorldPosition = {3.f, 0.f, -7.f};
    option.SpatialBlend = 1.f;
    // Doppler 9 and spread 400 lie beyond their ranges and must come back as 5 and 360. The other
    // values are within range and pass through unchanged.
    option.DopplerLevel = 9.f;
    option.Spread = 400;
    option.RolloffMode = 1;
    option.MinDistance = 2.f;
    option.MaxDistance = 40.f;
    AudioPlayInfo info = Manager::PlaySFX(Clip("boom"), 1.f, 1.f, false, 0.f, option);
    engine::AudioSource* s = info._source.Get();
    EXPECT_EQ(s->transform()->position(), glm::vec3(3.f, 0.f, -7.f));
    EXPECT_EQ(s->spatialBlend, 1.f);
    EXPECT_EQ(s->dopplerLevel, 5.f);
    EXPECT_EQ(s->spread, 360.f);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(s->maxDistance, 40.f);
    EXPECT_FALSE(PlayOption3D::Empty.ApplyOption(nullptr));
    EXPECT_NE(PlayOption3D::Empty, PlayOption3D::GenerateDefaultOption());
}

TEST_F(AudioManagerTest, AMissingClipIsTwoWarningsAndAnEmptyInfo) {
    // Nothing was registered under this path. The preload warns first and the lookup that follows
    // warns again, so one missing clip leaves two messages.
    AudioPlayInfo info = Manager::PlaySFX("Sounds/SFX/not_there");
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[CacheAudio - OnPreloadAudio] Clip(Sounds/SFX/not_there) is null !"));
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "[CacheAudio - GetClipInfo] Clip(Sounds/SFX/not_there) is null !"));
    // Music and plain caching must fail the same way for an unknown path, without starting
    // anything.
    EXPECT_TRUE(Manager::PlayBGM("Sounds/BGM/not_there").IsEmpty());
    EXPECT_FALSE(Manager::CacheAudio("Sounds/BGM/not_there"));
    Step();
    EXPECT_TRUE(output().played().empty());
}

// Ruling: the same music asked for again without force carries on.
TEST_F(AudioManagerTest, ReplayingTheSameMusicWithoutForceKeepsItPlaying) {
    AddClip("Sounds/BGM/BGM_Lobby", 10.f);
    AudioPlayInfo first = Manager::PlayBGM("Sounds/BGM/BGM_Lobby", 0.8f);
    ASSERT_TRUE(first.IsPlaying());
    Step(30);
    const float at = Manager::Instance()->bgmSource()->time();
    // The position has to be well away from zero, or a restart could not be told from carrying on.
    // Thirty frames are about 0.5 s, so 0.4 leaves slack.
    ASSERT_GT(at, 0.4f);

    // An empty info here does not mean failure: the music is still running, but this call started
    // nothing that the info could describe.
    AudioPlayInfo again = Manager::PlayBGM("Sounds/BGM/BGM_Lobby", 0.8f);
    EXPECT_TRUE(again.IsEmpty()) << "nothing new was started";
    EXPECT_TRUE(Manager::IsPlayingBGM());
    EXPECT_GE(Manager::Instance()->bgmSource()->time(), at) << "not restarted";
    Step();
    EXPECT_EQ(output().CountPlayed("BGM_Lobby"), 1u);

    // The last argument is the force flag; the ones before it are volume, pitch, loop and delay.
    AudioPlayInfo forced = Manager::PlayBGM("Sounds/BGM/BGM_Lobby", 0.8f, 1.f, true, 0.f, true);
    EXPECT_TRUE(forced.IsPlaying());
    EXPECT_EQ(Manager::Instance()->bgmSource()->time(), 0.f) << "force starts it over";
    Step();
    EXPECT_EQ(output().CountPlayed("BGM_Lobby"), 2u);
}

TEST_F(AudioManagerTest, OtherMusicReplacesTheCurrentOneAndLoopsForever) {
    AddClip("Sounds/BGM/BGM_Lobby", 4.f);
    AddClip("Sounds/BGM/BGM_Run", 4.f);
    Manager::PlayBGM("Sounds/BGM/BGM_Lobby");
    Step();
    AudioPlayInfo run = Manager::PlayBGM("Sounds/BGM/BGM_Run", 0.6f);
    // Music loops unless told otherwise, so its info has no end time.
    EXPECT_EQ(run._finishAt, AudioPlayInfo::kForever);
    Step();
    EXPECT_EQ(output().FindActive("BGM_Lobby"), nullptr);
    ASSERT_NE(output().FindActive("BGM_Run"), nullptr);
    EXPECT_TRUE(output().FindActive("BGM_Run")->settings.loop);
    EXPECT_FLOAT_EQ(output().FindActive("BGM_Run")->settings.gain, 0.6f);
}

TEST_F(AudioManagerTest, DelayedMusicCountsAsPlayingWhileItWaits) {
    AudioPlayInfo info = Manager::PlayBGM(Clip("fanfare", 1.f), 1.f, 1.f, false, 0.5f);
    EXPECT_TRUE(info.IsPlaying());
    // The end time includes the wait: 0.5 s of delay plus a 1 s clip ends 1.5 s from now on the
    // scaled clock.
    EXPECT_NEAR(info._finishAt, static_cast<float>(engine::Time::ScaledTime()) + 1.5f, 1e-4);
    // Twenty frames are about 0.33 s, still inside the delay; twenty more reach 0.67 s, past it.
    Step(20);
    EXPECT_TRUE(output().played().empty());
    Step(20);
    EXPECT_EQ(output().CountPlayed("fanfare"), 1u);
}

TEST_F(AudioManagerTest, AMusicListPlaysEachClipInTurnAndEnds) {
    AddClip("Sounds/BGM/a", 0.25f);
    AddClip("Sounds/BGM/b", 0.25f);
    // The empty path and the unknown one must be passed over without ending the list, so b still
    // gets its turn after a.
    AudioPlayInfo info =
        Manager::PlayBGMList({"Sounds/BGM/a", "", "Sounds/BGM/missing", "Sounds/BGM/b"}, 1.f, 1.f, false);
    EXPECT_TRUE(info.IsPlaying()) << "the first clip starts at once";
    // Two clips of 0.25 s need about 30 frames, so 60 are enough for the list to finish.
    Step(60);
    ASSERT_EQ(output().played().size(), 2u);
    EXPECT_EQ(output().played()[0].clip, "a");
    EXPECT_EQ(output().played()[1].clip, "b");
    EXPECT_FALSE(output().played()[0].loop) << "list entries do not loop one by one";
    EXPECT_FALSE(Manager::IsPlayingBGM());
}

TEST_F(AudioManagerTest, ALoopingMusicListGoesRoundAgainUntilStopped) {
    AddClip("Sounds/BGM/a", 0.25f);
    AddClip("Sounds/BGM/b", 0.25f);
    Manager::PlayBGMList({"Sounds/BGM/a", "Sounds/BGM/b"}, 1.f, 1.f, true);
    // One round lasts 0.5 s, about 30 frames. A hundred frames have room for three rounds, so
    // asking for two starts of each clip allows for gaps between them.
    Step(100);
    EXPECT_GE(output().CountPlayed("a"), 2u);
    EXPECT_GE(output().CountPlayed("b"), 2u);
    Manager::StopBGMList();
    // Counted after the stop. Each clip lasts about 15 frames, so a list still running would add
    // several starts in the next 60.
    const size_t before = output().played().size();
    Step(60);
    EXPECT_EQ(output().played().size(), before);
    EXPECT_FALSE(Manager::IsPlayingBGM());
}

TEST_F(AudioManagerTest, ALoopingListWhoseClipsWereDroppedEndsInsteadOfSpinning) {
    AddClip("Sounds/BGM/a", 0.1f);
    AddClip("Sounds/BGM/b", 0.1f);
    Manager::PlayBGMList({"Sounds/BGM/a", "Sounds/BGM/b"}, 1.f, 1.f, true);
    Step();
    Manager::ClearAudio_All();  // stops the music and forgets the list's clips: none will start
    // Long enough for several turns of 0.1 s. With no clip able to start, the loop has nothing to
    // wait for and must end by itself.
    Step(30);
    EXPECT_FALSE(Manager::IsPlayingBGM());
}

TEST_F(AudioManagerTest, MutedEffectsStillTakeSourcesButAreSilent) {
    Manager::SetIsMuteSFX(true);
    // Muting does not refuse the effect: it takes a source and its info counts as playing, so
    // unmuting can bring the sound back partway through.
    AudioPlayInfo info = Manager::PlaySFX(Clip("coin"));
    ASSERT_TRUE(info.IsPlaying());
    Step();
    EXPECT_EQ(output().played().back().volume, 0.f);
    Manager::SetIsMuteSFX(false);
    Step();
    EXPECT_EQ(output().FindActive("coin")->settings.gain, 1.f)
        << "applied at once, to sources already playing";
}

TEST_F(AudioManagerTest, MuteFlagsAreSavedAndSurviveARestart) {
    EXPECT_FALSE(Manager::IsMuteBGM());
    EXPECT_FALSE(Manager::IsMuteSFX());
    Manager::SetIsMuteSFX(true);
    // Switched on and off again, so that after the restart the last value written must win, not
    // merely some saved value.
    Manager::SetIsMuteBGM(true);
    Manager::SetIsMuteBGM(false);
    // Entry 10 has never played, which shows that the flag goes to the whole pool and not just to
    // busy sources.
    EXPECT_TRUE(Manager::Instance()->sfxPool()[10]->mute);
    ASSERT_TRUE(std::filesystem::exists(scratch_ / "settings.json")) << "saved at once";

    Restart();
    // Read before Init, so the flags must come from the settings file; the sources made afterwards
    // have to pick them up too.
    EXPECT_TRUE(Manager::IsMuteSFX());
    EXPECT_FALSE(Manager::IsMuteBGM());
    Manager::Init(64, 64, 32);
    Manager* m = Manager::Instance();
    for (const auto& source : m->sfxPool()) EXPECT_TRUE(source->mute);
    EXPECT_FALSE(m->bgmSource()->mute);

    // Writes the setting behind the manager's back. The running manager is not told, so its source
    // can only be muted once a new one is built from the settings.
    engine::Settings::SetInt(Manager::kMuteBgmKey, 1);
    Restart();
    Manager::Init(64, 64, 32);
    EXPECT_TRUE(Manager::Instance()->bgmSource()->mute);
    EXPECT_TRUE(Manager::IsMuteBGM());
}

TEST_F(AudioManagerTest, StoppingByKeyStopsOnlyThatCallersSounds) {
    auto tone = Clip("tone", 5.f);
    // The leading string files the sound under that caller's key. The call without one below goes
    // under the manager's own key, so stopping "shop" must leave it running.
    AudioPlayInfo shop1 = Manager::PlaySFX(std::string("shop"), tone);
    AudioPlayInfo shop2 = Manager::PlaySFX(std::string("shop"), tone);
    AudioPlayInfo other = Manager::PlaySFX(tone);
    ASSERT_EQ(Manager::Instance()->playList().Get("shop").size(), 2u);
    Manager::StopAudio_TargetKey("shop");
    EXPECT_FALSE(shop1.IsPlaying());
    EXPECT_FALSE(shop2.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_FALSE(shop1._source->clip) << "a stopped info takes the clip off its source";
    Manager::StopAudio_PlayInfo(other);
    EXPECT_FALSE(other.IsPlaying());
    Manager::StopAudio_All();
    EXPECT_TRUE(Manager::Instance()->playList().Get(Manager::kOwnKey).empty());
}

TEST_F(AudioManagerTest, AnInfoEndsWithItsClipOrWhenTheSourceMovesOn) {
    AudioPlayInfo shortOne = Manager::PlaySFX(Clip("short", 0.1f));
    EXPECT_NEAR(shortOne._finishAt, static_cast<float>(engine::Time::ScaledTime()) + 0.1f, 1e-4);
    // Ten frames are about 0.17 s, past the end of the 0.1 s clip.
    Step(10);
    EXPECT_FALSE(shortOne.IsPlaying());

    AudioPlayInfo looping = Manager::PlaySFX(Clip("hum", 0.1f), 1.f, 1.f, true);
    EXPECT_EQ(looping._finishAt, AudioPlayInfo::kForever);
    Step(30);
    EXPECT_TRUE(looping.IsPlaying());
    // An info belongs to one clip on one source. Pool sources are used again, so without comparing
    // the clip an old info would report a later sound as its own.
    looping._source->clip = Clip("other");
    EXPECT_FALSE(looping.IsPlaying()) << "the source holds another clip now";
}

TEST_F(AudioManagerTest, TheRegisterDropsFinishedInfosWhenAKeyIsAddedTo) {
    // This first sound creates the key's list and is over after about three frames. Its info has
    // to disappear when the next one is added, leaving one entry instead of two.
    Manager::PlaySFX(Clip("a", 0.05f));
    Step(10);
    Manager::PlaySFX(Clip("b", 2.f));  // the key's list exists: finished ones go
    const auto& infos = Manager::Instance()->playList().Get(Manager::kOwnKey);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]._clip->name(), "b");
}

TEST_F(AudioManagerTest, TheListenerMovesAndFollowsATargetUntilItIsGone) {
    Manager::SetListener_Position({1.f, 2.f, 3.f});
    engine::AudioListener* listener = Manager::Instance()->listener();
    EXPECT_EQ(listener->transform()->position(), glm::vec3(1.f, 2.f, 3.f));

    auto* target = engine::GameObject::Create("Player");
    Manager::SetListener_AutoPositioning(target->transform());
    target->transform()->SetPosition({0.f, 0.f, 10.f});
    // Following happens frame by frame, so a moved target shows on the listener after a step.
    Step();
    EXPECT_EQ(listener->transform()->position(), glm::vec3(0.f, 0.f, 10.f));
    target->transform()->SetPosition({0.f, 0.f, 20.f});
    Step();
    EXPECT_EQ(listener->transform()->position(), glm::vec3(0.f, 0.f, 20.f));

    // The target goes away while it is being followed. The follower must notice and leave the
    // listener at its last place, z = 20, instead of reading a dead transform.
    engine::DestroyImmediate(target);
    Step(2);
    EXPECT_EQ(listener->transform()->position(), glm::vec3(0.f, 0.f, 20.f));

    Manager::SetListener_AutoPositioning(nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[AudioManager - CoroutineListener_AutoPositioning] Target is null !"));
}

}  // namespace
}  // namespace app_audio_test

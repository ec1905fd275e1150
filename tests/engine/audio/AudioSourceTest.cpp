// Audio sources on the engine's audio clock: play to the clip's end, stop,
// loop, pause, delayed play, pitch, one-shots, global pause, and what reaches
// the sound output.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ObjectApi.h"
#include "engine/Time.h"
#include "engine/audio/AudioFixture.h"
#include "engine/audio/AudioListener.h"

namespace engine_audio_test {
namespace {

using engine::AudioListener;
using engine::AudioSource;

// Drives audio sources frame by frame and checks both what the source reports and what the
// recording output received. Calls such as Play and Stop change the source's own state at once,
// while the output's record is read after a Step has passed the change on. The first Step after
// Play starts the voice at offset 0 and the position moves from the next one, so N steps after
// Play give N - 1 frames of sound. Expected times and frame counts below follow from that rule,
// with one-frame tolerances where a boundary may round either way.
TEST_F(AudioTest, PlayRunsToTheClipsEndThenStops) {
    AudioSource* source = Source(Clip("hit", 1.f));
    source->volume = 0.4f;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // Play alone has not been seen by the output yet; this frame hands the voice over with the
    // volume the source has now.
    Step();
    ASSERT_EQ(output().played().size(), 1u);
    EXPECT_EQ(output().played()[0].clip, "hit");
    EXPECT_FLOAT_EQ(output().played()[0].volume, 0.4f);
    EXPECT_EQ(output().played()[0].offset, 0.f);
    EXPECT_EQ(source->time(), 0.f) << "counts from the frame after it started";

    Step(58);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 58 * kFrame, 1e-4);
    // 62 steps in all make 61 frames of sound, one more than the 60 in a one-second clip, so the
    // end is passed whichever way the float sum rounds.
    Step(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_TRUE(output().active().empty()) << "the output frees the finished voice";
    EXPECT_EQ(output().stopped().size(), 1u);
}

TEST_F(AudioTest, StopEndsAtOnceAndRewinds) {
    AudioSource* source = Source(Clip("music", 5.f));
    source->Play();
    Step(10);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // Gives the output a frame to drop the voice. The missing "unknown voice" warning shows that
    // it was not asked about a voice it does not know.
    Step();
    EXPECT_TRUE(output().active().empty());
    EXPECT_FALSE(Logged(engine::LogLevel::Warning, "unknown voice"));
}

TEST_F(AudioTest, LoopingSourceWrapsAndNeverStopsByItself) {
    AudioSource* source = Source(Clip("loop", 0.5f));
    source->loop = true;
    source->Play();
    Step(46);  // 0.75 s after it started: once round and half way again
    EXPECT_TRUE(source->isPlaying());
    // 45 frames of sound are 0.75 s, and 0.75 less one 0.5 s round leaves 0.25 s.
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
    ASSERT_EQ(output().played().size(), 1u) << "one voice loops; it is not restarted";
    EXPECT_TRUE(output().played()[0].loop);

    source->loop = false;  // the loop flag is live: this round is the last
    // About 15 frames of this round are left, so 20 are enough to reach the end.
    Step(20);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
    AudioSource* source = Source(Clip("voice", 1.f));
    source->Play();
    Step(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Step(30) played 29 frames, so the position is well inside the clip and a rewind to 0 would
    // be noticed.
    const float held = source->time();
    Step(100);
    EXPECT_EQ(source->time(), held);
    // Pausing keeps the voice in the output and marks it paused, unlike Stop, which removes it.
    ASSERT_EQ(output().active().size(), 1u);
    EXPECT_TRUE(output().active().begin()->second.paused);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(output().active().begin()->second.paused);
    // About 31 of the 60 frames were left at the pause and the Step after UnPause uses one, which
    // leaves 30, inside the tolerance.
    EXPECT_NEAR(FramesUntilSilent(source), 29, 1);
}

TEST_F(AudioTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
    AudioSource* source = Source(Clip("cheer", 0.5f));
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying()) << "a scheduled source counts as playing";
    // The wait of 0.5 s is 30 frames, so after 29 nothing may have reached the output. Two more
    // steps cross the boundary.
    Step(29);
    EXPECT_TRUE(output().played().empty());
    EXPECT_EQ(source->time(), 0.f);
    Step(2);
    ASSERT_EQ(output().played().size(), 1u);
    EXPECT_NEAR(output().played()[0].time, 0.5, 1.5 * kFrame) << "starts when the wait is over";
    // 0.5 s of waiting and 0.5 s of sound: silent after about 60 frames in all.
    const int total = 31 + FramesUntilSilent(source);
    // The 31 steps already taken are added, because FramesUntilSilent counts only from its own
    // call.
    EXPECT_NEAR(total, 60, 1);
}

TEST_F(AudioTest, PitchScalesHowLongAClipPlays) {
    struct Case {
        float pitch;
        int frames;  // for a one-second clip at 60 frames a second
    };
    // A higher pitch shortens the clip in proportion: 60 frames / 2 = 30, 60 / 0.5 = 120, 60 / 3 =
    // 20. Each round uses a new source that has run silent before the next begins.
    for (const Case c : {Case{1.f, 60}, Case{2.f, 30}, Case{0.5f, 120}, Case{3.f, 20}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = Source(Clip("combo", 1.f));
        source->pitch = c.pitch;
        source->Play();
        EXPECT_NEAR(FramesUntilSilent(source), c.frames, 1);
    }
}

TEST_F(AudioTest, ScaledTimeDoesNotStretchSounds) {
    // If sounds followed the scaled clock, the clip would last about 600 frames. That is below the
    // default limit of 1000, so the count would show the real length and not a cut-off.
    engine::Time::SetTimeScale(0.1f);
    AudioSource* source = Source(Clip("slowmo", 1.f));
    source->Play();
    EXPECT_NEAR(FramesUntilSilent(source), 60, 1);
}

TEST_F(AudioTest, ListenerPauseFreezesEverySourceButTheExempt) {
    AudioSource* game = Source(Clip("sfx", 1.f), "Game");
    AudioSource* menu = Source(Clip("click", 1.f), "Menu");
    menu->ignoreListenerPause = true;
    game->Play();
    menu->Play();
    Step(10);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    const float held = game->time();
    Step(20);
    EXPECT_EQ(game->time(), held);
    EXPECT_TRUE(game->isPlaying()) << "the source itself is not paused";
    // The exempt source ran through both stretches: 10 + 20 steps, less the one that started it,
    // are 29 frames.
    EXPECT_NEAR(menu->time(), 29 * kFrame, 1e-4);
    EXPECT_TRUE(output().FindActive("sfx")->paused);
    EXPECT_FALSE(output().FindActive("click")->paused);

    AudioListener::SetPause(false);
    Step();
    EXPECT_FALSE(output().FindActive("sfx")->paused);
    // The position goes on from the held value in the very first frame after the pause, with no
    // jump over the 20 paused frames.
    EXPECT_NEAR(game->time(), held + kFrame, 1e-4);
}

TEST_F(AudioTest, DelayDoesNotRunDownWhileTheListenerIsPaused) {
    AudioSource* source = Source(Clip("late", 1.f));
    source->PlayDelayed(0.25f);
    AudioListener::SetPause(true);
    // The delay is 15 frames, so 60 paused frames would use it up four times over if it kept
    // running.
    Step(60);
    EXPECT_TRUE(output().played().empty());
    AudioListener::SetPause(false);
    // One step more than the 15 frames of delay, which leaves room for rounding at the boundary.
    Step(16);
    EXPECT_EQ(output().played().size(), 1u);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
    AudioSource* source = Source(Clip("bgm", 10.f));
    source->volume = 0.8f;
    source->pitch = 1.5f;
    source->Play();
    Step();
    // The second argument multiplies the source's volume: 0.8 * 0.5 = 0.4 here and 0.8 * 1 = 0.8
    // for the next one. The source's pitch applies to one-shots as well.
    source->PlayOneShot(Clip("coin", 0.2f), 0.5f);
    source->PlayOneShot(Clip("coin", 0.2f), 1.f);
    Step();
    // The record is in starting order: the main clip at 0, then the two coins at 1 and 2.
    ASSERT_EQ(output().played().size(), 3u);
    EXPECT_EQ(output().played()[1].clip, "coin");
    EXPECT_FLOAT_EQ(output().played()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(output().played()[1].pitch, 1.5f);
    EXPECT_FALSE(output().played()[1].loop);
    EXPECT_NEAR(output().played()[1].time, 2 * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(output().played()[2].volume, 0.8f);
    EXPECT_NEAR(source->time(), kFrame * 1.5f, 1e-4) << "the main clip keeps its own position";

    Step(10);  // 0.2 s at pitch 1.5 is 8 frames
    // Both coins have ended by themselves and only the main clip's voice remains.
    EXPECT_EQ(output().active().size(), 1u);
    source->PlayOneShot(Clip("coin", 0.2f));
    // No Step lies between the third coin and Stop, so even a one-shot requested in this same
    // frame is cancelled.
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, OneShotAloneCountsAsPlaying) {
    AudioSource* source = Source(nullptr);
    source->PlayOneShot(Clip("pop", 0.1f));
    EXPECT_TRUE(source->isPlaying());
    // The position belongs to the main clip, so with no clip set it stays at 0 while a one-shot
    // sounds.
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_NEAR(FramesUntilSilent(source), 6, 1);
}

TEST_F(AudioTest, BadPlayRequestsAreRefusedWithOneLine) {
    AudioSource* source = Source(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip plays nothing";
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[AudioSource.PlayOneShot] called with no clip"));

    source->clip = Clip("x", 1.f);
    // The clip is valid by now, so being disabled is the only reason left for refusing Play. The
    // warning ends with the object's name, here the default from Source().
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "[AudioSource.Play] cannot play a disabled audio source: Speaker"));
}

TEST_F(AudioTest, DeactivatingTheObjectSilencesItAndEnablingPlaysOnAwake) {
    AudioSource* source = Source(Clip("engine", 1.f));
    source->loop = true;
    source->Play();
    Step();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_TRUE(output().active().empty());

    source->gameObject()->SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(source->isPlaying());
    source->playOnAwake = false;
    // Enabling again is the same trigger that just started the clip; with playOnAwake off it must
    // leave the source silent.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DestroyedSourceFreesItsVoice) {
    AudioSource* source = Source(Clip("boom", 2.f));
    source->Play();
    Step();
    engine::Destroy(source->gameObject());
    // The object is gone after this frame and source must not be used any more, so the checks look
    // only at the output and the log.
    Step();
    EXPECT_TRUE(output().active().empty());
    EXPECT_FALSE(Logged(engine::LogLevel::Warning, "unknown voice"));
}

TEST_F(AudioTest, ReplacingTheClipEndsWhatWasPlaying) {
    AudioSource* source = Source(Clip("first", 1.f));
    source->Play();
    Step();
    source->clip = Clip("second", 1.f);
    // Checked before any Step: assigning another clip ends playback at once, and the new clip
    // waits for its own Play.
    EXPECT_FALSE(source->isPlaying());
    Step();
    EXPECT_TRUE(output().active().empty());
    source->Play();
    Step();
    EXPECT_NE(output().FindActive("second"), nullptr);
}

TEST_F(AudioTest, FieldsAreBroughtBackIntoRange) {
    AudioSource* source = Source(Clip("x", 1.f));
    source->volume = 2.f;
    source->pitch = -1.f;
    source->spatialBlend = std::numeric_limits<float>::quiet_NaN();
    source->priority = 999;
    // The fields hold whatever was written until they are corrected, at the latest in this frame.
    // Too large goes to the upper limit, negative pitch to 0 and NaN to 0.
    Step();
    EXPECT_EQ(source->volume, 1.f);
    EXPECT_EQ(source->pitch, 0.f);
    EXPECT_EQ(source->spatialBlend, 0.f);
    EXPECT_EQ(source->priority, 256);
}

TEST_F(AudioTest, MuteAndLiveChangesReachTheOutput) {
    AudioSource* source = Source(Clip("hum", 5.f));
    source->volume = 0.5f;
    source->spatialBlend = 1.f;
    source->Play();
    Step();
    // The voice is already running here, so mute and position have to be passed on to it and not
    // only used when a voice starts.
    source->mute = true;
    source->transform()->SetPosition({3, 0, 4});
    Step();
    const auto* voice = output().FindActive("hum");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->settings.gain, 0.f);
    EXPECT_EQ(voice->settings.position, glm::vec3(3, 0, 4));
    EXPECT_EQ(voice->settings.spatialBlend, 1.f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays on";
}

TEST_F(AudioTest, SetTimeRestartsTheVoiceAtTheNewPosition) {
    AudioSource* source = Source(Clip("track", 4.f));
    source->Play();
    Step();
    source->SetTime(3.f);
    Step();
    // Seeking shows up as a second voice whose offset is 3 s. One second of the four-second clip
    // is then left, about 60 frames.
    ASSERT_EQ(output().played().size(), 2u);
    EXPECT_FLOAT_EQ(output().played()[1].offset, 3.f);
    EXPECT_NEAR(FramesUntilSilent(source), 60, 1);
}

TEST_F(AudioTest, ANewOutputTakesOverWhatIsPlaying) {
    AudioSource* source = Source(Clip("song", 3.f));
    source->Play();
    Step(30);
    auto next = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer is taken before the move, since next is empty afterwards and the audio
    // system owns the output.
    engine::NullAudioBackend* nextOutput = next.get();
    engine::AudioSystem::Current()->SetBackend(std::move(next));
    Step();
    ASSERT_EQ(nextOutput->played().size(), 1u);
    // 30 steps on the old output made 29 frames of sound, and the new voice starts from there
    // instead of from 0.
    EXPECT_NEAR(nextOutput->played()[0].offset, 29 * kFrame, 1e-3) << "picks up where it was";
}

TEST_F(AudioTest, ListenerReportsItsPoseAndMasterVolume) {
    auto* listener = engine::GameObject::Create("Camera")->AddComponent<AudioListener>();
    listener->transform()->SetPosition({1, 2, 3});
    AudioListener::SetVolume(1.5f);
    // The master volume is limited to 1 as soon as it is set, with no Step needed.
    EXPECT_EQ(AudioListener::volume(), 1.f);
    AudioListener::SetVolume(0.25f);
    Step();
    EXPECT_EQ(output().listener().position, glm::vec3(1, 2, 3));
    EXPECT_EQ(output().listener().volume, 0.25f);

    engine::GameObject::Create("Second")->AddComponent<AudioListener>();
    // Two frames with two listeners must log one message in total, not one per frame.
    Step(2);
    EXPECT_EQ(CountLogged("audio listeners in the scene"), 1u);
}

}  // namespace
}  // namespace engine_audio_test

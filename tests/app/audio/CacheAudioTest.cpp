// The audio manager's clip cache: records by path, start counts, the chain of
// playing sources and the clearing that keeps playing and much-used clips.
#include <gtest/gtest.h>

#include <string>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/CacheAudio.h"

namespace app_audio_test {
namespace {

using Quillnest::Core::Audio::AudioPlayInfo;
using Quillnest::Core::Audio::CacheAudio;

std::string PathOf(int i) {
    std::string path = "Sounds/SFX/t";
    path += std::to_string(i);
    return path;
}

class CacheAudioTest : public AudioManagerTest {
  protected:
    void AddClips(int count, float seconds = 0.05f) {
        for (int i = 0; i < count; ++i) AddClip(PathOf(i), seconds);
    }
};

TEST_F(CacheAudioTest, ConditionAndTargetHaveFloors) {
    CacheAudio small(3, 2);
    EXPECT_EQ(small.AutoClearCondition(), 16);
    EXPECT_EQ(small.AutoClearTargetCount(), 8);
}

TEST_F(CacheAudioTest, StartsAreCountedAndTheChainKeepsOnlyPlayingSources) {
    AddClip("Sounds/SFX/diaSFX", 0.1f);
    Manager::PlaySFX("Sounds/SFX/diaSFX");
    Manager::PlaySFX("Sounds/SFX/diaSFX");
    auto record = Manager::Instance()->cache().GetClipInfo("Sounds/SFX/diaSFX", false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Priority(), 2u);
    EXPECT_TRUE(record->HasValidChain());
    Step(12);
    EXPECT_FALSE(record->HasValidChain()) << "both finished";
    EXPECT_EQ(Manager::Instance()->cache().Count(), 1u) << "one record per path";

    record->Chain(nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[ClipInfo - Chain] AudioSource is null !"));
}

// With (64, 32): caching a new path while 63 are cached first clears down to
// 31, keeping the playing clips and the most started ones.
TEST_F(CacheAudioTest, FillingUpClearsTheLeastStartedClipsThatAreNotPlaying) {
    AddClips(64);
    AddClip("Sounds/BGM/long", 30.f);
    Manager::Init(64, 64, 32);
    CacheAudio& cache = Manager::Instance()->cache();
    ASSERT_TRUE(Manager::CacheAudio("Sounds/BGM/long"));
    Manager::PlayBGM("Sounds/BGM/long");  // playing, started once
    for (int i = 1; i < 63; ++i) ASSERT_TRUE(Manager::CacheAudio(PathOf(i)));
    ASSERT_EQ(cache.Count(), 63u);
    // t40..t62 are started more the higher they are numbered; t1..t39 never.
    for (int round = 0; round < 24; ++round) {
        for (int i = 40; i < 63; ++i)
            if (round < i - 38) Manager::PlaySFX(PathOf(i));
        Step(4);  // each round ends before the next, so the pool never runs out
    }
    ASSERT_FALSE(Logged(engine::LogLevel::Warning, "Need more SFX's Source"));

    ASSERT_TRUE(Manager::CacheAudio(PathOf(63)));
    EXPECT_EQ(cache.Count(), 32u) << "31 kept, then the new one";
    EXPECT_TRUE(cache.Contains("Sounds/BGM/long")) << "a playing clip is never dropped";
    EXPECT_TRUE(cache.Contains(PathOf(63)));
    for (int i = 40; i < 63; ++i) EXPECT_TRUE(cache.Contains(PathOf(i))) << i;
    int keptUnused = 0;
    for (int i = 1; i < 40; ++i) keptUnused += cache.Contains(PathOf(i));
    EXPECT_EQ(keptUnused, 31 - 1 - 23);
    EXPECT_TRUE(Manager::IsPlayingBGM()) << "clearing the cache does not stop anything";
}

TEST_F(CacheAudioTest, ClearingNeverDropsAPlayingClipEvenBelowTheTarget) {
    AddClips(12, 10.f);
    Manager::Init(64, 64, 32);
    for (int i = 0; i < 12; ++i) Manager::PlaySFX(PathOf(i));
    Manager::ClearAudio_BasedOnPriority(2);
    EXPECT_EQ(Manager::Instance()->cache().Count(), 12u);
    Manager::StopAudio_All();
    Manager::ClearAudio_BasedOnPriority(2);
    EXPECT_EQ(Manager::Instance()->cache().Count(), 2u);
}

TEST_F(CacheAudioTest, ClearingAllStopsEverythingAndEmptiesTheCache) {
    AddClips(3, 5.f);
    AudioPlayInfo info = Manager::PlaySFX(PathOf(0));
    Manager::CacheAudio(PathOf(1));
    Manager::ClearAudio_All();
    EXPECT_FALSE(info.IsPlaying());
    EXPECT_EQ(Manager::Instance()->cache().Count(), 0u);
    EXPECT_TRUE(Manager::PlaySFX(PathOf(2)).IsPlaying()) << "and it fills again on demand";
}

}  // namespace
}  // namespace app_audio_test

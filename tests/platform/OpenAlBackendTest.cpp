// The sound output has a source for every voice the game sounds at once (its
// effect ring and music, and the sound framework's pool and music), gives a
// voice beyond its sources silence with one warning while the others play on,
// and frees a stopped voice's source for the next. Runs on OpenAL Soft's null
// device; skipped when no device opens here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "platform/OpenAlBackend.h"
#include "support/EngineFixture.h"

namespace {

// 50 effects and a music source, 64 pooled effects and a music source.
constexpr int kGameVoices = 50 + 1 + 64 + 1;

struct VoiceCountCase {
    const char* name;
    int beyondLimit;  // voices asked for past the source limit; negative: fewer
    bool gameVoices;  // ask for the game's own most instead of the limit's
};

class OpenAlVoices : public testing_support::EngineTest,
                     public ::testing::WithParamInterface<VoiceCountCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend_ = std::make_unique<platform::OpenAlBackend>();
        if (!backend_->hasDevice()) GTEST_SKIP() << "no sound device here";
        clip_ = engine::AudioClip::Create("Tone", 4410, 1, 44100, [](std::span<float> pcm) {
            for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<float>(i % 50) / 50.f - 0.5f;
        });
        ASSERT_TRUE(clip_);
    }
    void TearDown() override {
        backend_.reset();
        EngineTest::TearDown();
    }

    void Start(engine::VoiceId id) {
        engine::VoiceSettings settings;
        settings.clip = clip_;
        settings.loop = true;
        backend_->StartVoice(id, settings, 0.f);
    }

    std::unique_ptr<platform::OpenAlBackend> backend_;
    std::shared_ptr<engine::AudioClip> clip_;
};

TEST_P(OpenAlVoices, EveryVoiceWithinTheSourcesPlaysAndOneBeyondThemIsSilentWithOneWarning) {
    const VoiceCountCase& c = GetParam();
    const int limit = backend_->sourceLimit();
    ASSERT_GE(limit, kGameVoices) << "the game's voices would not all sound";
    const int asked = c.gameVoices ? kGameVoices : limit + c.beyondLimit;
    for (int i = 1; i <= asked; ++i) Start(static_cast<engine::VoiceId>(i));
    const int sounding = std::min(asked, limit);
    EXPECT_EQ(backend_->voiceCount(), static_cast<size_t>(sounding));
    EXPECT_EQ(CountLogged("no sound source left"), asked > limit ? 1u : 0u);

    // A stopped voice gives its source to the next one.
    backend_->StopVoice(1);
    Start(static_cast<engine::VoiceId>(asked + 1));
    EXPECT_EQ(backend_->voiceCount(), static_cast<size_t>(sounding));
    EXPECT_EQ(CountLogged("no sound source left"), asked > limit ? 1u : 0u) << "said once, not per voice";
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAlVoices,
                         ::testing::Values(VoiceCountCase{"the_games_most", 0, true},
                                           VoiceCountCase{"up_to_the_limit", 0, false},
                                           VoiceCountCase{"past_the_limit", 5, false}),
                         [](const ::testing::TestParamInfo<VoiceCountCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// Every clip the game plays ships under assets/Sounds, loads through the
// engine's clip loader under the name the game uses, and stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {

// Loads the real sound assets one at a time and measures their samples. A row of the table gives a
// resource path, the accepted length range and the expected sample rate, and the test body runs
// once per row. Name, channel count and rate are compared first, then peak and loudness are worked
// out from the data. A new clip needs just another row.
struct ShippedClip {
    // Relative to the asset root and without a file extension; the last part is also the clip name
    // and the test name.
    const char* path;
    // Both bounds are inclusive, so a clip of exactly 0.1 s passes a minimum of 0.1.
    float minSeconds;
    float maxSeconds;
    int frequency;
};

class ShippedSoundsTest : public testing_support::EngineTest,
                          public testing::WithParamInterface<ShippedClip> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Points the loader at the source assets, so the shipped recordings are measured.
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    }
};

TEST_P(ShippedSoundsTest, LoadsAsAMonoClipBelowFullScale) {
    const ShippedClip& c = GetParam();
    auto clip = engine::Resources::Load<engine::AudioClip>(c.path);
    // Has to stop the test, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << c.path;
    const std::string path = c.path;
    // Takes what follows the last slash: "Sounds/SFX/sfx_hit" gives "sfx_hit".
    EXPECT_EQ(clip->name(), path.substr(path.find_last_of('/') + 1));
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    // With no samples the mean below would be 0 / 0, so the test stops here instead.
    ASSERT_TRUE(clip->hasData());
    float peak = 0.f;
    double energy = 0.0;
    for (float v : clip->data()) {
        // Uses the absolute value, because a negative swing can clip just as a positive one can.
        peak = std::max(peak, std::abs(v));
        // Summed in double: 20 s at 22050 Hz is 441000 samples, enough for a float sum to lose the
        // small squares.
        energy += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(clip->data().size()));
    EXPECT_LT(peak, 0.99f) << "no clipping";
    EXPECT_GT(peak, 0.5f) << "normalised, not near silent";
    // Relative to full scale: an rms of 0.1 gives -20 dB and passes, and the limit of -30 dB lies
    // near 0.032. Pure silence gives minus infinity and fails.
    EXPECT_GT(20.0 * std::log10(rms), -30.0) << "it can be heard";
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "[AudioClip.Load]"));
}

constexpr int kSfxRate = 44100;
constexpr int kMusicRate = 22050;

INSTANTIATE_TEST_SUITE_P(Clips, ShippedSoundsTest,
                         testing::Values(ShippedClip{"Sounds/SFX/sfx_hit", 0.1f, 0.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/sfx_hit2", 0.05f, 0.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/sfx_hit_final", 0.3f, 1.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/sfx_jump", 0.2f, 1.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/sfx_skill", 0.3f, 1.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/sfx_ilsum", 0.2f, 1.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/applauseSFX", 2.f, 5.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/applauseSFX_Small", 0.8f, 3.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/fireWorkSFX", 1.f, 3.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/deadSFX", 0.5f, 2.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/deadSFX_Fall", 0.8f, 2.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/diaSFX", 0.2f, 1.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/koSFX", 0.5f, 2.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/SFX_GetCoin", 0.3f, 1.5f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/SFX_Roullet", 0.03f, 0.3f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/UI_Click_Positive1", 0.05f, 0.4f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/UI_Click_Negative2", 0.05f, 0.4f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/UI_GetItem", 0.5f, 2.f, kSfxRate},
                                         ShippedClip{"Sounds/SFX/UI_Upgrade", 0.4f, 1.5f, kSfxRate},
                                         ShippedClip{"Sounds/BGM/BGM_Lobby", 6.f, 20.f, kMusicRate},
                                         ShippedClip{"Sounds/BGM/BGM_Run", 6.f, 20.f, kMusicRate}),
                         [](const testing::TestParamInfo<ShippedClip>& info) {
                             const std::string path = info.param.path;
                             // Test names may not contain slashes, so the folder is cut off. The
                             // names must also differ, so two clips with the same last part in
                             // different folders would clash.
                             return path.substr(path.find_last_of('/') + 1);
                         });

}  // namespace

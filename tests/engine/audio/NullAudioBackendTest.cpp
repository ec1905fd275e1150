// The silent output's record of what it played: a long headless session must
// not grow it without end, and what it keeps is the newest, in order.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"

namespace {

using engine::NullAudioBackend;

TEST(NullAudioBackendTest, LongSessionKeepsABoundedRecordOfTheNewestVoices) {
    NullAudioBackend output;
    engine::VoiceSettings settings;
    settings.clip = engine::AudioClip::Create("tick", 10, 1, 1000);
    constexpr size_t kLimit = NullAudioBackend::HISTORY_LIMIT;
    constexpr engine::VoiceId kVoices = 20 * kLimit + 7;
    for (engine::VoiceId id = 1; id <= kVoices; ++id) {
        output.StartVoice(id, settings, 0.f);
        output.StopVoice(id);
        ASSERT_LT(output.played().size(), 2 * kLimit) << "after voice " << id;
        ASSERT_LT(output.stopped().size(), 2 * kLimit) << "after voice " << id;
    }
    EXPECT_TRUE(output.active().empty());

    const auto& played = output.played();
    const auto& stopped = output.stopped();
    ASSERT_GE(played.size(), kLimit);
    ASSERT_GE(stopped.size(), kLimit);
    const engine::VoiceId firstPlayed = kVoices - played.size() + 1;
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i].voice, firstPlayed + i) << "play " << i;
    const engine::VoiceId firstStopped = kVoices - stopped.size() + 1;
    for (size_t i = 0; i < stopped.size(); ++i) ASSERT_EQ(stopped[i], firstStopped + i) << "stop " << i;
    EXPECT_EQ(output.CountPlayed("tick"), played.size());
}

}  // namespace

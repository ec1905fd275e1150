// An engine per test with the audio manager's settings in a scratch folder,
// clips the resources find by path (generated, no files) and the silent
// recording output to read what played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace app_audio_test {

class AudioManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::Open(scratch_ / "settings.json");
    }
    void TearDown() override {
        for (const std::string& path : memoryClips_) engine::Resources::RemoveMemoryText(path);
        EngineTest::TearDown();
        engine::Settings::Close();
    }

    using Manager = Quillnest::Core::Audio::AudioManager;

    engine::NullAudioBackend& output() { return *engine::AudioSystem::Current()->nullBackend(); }

    // A clip of `seconds` at `path`, found by the resources as a shipped one would be.
    void AddClip(const std::string& path, float seconds = 1.f) {
        engine::Resources::AddMemoryText(path,
                                         R"({"seconds": )" + std::to_string(seconds) + R"(, "stub": true})");
        memoryClips_.push_back(path);
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1.f) {
        return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
    }

    // A new engine over the same settings file: the program started again.
    void Restart() {
        engine_.reset();
        engine::Settings::Close();
        engine_ = std::make_unique<engine::Engine>();
        engine::Settings::Open(scratch_ / "settings.json");
    }

    testing_support::ScratchDir scratch_{"audio-manager"};

  private:
    std::vector<std::string> memoryClips_;
};

}  // namespace app_audio_test

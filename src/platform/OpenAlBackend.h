// Sound out through OpenAL Soft: one AL source per playing voice, one buffer
// per clip (decoded once, OGG files through stb_vorbis), per-voice gain and
// pitch, positioned voices, the listener's pose and master volume. When no
// device opens it logs one line and stays silent; the game plays on. The
// context holds as many sources as the game sounds at once; a voice beyond
// them stays silent (said once).
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace platform {

class OpenAlBackend : public engine::AudioBackend {
  public:
    OpenAlBackend();
    ~OpenAlBackend() override;

    bool hasDevice() const { return device_ != nullptr; }
    size_t voiceCount() const { return voices_.size(); }
    // How many voices may sound at once (mono and stereo sources together).
    int sourceLimit() const;

    void StartVoice(engine::VoiceId id, const engine::VoiceSettings& settings, float offsetSeconds) override;
    void UpdateVoice(engine::VoiceId id, const engine::VoiceSettings& settings) override;
    void PauseVoice(engine::VoiceId id, bool paused) override;
    void StopVoice(engine::VoiceId id) override;
    void UpdateListener(const engine::ListenerSettings& settings) override;

  private:
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> clip;
        unsigned int id = 0;
    };
    unsigned int BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
    void Apply(unsigned int source, const engine::VoiceSettings& settings);
    void FreeUnusedBuffers();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<engine::VoiceId, unsigned int> voices_;
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
    bool warnedOutOfSources_ = false;
};

}  // namespace platform

// The silent sound output of headless runs and tests: it plays nothing and
// remembers what it was asked to play, so a test can say which clip sounded,
// how loud, at what pitch and when. A headless run may play for hours, so the
// record keeps only the newest plays and stops (at least HISTORY_LIMIT of each).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clip;    // the clip's name, empty for none
        float volume = 0.f;  // the gain the voice started with
        float pitch = 1.f;
        bool loop = false;
        float offset = 0.f;  // seconds into the clip
        double time = 0.0;   // real time since start when it started
    };
    struct ActiveVoice {
        VoiceSettings settings;
        bool paused = false;
    };

    static constexpr size_t HISTORY_LIMIT = 1024;

    void StartVoice(VoiceId id, const VoiceSettings& settings, float offsetSeconds) override;
    void UpdateVoice(VoiceId id, const VoiceSettings& settings) override;
    void PauseVoice(VoiceId id, bool paused) override;
    void StopVoice(VoiceId id) override;
    void UpdateListener(const ListenerSettings& settings) override { listener_ = settings; }

    const std::vector<PlayRecord>& played() const { return played_; }
    const std::vector<VoiceId>& stopped() const { return stopped_; }
    const std::map<VoiceId, ActiveVoice>& active() const { return active_; }
    const ListenerSettings& listener() const { return listener_; }
    // The voice currently sounding this clip, or null.
    const ActiveVoice* FindActive(const std::string& clipName) const;
    size_t CountPlayed(const std::string& clipName) const;  // among the plays kept
    void Clear();

  private:
    std::vector<PlayRecord> played_;
    std::vector<VoiceId> stopped_;
    std::map<VoiceId, ActiveVoice> active_;
    ListenerSettings listener_;
};

}  // namespace engine

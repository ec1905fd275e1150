/*
 * Stands in for a real output by recording its calls. A voice is in active_ from StartVoice until
 * StopVoice, with its latest settings and pause state; updates, pauses and stops for an id outside
 * that span log a warning. Plays and stops are also appended to bounded histories.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/detail/KeepNewest.h"

namespace engine {

void NullAudioBackend::StartVoice(VoiceId id, const VoiceSettings& settings, float offsetSeconds) {
    // Only the clip's name goes into the history, so old records do not keep clips alive.
    played_.push_back({id, settings.clip ? settings.clip->name() : std::string(), settings.gain,
                       settings.pitch, settings.loop, offsetSeconds, Time::RealtimeSinceStartup()});
    detail::KeepNewest(played_, HISTORY_LIMIT);
    active_[id] = {settings, false};
}

void NullAudioBackend::UpdateVoice(VoiceId id, const VoiceSettings& settings) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        Log::Warning("[NullAudioBackend.UpdateVoice] unknown voice " + std::to_string(id));
        return;
    }
    it->second.settings = settings;
}

void NullAudioBackend::PauseVoice(VoiceId id, bool paused) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        Log::Warning("[NullAudioBackend.PauseVoice] unknown voice " + std::to_string(id));
        return;
    }
    it->second.paused = paused;
}

void NullAudioBackend::StopVoice(VoiceId id) {
    if (active_.erase(id) == 0)
        Log::Warning("[NullAudioBackend.StopVoice] unknown voice " + std::to_string(id));
    // An unknown id is recorded too: the list holds the stops asked for.
    stopped_.push_back(id);
    detail::KeepNewest(stopped_, HISTORY_LIMIT);
}

const NullAudioBackend::ActiveVoice* NullAudioBackend::FindActive(const std::string& clipName) const {
    // The map is ordered by id, so among several voices on this clip the lowest id wins.
    for (const auto& [id, voice] : active_)
        if (voice.settings.clip && voice.settings.clip->name() == clipName) return &voice;
    return nullptr;
}

size_t NullAudioBackend::CountPlayed(const std::string& clipName) const {
    size_t n = 0;
    for (const auto& r : played_) n += r.clip == clipName;
    return n;
}

// Voices still sounding stay in active_, so their later updates and stops still find them.
void NullAudioBackend::Clear() {
    played_.clear();
    stopped_.clear();
}

}  // namespace engine

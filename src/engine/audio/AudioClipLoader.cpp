/*
 * Turns a resource path into an AudioClip by trying each kind of source in turn. The first one
 * that exists settles the result, so a .wav that cannot be read ends the search even if an .ogg
 * lies beside it. Failures go through Fail, which logs the reason and hands back the null to
 * return.
 */
#include "engine/audio/AudioClipLoader.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/OggInfo.h"
#include "engine/audio/ToneClip.h"
#include "engine/audio/WavReader.h"

namespace engine {

namespace {

// Clips are named after their file, as the game's sounds are looked up.
std::string ClipName(std::string_view path) {
    // Keeps what follows the last slash, so "Sounds/SFX/hit" gives "hit"; a path without a slash
    // is used whole.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<AudioClip> Fail(std::string_view path, const std::string& why) {
    Log::Error("[AudioClip.Load] " + std::string(path) + ": " + why);
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path) {
    if (auto wav = Resources::Locate(path, {".wav"})) {
        auto bytes = Resources::ReadFile(*wav);
        if (!bytes) return Fail(path, "cannot read " + wav->string());
        std::string error;
        // Decoded when first played: a scene names many sounds that a run may never play.
        auto clip = ReadWavDecodedOnUse(ClipName(path), std::move(*bytes), error);
        return clip ? clip : Fail(path, error);
    }
    if (auto ogg = Resources::Locate(path, {".ogg"})) {
        auto bytes = Resources::ReadFile(*ogg);
        if (!bytes) return Fail(path, "cannot read " + ogg->string());
        auto info = ReadOggVorbisInfo(*bytes);
        // The stub takes its length as an int, so a longer stream is refused before the cast below
        // could change its value.
        if (!info || info->frames > std::numeric_limits<int>::max())
            return Fail(path, "not an Ogg Vorbis file with a known length");
        return AudioClip::CreateStub(ClipName(path), static_cast<int>(info->frames), info->channels,
                                     info->sampleRate, *ogg);
    }
    if (auto text = Resources::ReadText(path)) {
        std::string error;
        auto clip = ToneClipFromJson(ClipName(path), *text, error);
        return clip ? clip : Fail(path, error);
    }
    return nullptr;
}

namespace {
// The lambda is run for its side effect, during static initialization; no code here reads the
// constant.
[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterLoader<AudioClip>(LoadAudioClip);
    return true;
}();
}  // namespace

}  // namespace engine

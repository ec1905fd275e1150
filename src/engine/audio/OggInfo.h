// The format and length of an Ogg Vorbis file, read from its headers and its
// last page without decoding, so a headless clip can know how long it plays.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct OggVorbisInfo {
    int channels = 0;
    int sampleRate = 0;
    long long frames = 0;  // samples per channel
};

std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::string_view bytes);

}  // namespace engine

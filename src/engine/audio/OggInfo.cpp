#include "engine/audio/OggInfo.h"

#include <cstdint>

namespace engine {

namespace {
constexpr size_t kPageHeaderSize = 27;  // up to and including the segment count

uint64_t U64(std::string_view b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}
}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::string_view bytes) {
    if (bytes.size() < kPageHeaderSize || bytes.substr(0, 4) != "OggS") return std::nullopt;
    const size_t segments = static_cast<unsigned char>(bytes[26]);
    const size_t packet = kPageHeaderSize + segments;
    // The identification header: type 1, "vorbis", version, channels, rate.
    if (bytes.size() < packet + 16 || bytes[packet] != 1 || bytes.substr(packet + 1, 6) != "vorbis")
        return std::nullopt;
    OggVorbisInfo info;
    info.channels = static_cast<unsigned char>(bytes[packet + 11]);
    info.sampleRate = static_cast<int>(static_cast<uint32_t>(U64(bytes, packet + 12) & 0xffffffffu));
    if (info.channels == 0 || info.sampleRate <= 0) return std::nullopt;

    // The last page's granule position is the stream's length in frames.
    for (size_t at = bytes.rfind("OggS"); at != std::string_view::npos && at > 0;
         at = bytes.rfind("OggS", at - 1)) {
        if (at + kPageHeaderSize > bytes.size()) continue;
        const uint64_t granule = U64(bytes, at + 6);
        if (granule == UINT64_MAX) continue;  // a page where no packet ends
        info.frames = static_cast<long long>(granule);
        break;
    }
    if (info.frames <= 0) return std::nullopt;
    return info;
}

}  // namespace engine

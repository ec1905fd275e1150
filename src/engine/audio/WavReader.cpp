#include "engine/audio/WavReader.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t U32(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// One sample at `p` in the given encoding, as a float in [-1, 1].
float DecodeSample(const unsigned char* p, bool isFloat, int bits) {
    if (isFloat) {
        if (bits == 32) {
            uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
            float f;
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.f;
        case 24: {
            int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.f;
        }
        default: {
            const int32_t v =
                static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> ReadWav(std::string name, std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) {
                error = "format chunk is too short";
                return nullptr;
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || available < 40) {
                    error = "extensible format chunk is too short";
                    return nullptr;
                }
                format = U16(bytes, body + 24);  // the sub-format GUID starts with the plain code
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data chunk comes before the format chunk";
                return nullptr;
            }
            const bool isFloat = format == kFormatFloat;
            const bool bitsOk =
                isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if ((format != kFormatPcm && !isFloat) || !bitsOk) {
                error = "unsupported encoding (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)";
                return nullptr;
            }
            const int bytesPerSample = bits / 8;
            if (channels == 0 || rate == 0 || blockAlign != channels * bytesPerSample) {
                error = "inconsistent format: " + std::to_string(channels) + " channels, " +
                        std::to_string(rate) + " Hz, block of " + std::to_string(blockAlign) + " bytes";
                return nullptr;
            }
            const size_t dataBytes = std::min<size_t>(size, available);
            const size_t frames = dataBytes / blockAlign;
            if (frames == 0) {
                error = "data chunk holds no samples";
                return nullptr;
            }
            std::vector<float> samples(frames * channels);
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + body);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = DecodeSample(p + i * bytesPerSample, isFloat, bits);
            auto clip =
                AudioClip::FromSamples(std::move(name), channels, static_cast<int>(rate), std::move(samples));
            if (!clip) error = "the samples do not make a valid clip";
            return clip;
        }
        if (size > available) break;
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

}  // namespace engine

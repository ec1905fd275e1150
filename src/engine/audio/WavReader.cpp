/*
 * Turns the bytes of a RIFF/WAVE file into a clip in two steps. ReadLayout walks the chunks,
 * checks the encoding and notes in a WavLayout where the samples lie; DecodeSamples then trusts
 * that layout and does no bounds checks of its own, so it must get the same bytes. ReadWav runs
 * both steps at once, while ReadWavDecodedOnUse gives the clip a function that runs the second one
 * later.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian: the bytes 44 AC 00 00 (hex) read as 44100. The caller must have checked that four
// bytes exist at `at`.
uint32_t U32(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    // The top byte is widened first because it would otherwise promote to a signed int, where 128
    // or more shifted by 24 does not fit.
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
        // The most significant byte comes last in the file, so the loop starts there, whatever the
        // byte order of the machine.
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // Silence sits at 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
            return (static_cast<int>(p[0]) - 128) / 128.f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.f;
        case 24: {
            int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign of a 24-bit value by hand: FF FF FF reads as 0xFFFFFF, and taking
            // away 0x1000000 leaves -1.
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

// Where the samples of a WAV file are and how they are encoded.
struct WavLayout {
    bool isFloat = false;
    int bits = 0;
    int channels = 0;
    int rate = 0;
    size_t dataOffset = 0;
    // A frame is one sample for each channel. At least 1 once ReadLayout has succeeded.
    size_t frames = 0;
};

// The layout, or false with `error` saying what is wrong with the bytes.
bool ReadLayout(std::string_view bytes, WavLayout& layout, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Going on only with a whole 8-byte chunk header keeps `body` within the file, so `available`
    // cannot wrap below zero.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // The declared size and the bytes really present are checked apart, since either may
            // be too short for the fields read below.
            if (size < 16 || available < 16) {
                error = "format chunk is too short";
                return false;
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || available < 40) {
                    error = "extensible format chunk is too short";
                    return false;
                }
                format = U16(bytes, body + 24);  // the sub-format GUID starts with the plain code
            }
            haveFormat = true;
        } else if (id == "data") {
            // The samples cannot be interpreted without the format, and the walk ends at the first
            // data chunk, so a later format chunk would not be seen.
            if (!haveFormat) {
                error = "data chunk comes before the format chunk";
                return false;
            }
            const bool isFloat = format == kFormatFloat;
            const bool bitsOk =
                isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if ((format != kFormatPcm && !isFloat) || !bitsOk) {
                error = "unsupported encoding (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)";
                return false;
            }
            const int bytesPerSample = bits / 8;
            // Stereo 16-bit needs a block of 2 * 2 = 4 bytes. Passing this check also means
            // blockAlign is not zero, which the division below relies on.
            if (channels == 0 || rate == 0 || blockAlign != channels * bytesPerSample) {
                error = "inconsistent format: " + std::to_string(channels) + " channels, " +
                        std::to_string(rate) + " Hz, block of " + std::to_string(blockAlign) + " bytes";
                return false;
            }
            // With 1000 bytes declared but 10 present and a block of 4, this gives 2 frames and
            // ignores the last 2 bytes.
            const size_t dataBytes = std::min<size_t>(size, available);
            layout.frames = dataBytes / blockAlign;
            if (layout.frames == 0) {
                error = "data chunk holds no samples";
                return false;
            }
            layout.isFloat = isFloat;
            layout.bits = bits;
            layout.channels = channels;
            layout.rate = static_cast<int>(rate);
            layout.dataOffset = body;
            return true;
        }
        // Nothing can follow a chunk that runs past the end, and stopping here keeps the next
        // offset from running far beyond the file.
        if (size > available) break;
        // A 5-byte chunk with its body at 20 puts the next header at 26.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

// Samples stay interleaved as in the file: 100 stereo frames give 200 floats, left and right in
// turn.
std::vector<float> DecodeSamples(std::string_view bytes, const WavLayout& layout) {
    std::vector<float> samples(layout.frames * static_cast<size_t>(layout.channels));
    const int bytesPerSample = layout.bits / 8;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + layout.dataOffset);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = DecodeSample(p + i * bytesPerSample, layout.isFloat, layout.bits);
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> ReadWav(std::string name, std::string_view bytes, std::string& error) {
    WavLayout layout;
    if (!ReadLayout(bytes, layout, error)) return nullptr;
    auto clip =
        AudioClip::FromSamples(std::move(name), layout.channels, layout.rate, DecodeSamples(bytes, layout));
    if (!clip) error = "the samples do not make a valid clip";
    return clip;
}

std::shared_ptr<AudioClip> ReadWavDecodedOnUse(std::string name, std::string bytes, std::string& error) {
    WavLayout layout;
    if (!ReadLayout(bytes, layout, error)) return nullptr;
    // The frame count is passed on as an int, so a larger one must be refused before the cast
    // changes it.
    if (layout.frames > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the samples do not make a valid clip";
        return nullptr;
    }
    // The function below shares ownership of the bytes, so they live as long as any copy of it,
    // and copying it does not copy the file.
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    auto clip =
        AudioClip::CreateDecodedOnUse(std::move(name), static_cast<int>(layout.frames), layout.channels,
                                      layout.rate, [kept, layout] { return DecodeSamples(*kept, layout); });
    if (!clip) error = "the samples do not make a valid clip";
    return clip;
}

}  // namespace engine

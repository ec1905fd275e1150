/*
 * Builds a clip from a JSON description: it reads and checks the numbers, picks a waveform
 * function by name, and fills the sample buffer by calling it once per frame. The first check that
 * fails sets error and returns null. A stub description goes through the same checks but ends with
 * a length and format only.
 */
#include "engine/audio/ToneClip.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Waveform = float (*)(double phase);  // phase in [0, 1)

float Sine(double p) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
}
float Square(double p) {
    return p < 0.5 ? 1.f : -1.f;
}
// Rises from -1 at phase 0 to 1 at 0.5, then falls back towards -1; at 0.25 it is 4 * 0.25 - 1 =
// 0.
float Triangle(double p) {
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}
float Saw(double p) {
    return static_cast<float>(2.0 * p - 1.0);
}
float Silence(double) {
    return 0.f;
}

Waveform FindWaveform(const std::string& name) {
    if (name == "sine") return Sine;
    if (name == "square") return Square;
    if (name == "triangle") return Triangle;
    if (name == "saw") return Saw;
    if (name == "silence") return Silence;
    return nullptr;
}

// A missing key is no error and gives the fallback, but a key that is present must hold a finite
// number: null or a quoted "0.5" fails.
bool ReadNumber(const nlohmann::json& doc, const char* key, double fallback, double& out,
                std::string& error) {
    if (!doc.contains(key)) {
        out = fallback;
        return true;
    }
    if (!doc[key].is_number() || !std::isfinite(doc[key].get<double>())) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = doc[key].get<double>();
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> ToneClipFromJson(std::string name, std::string_view json, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    double seconds = 0, toneHz = 0, gain = 0, sampleRate = 0, channels = 0;
    if (!doc.contains("seconds")) {
        error = "\"seconds\" is missing";
        return nullptr;
    }
    if (!ReadNumber(doc, "seconds", 0, seconds, error) || !ReadNumber(doc, "toneHz", 440, toneHz, error) ||
        !ReadNumber(doc, "gain", 0.5, gain, error) ||
        !ReadNumber(doc, "sampleRate", 44100, sampleRate, error) ||
        !ReadNumber(doc, "channels", 1, channels, error))
        return nullptr;
    if (seconds <= 0 || sampleRate < 1 || channels < 1 || channels > 8) {
        error = "\"seconds\", \"sampleRate\" and \"channels\" must be positive (at most 8 channels)";
        return nullptr;
    }
    const std::string tone =
        doc.contains("tone") && doc["tone"].is_string() ? doc["tone"].get<std::string>() : "sine";
    const Waveform wave = FindWaveform(tone);
    if (!wave) {
        error = "unknown \"tone\" " + tone + " (sine, square, triangle, saw or silence)";
        return nullptr;
    }
    // Fractions are cut off, so 1.9 channels become 1. The frame count below uses the cut rate,
    // which is the one the clip gets.
    const int rate = static_cast<int>(sampleRate);
    const int ch = static_cast<int>(channels);
    // Stays a double until its range is checked, since the product may not fit an int; the limit
    // of 1e9 does.
    const double frameCount = std::round(seconds * rate);
    if (frameCount < 1 || frameCount > 1e9) {
        error = "\"seconds\" gives no usable number of samples";
        return nullptr;
    }
    const int frames = static_cast<int>(frameCount);
    if (doc.value("stub", false)) return AudioClip::CreateStub(std::move(name), frames, ch, rate);

    const float level = static_cast<float>(gain);
    auto clip = AudioClip::Create(std::move(name), frames, ch, rate, [&](std::span<float> out) {
        for (int f = 0; f < frames; ++f) {
            // The fraction of a cycle reached at this frame: 441 Hz at rate 44100 has done 1.5
            // cycles by frame 150, so the phase is 0.5. Working from f avoids the rounding error a
            // running sum would gather.
            const double phase = std::fmod(toneHz * f / rate, 1.0);
            // fmod keeps the sign, so a negative toneHz needs the shift into [0, 1): -0.25 becomes
            // 0.75.
            const float v = wave(phase < 0 ? phase + 1.0 : phase) * level;
            // Channels are interleaved and carry the same value; in stereo, frame 3 fills elements
            // 6 and 7. The index is a size_t because frames times channels can exceed an int.
            for (int c = 0; c < ch; ++c) out[static_cast<size_t>(f) * ch + c] = v;
        }
    });
    if (!clip) error = "the clip is too large";
    return clip;
}

}  // namespace engine

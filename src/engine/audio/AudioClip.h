// A sound the game can play: a name, a length and the sample format, with the
// samples themselves when they are in memory. Clips come from WAV files (read
// here), from generated data (AudioClip::Create, the JSON tone files), or are
// metadata-only stubs: an OGG file's clip knows its length and format from the
// file's headers, and the front end's audio output decodes the samples from
// sourceFile() itself, so headless runs never decode audio they cannot hear.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Fills the interleaved samples (lengthSamples * channels floats in [-1, 1]).
    using PcmFill = std::function<void(std::span<float> interleaved)>;

    // A clip of lengthSamples frames; silent when `fill` is empty. Null, with a
    // logged error, when any of the sizes is not positive or the clip is too big.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             const PcmFill& fill = {});
    // A clip over samples already decoded (interleaved; a trailing partial frame is dropped).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved);
    // Format and length only; the samples stay in `sourceFile` for the front end.
    static std::shared_ptr<AudioClip> CreateStub(std::string name, int lengthSamples, int channels,
                                                 int frequency, std::filesystem::path sourceFile = {});

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    bool hasData() const { return !data_.empty(); }
    const std::vector<float>& data() const { return data_; }
    const std::filesystem::path& sourceFile() const { return sourceFile_; }

  private:
    AudioClip(std::string name, int samples, int channels, int frequency)
        : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {}
    static bool ValidFormat(const std::string& name, long long lengthSamples, int channels, int frequency,
                            const char* operation);

    std::string name_;
    int samples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
    std::filesystem::path sourceFile_;
};

}  // namespace engine

// A sound the game can play: a name, a length and the sample format, with the
// samples themselves when they are in memory. Clips come from WAV files (read
// here), from generated data (AudioClip::Create, the JSON tone files), or are
// metadata-only stubs: an OGG file's clip knows its length and format from the
// file's headers, and the front end's audio output decodes the samples from
// sourceFile() itself, so headless runs never decode audio they cannot hear.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip whose samples are made by `decode` the first time data() is asked for
    // (a sound loaded with its scene but perhaps never played costs no decoding).
    // `decode` must give lengthSamples * channels values; fewer are padded with
    // silence and more are dropped. Null, with a logged error, on a bad format.
    using Decode = std::function<std::vector<float>()>;
    static std::shared_ptr<AudioClip> CreateDecodedOnUse(std::string name, int lengthSamples, int channels,
                                                         int frequency, Decode decode);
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

    // The clip has samples here (in memory, or made at the first data() call).
    bool hasData() const { return decodedOnUse_ || !data_.empty(); }
    // The interleaved samples; a clip decoded on use decodes them now, once
    // (safe from any thread).
    const std::vector<float>& data() const;
    // The samples are in memory now (false for a stub, and for a clip decoded on
    // use until its samples were first asked for).
    bool samplesInMemory() const { return inMemory_.load(std::memory_order_acquire); }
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
    mutable std::vector<float> data_;
    std::filesystem::path sourceFile_;
    // Set only for a clip decoded on use; run once, then released with what it holds.
    bool decodedOnUse_ = false;
    mutable Decode decode_;
    mutable std::once_flag decodeOnce_;
    mutable std::atomic<bool> inMemory_{false};
};

}  // namespace engine

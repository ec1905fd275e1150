/*
 * Builds clips whose samples are filled at once, handed over, decoded later or absent. The
 * factories refuse sizes that are not positive, so length() can divide by the frequency of any
 * clip they return. A deferred clip gets its samples in data(), where call_once lets one thread
 * decode and inMemory_ tells later callers that the buffer is ready.
 */
#include "engine/audio/AudioClip.h"

#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {
// A quarter of a gigabyte of floats; anything larger is a broken header or a
// mistake, not a sound effect.
constexpr long long kMaxSampleValues = 64ll * 1024 * 1024;
}  // namespace

// The length is a long long so that FromSamples can have its frame count checked before narrowing
// it to int. The operation only labels the log line.
bool AudioClip::ValidFormat(const std::string& name, long long lengthSamples, int channels, int frequency,
                            const char* operation) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Log::Error(std::string("[AudioClip.") + operation + "] " + name + ": length " +
                   std::to_string(lengthSamples) + ", channels " + std::to_string(channels) +
                   " and frequency " + std::to_string(frequency) + " must all be positive");
        return false;
    }
    // The limit counts values over all channels: 67,108,864 in total, or 33,554,432 frames in
    // stereo.
    if (lengthSamples * channels > kMaxSampleValues || lengthSamples > std::numeric_limits<int>::max()) {
        Log::Error(std::string("[AudioClip.") + operation + "] " + name + ": " +
                   std::to_string(lengthSamples) + " frames of " + std::to_string(channels) +
                   " channels is too large for a clip");
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             const PcmFill& fill) {
    if (!ValidFormat(name, lengthSamples, channels, frequency, "Create")) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    // Zeroed first, so anything the fill does not write stays silent.
    clip->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.f);
    if (fill) fill(std::span<float>(clip->data_));
    clip->inMemory_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
    // The test avoids dividing by zero; bad channel counts then give 0 frames and ValidFormat
    // reports them. Seven values in stereo make 3 frames, and the resize below keeps 6.
    const long long frames = channels > 0 ? static_cast<long long>(interleaved.size()) / channels : 0;
    if (!ValidFormat(name, frames, channels, frequency, "FromSamples")) return nullptr;
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), static_cast<int>(frames), channels, frequency));
    interleaved.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    clip->data_ = std::move(interleaved);
    clip->inMemory_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDecodedOnUse(std::string name, int lengthSamples, int channels,
                                                         int frequency, Decode decode) {
    if (!ValidFormat(name, lengthSamples, channels, frequency, "CreateDecodedOnUse")) return nullptr;
    if (!decode) {
        Log::Error("[AudioClip.CreateDecodedOnUse] " + name + ": no decoder given");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    // Only stored here; the format was checked up front because data() later sizes the buffer from
    // it without another check.
    clip->decode_ = std::move(decode);
    clip->decodedOnUse_ = true;
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    // The acquire pairs with the release store below: a thread that reads true also sees the
    // filled data_ and can skip call_once.
    if (decodedOnUse_ && !inMemory_.load(std::memory_order_acquire)) {
        std::call_once(decodeOnce_, [this] {
            std::vector<float> samples = decode_();
            samples.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0.f);
            data_ = std::move(samples);
            // Cleared only after decoding succeeded. If the decoder throws, call_once stays open
            // and the next call can try again with decode_ intact.
            decode_ = nullptr;
            // Must come last, since other threads read data_ without waiting once this is true.
            inMemory_.store(true, std::memory_order_release);
        });
    }
    return data_;
}

std::shared_ptr<AudioClip> AudioClip::CreateStub(std::string name, int lengthSamples, int channels,
                                                 int frequency, std::filesystem::path sourceFile) {
    // Only positive sizes are required. ValidFormat is called just for its log line, and its size
    // limit does not apply because a stub allocates no samples.
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        ValidFormat(name, lengthSamples, channels, frequency, "CreateStub");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    clip->sourceFile_ = std::move(sourceFile);
    return clip;
}

}  // namespace engine

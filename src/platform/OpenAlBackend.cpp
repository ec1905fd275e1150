/*
 * Plays the engine's voices through OpenAL, tying each voice id to an AL source and each clip to
 * an AL buffer that its voices share. Starting a voice finds or builds its buffer, takes a new
 * source, applies the settings and plays; later updates, pauses and stops look the source up by
 * id. Device and context are stored only once both work, so a null device is the one sign of
 * silent running. Buffers watch their clips through weak pointers and are swept whenever a voice
 * is stopped.
 */
#include "platform/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"

// Returns the sample frames per channel, zero or negative on failure, and hands over a malloc'ed
// block of interleaved samples that the caller must release with free.
extern "C" int stb_vorbis_decode_filename(const char* filename, int* channels, int* sample_rate,
                                          short** output);

namespace platform {

namespace {

// Clamps before scaling, because a sample outside -1..1 would not fit in 16 bits. So 1.5 becomes
// 32767, -1 becomes -32767 and 0.5 (16383.5) rounds to 16384.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    });
    return out;
}

// Anything but one channel counts as stereo here, so BufferFor turns other counts away before
// asking.
ALenum FormatFor(int channels) {
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// The most the game plays at once is 116 voices: the effect ring of 50 sources
// and its music, and the sound framework's pool of 64 and its music. Its clips
// are mono; a few stereo sources are kept for music. The context asks for
// these and for no effect sends (the game uses no reverb or filters): each
// voice the mixer sets up front carries its sends' state. A library may keep
// more sources than asked (OpenAL Soft keeps at least 256); then the sends are
// what the asking saves.
constexpr ALCint kMonoSources = 124;
constexpr ALCint kStereoSources = 4;

// Returns a context that is not yet current, or null when the device gives none even with its own
// defaults.
ALCcontext* CreateContext(ALCdevice* device) {
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources};
    // The send attribute belongs to the EFX extension, so a device without it is not asked.
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
    // AL reads the attributes as key and value pairs up to a zero, so this must stay last.
    attributes.push_back(0);
    if (ALCcontext* context = alcCreateContext(device, attributes.data())) return context;
    engine::Log::Warning(
        "[OpenAlBackend] the sound device refused the asked source and send counts; using its own");
    return alcCreateContext(device, nullptr);
}

}  // namespace

// Each failure leaves both handles null. The methods that could reach AL without a voice test the
// device, and the others find no voice in the empty map.
OpenAlBackend::OpenAlBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        engine::Log::Warning("[OpenAlBackend] no sound device opened; the game runs silent");
        return;
    }
    ALCcontext* context = CreateContext(device);
    if (!context || !alcMakeContextCurrent(context)) {
        engine::Log::Warning("[OpenAlBackend] the sound device gave no context; the game runs silent");
        // Undone in reverse order: a context may exist yet refuse to become current, and it has to
        // go before its device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    // The game sets its own distances; the inverse-distance model with clamping
    // matches its logarithmic roll-off.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// The order matters: AL will not delete a buffer still attached to a source, and both need the
// current context. That context is then released before it is destroyed, and the device closes
// last.
OpenAlBackend::~OpenAlBackend() {
    if (!device_) return;
    for (auto& [id, source] : voices_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Returns the clip's AL buffer, building it on first use, or 0 when the clip has nothing playable.
// AL gives no real buffer the name 0. A failure is not remembered, so the next start of that clip
// tries again.
unsigned int OpenAlBackend::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        // The map is keyed by address, and a new clip can be allocated where a dead one stood.
        // Only a weak pointer that still locks to this same clip proves the entry is its own;
        // otherwise the stale buffer is dropped and rebuilt.
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    std::vector<int16_t> pcm;
    int channels = clip->channels(), frequency = clip->frequency();
    if (clip->hasData()) {
        pcm = ToPcm16(clip->data());
    } else if (!clip->sourceFile().empty()) {
        short* decoded = nullptr;
        // The decoder overwrites the clip's channel count and frequency with those of the file. It
        // counts frames, so 1000 stereo frames are 2000 samples.
        const int frames =
            stb_vorbis_decode_filename(clip->sourceFile().string().c_str(), &channels, &frequency, &decoded);
        if (frames > 0 && decoded)
            pcm.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
        // Freed on failure too; free accepts the null left when nothing was decoded.
        std::free(decoded);
    }
    // Must precede FormatFor, which knows only mono and stereo.
    if (pcm.empty() || channels < 1 || channels > 2) {
        engine::Log::Warning("[OpenAlBackend] clip " + clip->name() + " has no playable samples");
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatFor(channels), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 frequency);
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

// Writes all settings each time, so StartVoice and UpdateVoice share it and a voice can change
// between positioned and unpositioned while it plays.
void OpenAlBackend::Apply(unsigned int source, const engine::VoiceSettings& s) {
    alSourcef(source, AL_GAIN, std::max(0.f, s.gain));
    // AL accepts only a pitch above zero, hence the lower bound.
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.f));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // The blend acts as a switch: 0.5 and below is unpositioned, anything above is fully
    // positioned.
    const bool positioned = s.spatialBlend > 0.5f;
    alSourcei(source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
    if (positioned) {
        alSource3f(source, AL_POSITION, s.position.x, s.position.y, -s.position.z);
        // With a minimum of 1 and a maximum of 20, a voice 4 units away plays at 1/4 gain, and
        // beyond 20 it stays at 1/20. The reference is kept above zero because the model divides
        // by distances built on it.
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, s.minDistance));
        alSourcef(source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
    } else {
        // Relative to the listener, the origin is the listener itself, so distance and direction
        // have no effect. It also clears the position left from a positioned state.
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    }
}

void OpenAlBackend::StartVoice(engine::VoiceId id, const engine::VoiceSettings& settings,
                               float offsetSeconds) {
    if (!device_ || !settings.clip) return;
    // Frees the source an earlier voice holds under this id; otherwise the map entry would be
    // overwritten and that source lost.
    StopVoice(id);
    const ALuint buffer = BufferFor(settings.clip);
    if (!buffer) return;
    ALuint source = 0;
    alGetError();  // an error left by an earlier call is not this one's
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedOutOfSources_)
            engine::Log::Warning("[OpenAlBackend] no sound source left for a voice beyond the " +
                                 std::to_string(voices_.size()) + " playing; such voices stay silent");
        warnedOutOfSources_ = true;
        return;
    }
    // The buffer goes on before the offset, since AL needs it to turn seconds into a sample
    // position.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, settings);
    alSourcef(source, AL_SEC_OFFSET, std::max(0.f, offsetSeconds));
    alSourcePlay(source);
    voices_[id] = source;
}

void OpenAlBackend::UpdateVoice(engine::VoiceId id, const engine::VoiceSettings& settings) {
    if (auto it = voices_.find(id); it != voices_.end()) Apply(it->second, settings);
}

// Resuming relies on AL continuing a paused source where it stopped. Playing a source that is
// already playing starts it over, so unpause only a paused voice.
void OpenAlBackend::PauseVoice(engine::VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (paused)
        alSourcePause(it->second);
    else
        alSourcePlay(it->second);
}

// A voice that ends by itself keeps its source until this runs for its id, so finished voices
// still count in voices_. The source is deleted before the sweep so that it no longer holds its
// buffer.
void OpenAlBackend::StopVoice(engine::VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
    FreeUnusedBuffers();
}

void OpenAlBackend::FreeUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Asks the device for what it granted, which may differ from the constants above; 0 without a
// device.
int OpenAlBackend::sourceLimit() const {
    if (!device_) return 0;
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_STEREO_SOURCES, 1, &stereo);
    return mono + stereo;
}

void OpenAlBackend::UpdateListener(const engine::ListenerSettings& s) {
    if (!device_) return;
    // The world is left-handed (+Z forward); OpenAL is right-handed, so Z flips
    // for the listener and every positioned voice alike.
    alListener3f(AL_POSITION, s.position.x, s.position.y, -s.position.z);
    // With no rotation, forward (0,0,1) becomes (0,0,-1) after the flip, which is AL's own default
    // facing. AL wants the six floats as forward, then up.
    const glm::vec3 at = s.rotation * glm::vec3(0, 0, 1), up = s.rotation * glm::vec3(0, 1, 0);
    const float orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    // The listener's gain multiplies that of each voice, which makes it the master volume.
    alListenerf(AL_GAIN, std::max(0.f, s.volume));
}

}  // namespace platform

/*
 * Keeps the main clip and the one-shots as Voice records and makes the sound output follow them.
 * Play, Stop, Pause and SetTime change only the records and queue stops; the output hears of new
 * voices, settings and pauses in SyncOutput, which AudioSystem calls each frame after
 * KeepFieldsInRange, Advance and a flush of the queued stops. The started flag joins the two
 * sides: it is set when the output is given the voice, and only then does the position move or a
 * stop need sending.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

// Shared by all sources, so two of them do not hand the output the same id. Counting begins at 1,
// which leaves 0 for a Voice that has not been given one.
std::atomic<VoiceId> nextVoiceId{1};

// Clamping alone would let a NaN through, so any value that is not finite takes the fallback: a
// pitch of 5 becomes 3, but an infinite pitch becomes 1.
float Fit(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

// ---- playing ---------------------------------------------------------------

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("[AudioSource.") + operation + "] cannot play a disabled audio source: " +
                 (gameObject() ? name() : std::string("(no object)")));
    return false;
}

AudioSource::Voice AudioSource::NewVoice(const std::shared_ptr<AudioClip>& voiceClip, bool oneShot) const {
    Voice v;
    v.id = nextVoiceId++;
    v.clip = voiceClip;
    v.oneShot = oneShot;
    v.createdFrame = Time::FrameCount();
    return v;
}

// Queues the stop rather than sending it. A voice the output was not given needs none, and
// clearing started makes a second call do nothing.
void AudioSource::Retire(Voice& voice) {
    if (!voice.started) return;
    if (AudioSystem* audio = AudioSystem::Existing()) audio->QueueStop(voice.id);
    voice.started = false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    KeepFieldsInRange();
    if (main_) Retire(*main_);
    main_.reset();
    if (clip) main_ = NewVoice(clip, false);  // no clip plays silence: nothing at all
}

void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay("PlayDelayed")) return;
    Play();
    // Play has just made a voice the output does not have yet, so the delay is in place before
    // SyncOutput first sees it. Negative and non-finite delays become 0.
    if (main_) main_->delay = std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Error("[AudioSource.PlayOneShot] called with no clip on " +
                   (gameObject() ? name() : std::string("?")));
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    Voice v = NewVoice(oneShotClip, true);
    // There is no upper limit here, so a one-shot's gain can pass 1: volume 0.5 with a scale of 3
    // gives 1.5.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 1.f;
    oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
    if (main_) Retire(*main_);
    main_.reset();
    for (Voice& v : oneShots_) Retire(v);
    oneShots_.clear();
}

// The mark is on the voices, not on the source: a Play or PlayOneShot made after this creates an
// unpaused voice.
void AudioSource::Pause() {
    if (main_) main_->paused = true;
    for (Voice& v : oneShots_) v.paused = true;
}

void AudioSource::UnPause() {
    if (main_) main_->paused = false;
    for (Voice& v : oneShots_) v.paused = false;
}

// After a change of clip the old voice stays in main_ until Advance retires it; until then callers
// are told there is none.
const AudioSource::Voice* AudioSource::MainVoice() const {
    // Giving the source another clip ends what it was playing.
    return main_ && main_->clip == clip ? &*main_ : nullptr;
}

bool AudioSource::isPlaying() const {
    const Voice* m = MainVoice();
    if (m && !m->paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.paused; });
}

float AudioSource::time() const {
    const Voice* m = MainVoice();
    return m ? static_cast<float>(m->position) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (!MainVoice()) return;  // only a playing clip has a position
    if (!std::isfinite(seconds)) {
        Log::Error("[AudioSource.time] time must be a number on " + name());
        return;
    }
    Voice& m = *main_;
    // The very end is a valid position; Advance then ends the clip, or wraps it when looping.
    m.position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(m.clip->length()));
    // The output restarts the clip at the new position.
    Retire(m);
    // The queued stop names the old id, so the restarted voice gets its own. The rest of the
    // record, such as paused and delay, carries over.
    m.id = nextVoiceId++;
}

void AudioSource::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // The stops wait in AudioSystem's queue, so they still reach the output after this source has
    // left its list.
    Stop();
    if (AudioSystem* audio = AudioSystem::Existing()) audio->Remove(this);
}

// ---- the frame's audio step --------------------------------------------------

void AudioSource::KeepFieldsInRange() {
    volume = Fit(volume, 0.f, 1.f, 1.f);
    pitch = Fit(pitch, 0.f, 3.f, 1.f);
    spatialBlend = Fit(spatialBlend, 0.f, 1.f, 0.f);
    priority = std::clamp(priority, 0, 256);
    dopplerLevel = Fit(dopplerLevel, 0.f, 5.f, 1.f);
    spread = Fit(spread, 0.f, 360.f, 0.f);
    minDistance = Fit(minDistance, 0.f, 1e30f, 1.f);
    // minDistance must be settled first, as std::clamp needs its low bound not to exceed the high
    // one. With minDistance 600 and a NaN here, the result is 600, not 500.
    maxDistance = Fit(maxDistance, minDistance, 1e30f, std::max(500.f, minDistance));
}

// Returns false once the clip is over. A looping 2 second clip at 1.9, moved on by 0.3 at pitch 1,
// reaches 2.2 and wraps to 0.2, so the overshoot is kept. A clip of no length ends even when
// looping, since fmod by 0 gives NaN.
bool AudioSource::AdvanceVoice(Voice& voice, double seconds, bool looping) {
    const double length = voice.clip->length();
    voice.position += seconds * pitch;
    if (voice.position < length) return true;
    if (!looping || length <= 0) return false;
    voice.position = std::fmod(voice.position, length);
    return true;
}

void AudioSource::Advance(double seconds, int frame) {
    if (main_ && main_->clip != clip) {  // replaced clip: the old one is over
        Retire(*main_);
        main_.reset();
    }
    // A wait counts from the frame after PlayDelayed; a sound counts from the
    // frame after the output started it, so both start from their beginning.
    if (main_ && !main_->paused) {
        if (main_->delay > 0) {
            // When the wait reaches 0 the voice is started by the SyncOutput of the same frame:
            // 0.01 left and a step of 0.016 leave 0, not a negative delay.
            if (main_->createdFrame < frame) main_->delay = std::max(main_->delay - seconds, 0.0);
        } else if (main_->started && !AdvanceVoice(*main_, seconds, loop)) {
            Retire(*main_);
            main_.reset();
        }
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (!it->paused && it->started && !AdvanceVoice(*it, seconds, false)) {
            Retire(*it);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

VoiceSettings AudioSource::SettingsFor(const Voice& voice) const {
    VoiceSettings s;
    s.clip = voice.clip;
    // Muting changes only the gain; the voices keep advancing, so unmuting finds them further on.
    s.gain = mute ? 0.f : volume * voice.volumeScale;
    s.pitch = pitch;
    s.loop = !voice.oneShot && loop;
    s.priority = priority;
    s.spatialBlend = spatialBlend;
    s.position = transform() ? transform()->position() : glm::vec3(0.f);
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.rolloffMode = rolloffMode;
    s.dopplerLevel = dopplerLevel;
    s.spread = spread;
    return s;
}

void AudioSource::SyncOutput(AudioBackend& output, bool listenerPaused) {
    auto sync = [&](Voice& v) {
        if (v.delay > 0) return;  // still waiting to be heard
        const VoiceSettings settings = SettingsFor(v);
        const bool paused = v.paused || (listenerPaused && !ignoreListenerPause);
        if (!v.started) {
            output.StartVoice(v.id, settings, static_cast<float>(v.position));
            v.started = true;
            v.sent = settings;
            v.outputPaused = false;
        } else if (!(settings == v.sent)) {
            output.UpdateVoice(v.id, settings);
            v.sent = settings;
        }
        // A voice that should begin paused is started above with outputPaused false, so this test
        // then sends its pause in the same call.
        if (paused != v.outputPaused) {
            output.PauseVoice(v.id, paused);
            v.outputPaused = paused;
        }
    };
    if (main_) sync(*main_);
    for (Voice& v : oneShots_) sync(v);
}

// Stops go straight to the old output, because a queued one would be flushed to its successor.
// Positions are kept, so the next sync starts each voice where it had got to.
void AudioSource::MoveToOutput(AudioBackend& old) {
    auto move = [&](Voice& v) {
        if (v.started) old.StopVoice(v.id);
        v.started = false;
    };
    if (main_) move(*main_);
    for (Voice& v : oneShots_) move(v);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioSource, "engine::AudioSource") {
    type.Field("clip", &engine::AudioSource::clip)
        .Field("volume", &engine::AudioSource::volume)
        .Field("pitch", &engine::AudioSource::pitch)
        .Field("loop", &engine::AudioSource::loop)
        .Field("mute", &engine::AudioSource::mute)
        .Field("priority", &engine::AudioSource::priority)
        .Field("playOnAwake", &engine::AudioSource::playOnAwake)
        .Field("ignoreListenerPause", &engine::AudioSource::ignoreListenerPause)
        .Field("spatialBlend", &engine::AudioSource::spatialBlend)
        .Field("minDistance", &engine::AudioSource::minDistance)
        .Field("maxDistance", &engine::AudioSource::maxDistance)
        .Field("rolloffMode", &engine::AudioSource::rolloffMode)
        .Field("dopplerLevel", &engine::AudioSource::dopplerLevel)
        .Field("spread", &engine::AudioSource::spread);
}

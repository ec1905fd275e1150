// The simple one-clip player that UI pieces use (a pop-up's bounce, a badge's
// pulse): play, stop, rewind, once or looping, no state machine.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/animation/ClipBindings.h"

namespace engine {

class AnimationClip;

// Default follows the clip's own loop flag.
enum class WrapMode { Default, Once, Loop };

class Animation : public Component {
  public:
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;  // plays from the start each time it becomes live
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1.f;

    Animation();

    // Plays the clip from its start (restarting it when already playing).
    void Play();
    // Stops and goes back to the start; the pose stays where it was.
    void Stop();
    // Back to the start, posed there; playing or not as before.
    void Rewind();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return time_; }

    // One step of `seconds`; the animation system calls it once a frame.
    void Advance(float seconds);

    void OnEnable() override;

  private:
    friend class AnimationSystem;

    bool Loops() const;
    void PoseAt(float seconds);

    ClipBindings bindings_;
    float time_ = 0.f;
    bool playing_ = false;
    bool registered_ = false;
};

}  // namespace engine

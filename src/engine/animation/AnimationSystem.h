// The per-engine list of live animators and legacy animations, stepped once a
// frame in FramePhase::Animation (after Update and routines, before LateUpdate).
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/detail/LiveList.h"

namespace engine {

class Engine;
class Animator;
class Animation;

class AnimationSystem {
  public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Components add themselves when they become live; they drop out of the
    // list on the next step once destroyed, disabled or inactive.
    void Add(Animator* animator);
    void Add(Animation* animation);

    // The current engine's system, made on first use; null outside an engine.
    static AnimationSystem* Current();

  private:
    void Step();
    template <class T, class StepFn>
    static void StepAll(LiveList<T>& list, StepFn step);

    Engine& engine_;
    int systemId_ = 0;
    LiveList<Animator> animators_;
    LiveList<Animation> animations_;
};

}  // namespace engine

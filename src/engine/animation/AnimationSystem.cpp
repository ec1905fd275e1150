#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    systemId_ = engine_.AddSystem(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {
    engine_.RemoveSystem(systemId_);
}

AnimationSystem* AnimationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator* animator) {
    animators_.Add(animator);
}
void AnimationSystem::Add(Animation* animation) {
    animations_.Add(animation);
}

// Steps the components listed at the start; ones made live meanwhile wait for
// the next frame. Components that stopped being live leave the list and add
// themselves again when they come back.
template <class T, class StepFn>
void AnimationSystem::StepAll(LiveList<T>& list, StepFn step) {
    for (const Ref<T>& ref : list.Handles()) {
        T* item = ref.Get();
        if (!item) continue;
        if (!item->isActiveAndEnabled()) {
            item->registered_ = false;
            list.Remove(item);
            continue;
        }
        step(*item);
    }
}

void AnimationSystem::Step() {
    const float scaled = Time::DeltaTime();
    // Unscaled time is clipped like the scaled clock, so a stall does not skip a UI animation to its end.
    const float unscaled = std::min(Time::UnscaledDeltaTime(), Time::kMaximumDeltaTime);
    StepAll(animators_, [&](Animator& a) {
        a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    });
    StepAll(animations_, [&](Animation& a) { a.Advance(scaled); });
}

}  // namespace engine

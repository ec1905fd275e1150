/*
 * Copies an animation event with the current frame number into the test's list, if one is set,
 * then calls the optional hook; also registers the journal type.
 */
#include "AnimatorTestSupport.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

ENGINE_REGISTER_TYPE(anim_test::EventJournal, "anim_test::EventJournal") {
    type.Field("label", &anim_test::EventJournal::label);
}

namespace anim_test {

void EventJournal::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (out)
        out->push_back({label, e.name, e.stateName, e.layer, e.normalizedTime, engine::Time::FrameCount(),
                        e.floatParameter, e.stringParameter});
    if (onEvent) onEvent(e);
}

}  // namespace anim_test

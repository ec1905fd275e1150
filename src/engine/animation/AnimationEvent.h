// What an animator hands to OnAnimationEvent of the components on its object
// when a state's playback crosses one of the state's events.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Animator;

struct AnimationEvent {
    std::string name;
    std::optional<float> floatParameter;
    std::optional<std::string> stringParameter;
    std::string stateName;
    int layer = 0;
    float normalizedTime = 0.f;    // the event's place in its state, 0..1
    Animator* animator = nullptr;  // the sender; valid during the call only
};

}  // namespace engine

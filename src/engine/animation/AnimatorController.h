// A state machine asset for animators ("Animators/Player"): layers of states,
// each state playing a clip (or just lasting a while), moving on to a next
// state when it ends, switched by named triggers, and raising named events at
// normalised times.
//
//   {"layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "clip": "Clips/Player/Idle", "loop": true},
//       {"name": "Jump", "clip": "Clips/Player/Jump", "speed": 1.5, "next": "Run",
//        "events": [{"time": 0.4, "name": "Create_IlsumBullet"},
//                   {"time": 0.9, "name": "StartSlowMotion", "float": 0.2}]},
//       {"name": "Wait", "length": 0.5, "next": "Idle"}],
//     "triggers": [{"name": "Hit", "from": ["Idle", "Run"], "to": "Hit"},
//                  {"name": "show", "to": "Show"}]}]}
//
// A state with a clip lasts as long as the clip and loops as the clip does
// unless it says "loop" itself; a state without one lasts "length" seconds
// (1 when not given). A trigger entry without "from" fires from any state,
// the current one included (so a trigger can restart its own state).
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

struct AnimatorStateEvent {
    float time = 0.f;  // normalised, 0..1
    std::string name;
    float floatParameter = NAN;   // NaN: the event carries no number
    std::string stringParameter;  // empty: the event carries no text
};

struct AnimatorState {
    std::string name;
    std::string clip;  // resource path, empty for none
    float length = 1.f;
    bool loop = false;
    float speed = 1.f;
    std::string next;
    std::vector<AnimatorStateEvent> events;  // sorted by time once loaded

    // Filled when the controller is loaded.
    std::shared_ptr<AnimationClip> clipAsset;
    int nextIndex = -1;
};

struct AnimatorTrigger {
    std::string name;
    std::vector<std::string> from;  // empty: any state
    std::string to;
    float normalizedTime = 0.f;  // where the target state starts

    // Filled when the controller is loaded.
    std::vector<int> fromIndices;
    int toIndex = -1;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.f;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTrigger> triggers;

    int defaultIndex = -1;  // -1 only for a layer without states
    int FindState(std::string_view stateName) const;
};

class AnimatorController {
  public:
    std::string name;  // the resource path it was loaded from
    std::vector<AnimatorLayer> layers;

    int FindLayer(std::string_view layerName) const;
    bool HasTrigger(std::string_view triggerName) const;

    // Builds a controller from its JSON text, loading the clips its states name.
    // Problems are logged against `name`, one line each, and left out: broken
    // text gives a controller without layers; an unknown "next", "to" or
    // "from" state is ignored; a bad length or speed falls back to 1.
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string_view name);

  private:
    void Resolve();
};

}  // namespace engine

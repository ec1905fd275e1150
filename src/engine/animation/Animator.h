// Plays an AnimatorController on its object: each frame (in the Animation
// phase) it advances the state of every layer, poses the object's parts from
// the states' clips, follows "next state" and trigger transitions, and hands
// the events crossed to OnAnimationEvent of every live component of its object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBindings.h"
#include "engine/animation/StatePlayback.h"

namespace engine {

// Normal follows the scaled frame time; UnscaledTime keeps playing while the
// game is slowed or paused (menus, pop-ups).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator();

    // Switches `layer` to `stateName` at `normalizedTime`. Layer -1 is the first
    // layer that has the state. A negative time keeps the current time when the
    // state is already playing and starts a new one from 0. An unknown state
    // is one error line; the current state stays.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
    // Plays the current state of `layer` (every layer for -1) from its start.
    void Restart(int layer = -1);
    // Puts the parts back in their rest pose and every layer in its default
    // state at 0, with no trigger set: as if just created.
    void Rebind();

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) > 0; }

    // Parameters kept for game code to read back; transitions do not read them.
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    int layerCount() const;
    // Empty for a layer that does not exist or has no states.
    std::string GetCurrentStateName(int layer) const;
    bool IsInState(int layer, std::string_view stateName) const;
    float GetCurrentNormalizedTime(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;

    // One step of `seconds` (already chosen by update mode, before `speed`).
    // The animation system calls it once a frame; tests may call it directly.
    void Advance(float seconds);

    void OnEnable() override;

  private:
    friend class AnimationSystem;

    // The layers follow the controller; a controller swapped in by game code
    // is picked up here.
    bool EnsureLayers();
    void ApplyTriggers();
    void Pose();
    std::string Describe() const;

    std::shared_ptr<AnimatorController> built_;  // the controller the layers were made for
    std::vector<LayerPlayback> layers_;
    std::unordered_set<std::string> triggers_;
    std::unordered_set<std::string> unknownTriggersReported_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, int> ints_;
    ClipBindings bindings_;
    std::vector<CrossedEvent> crossed_;
    bool registered_ = false;  // in the animation system's list
};

}  // namespace engine

/*
 * Loads animator controllers from text and prepares them for playback. FromText fills the
 * registered fields, attaches each state's clip, and then calls Resolve, which turns state names
 * into indices and repairs bad values with a logged error for most of them. Animator works from
 * those indices and does not look names up while stepping. The clips must be attached before
 * Resolve runs, because a state with a clip takes its length from it.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationAssetText.h"
#include "engine/animation/AnimationClip.h"

ENGINE_REGISTER_TYPE(engine::AnimatorStateEvent, "engine::AnimatorStateEvent") {
    type.Field("time", &engine::AnimatorStateEvent::time)
        .Field("name", &engine::AnimatorStateEvent::name)
        .Field("float", &engine::AnimatorStateEvent::floatParameter)
        .Field("string", &engine::AnimatorStateEvent::stringParameter);
}

// The clip is registered by name only; `clipAsset` and `nextIndex` are derived after loading and
// have no field of their own.
ENGINE_REGISTER_TYPE(engine::AnimatorState, "engine::AnimatorState") {
    type.Field("name", &engine::AnimatorState::name)
        .Field("clip", &engine::AnimatorState::clip)
        .Field("length", &engine::AnimatorState::length)
        .Field("loop", &engine::AnimatorState::loop)
        .Field("speed", &engine::AnimatorState::speed)
        .Field("next", &engine::AnimatorState::next)
        .Field("events", &engine::AnimatorState::events);
}

ENGINE_REGISTER_TYPE(engine::AnimatorTrigger, "engine::AnimatorTrigger") {
    type.Field("name", &engine::AnimatorTrigger::name)
        .Field("from", &engine::AnimatorTrigger::from)
        .Field("to", &engine::AnimatorTrigger::to)
        .Field("normalizedTime", &engine::AnimatorTrigger::normalizedTime);
}

ENGINE_REGISTER_TYPE(engine::AnimatorLayer, "engine::AnimatorLayer") {
    type.Field("name", &engine::AnimatorLayer::name)
        .Field("weight", &engine::AnimatorLayer::weight)
        .Field("defaultState", &engine::AnimatorLayer::defaultState)
        .Field("states", &engine::AnimatorLayer::states)
        .Field("triggers", &engine::AnimatorLayer::triggers);
}

// The controller's name is not a field: FromText takes it from its argument.
ENGINE_REGISTER_TYPE(engine::AnimatorController, "engine::AnimatorController") {
    type.Field("layers", &engine::AnimatorController::layers);
}

namespace engine {

// Returns the first exact match, or -1. Of two states with the same name, the later one cannot be
// reached by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Searches all layers and does not ask whether the trigger's target resolved, so a trigger that
// leads nowhere still counts as known.
bool AnimatorController::HasTrigger(std::string_view triggerName) const {
    for (const AnimatorLayer& layer : layers)
        for (const AnimatorTrigger& t : layer.triggers)
            if (t.name == triggerName) return true;
    return false;
}

// Does not return null: text that cannot be parsed yields a controller with just its name set.
std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                 std::string_view name) {
    RegisterAnimationAssets();  // the states' clips load through Resources
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(name);
    std::optional<Json> doc = ParseAnimationAsset(text, "controller", name);
    if (!doc) return controller;
    FieldContext ctx;
    ctx.document = controller->name;
    FromJson(*controller, *doc, ctx);

    // A state that does not say whether it loops follows its clip.
    const Json* layersJson =
        doc->contains("layers") && (*doc)["layers"].is_array() ? &(*doc)["layers"] : nullptr;
    for (size_t l = 0; layersJson && l < controller->layers.size() && l < layersJson->size(); ++l) {
        // A layer or a states list of the wrong kind has had its line from FromJson.
        const Json& layerJson = (*layersJson)[l];
        const Json statesJson =
            layerJson.is_object() && layerJson.contains("states") && layerJson["states"].is_array()
                ? layerJson["states"]
                : Json::array();
        AnimatorLayer& layer = controller->layers[l];
        for (size_t s = 0; s < layer.states.size() && s < statesJson.size(); ++s) {
            AnimatorState& state = layer.states[s];
            // A state without a clip is allowed; it keeps its own loop flag and length.
            if (state.clip.empty()) continue;
            state.clipAsset = Resources::Load<AnimationClip>(state.clip);
            // The state stays in the controller without a clip, so Resolve falls back on its
            // written length.
            if (!state.clipAsset) {
                Log::Error("[AnimatorController] " + controller->name + ": state \"" + state.name +
                           "\" names a clip that was not found: " + state.clip);
                continue;
            }
            // With a looping clip, a state that leaves "loop" out loops, while one that says false
            // plays once.
            if (!statesJson[s].is_object() || !statesJson[s].contains("loop"))
                state.loop = state.clipAsset->loop;
        }
    }
    controller->Resolve();
    return controller;
}

void AnimatorController::Resolve() {
    auto report = [this](const std::string& problem) {
        Log::Error("[AnimatorController] " + name + ": " + problem);
    };
    for (AnimatorLayer& layer : layers) {
        const std::string where = "layer \"" + layer.name + "\"";
        for (size_t i = 0; i < layer.states.size(); ++i) {
            AnimatorState& state = layer.states[i];
            // With states idle, run, idle, the lookup at i = 2 returns 0, which differs from i and
            // marks the duplicate.
            if (layer.FindState(state.name) != static_cast<int>(i))
                report(where + " has two states named \"" + state.name + "\"; the first is used");
            if (state.clipAsset) {
                // The clip's duration replaces any length written in the asset.
                state.length = state.clipAsset->Duration();
                // A clip that is a single pose has no duration; it holds for a second.
                if (state.length <= 0.f) state.length = 1.f;
            } else if (!std::isfinite(state.length) || state.length <= 0.f) {
                report(where + " state \"" + state.name + "\" needs a positive length; 1 second is used");
                state.length = 1.f;
            }
            // Zero and negative speeds are finite and pass unchanged.
            if (!std::isfinite(state.speed)) {
                report(where + " state \"" + state.name + "\" has a speed that is not a number; 1 is used");
                state.speed = 1.f;
            }
            if (!state.next.empty()) {
                state.nextIndex = layer.FindState(state.next);
                // An unknown name leaves -1 in `nextIndex`, not the index of some other state.
                if (state.nextIndex < 0)
                    report(where + " state \"" + state.name + "\" moves on to an unknown state \"" +
                           state.next + "\"");
            }
            for (AnimatorStateEvent& e : state.events) {
                if (!std::isfinite(e.time) || e.time < 0.f || e.time > 1.f) {
                    report(where + " state \"" + state.name + "\" event \"" + e.name +
                           "\" lies outside 0..1; it is clamped");
                    // 1.5 becomes 1 and -0.2 becomes 0. NaN and both infinities become 0, so
                    // positive infinity does not end up at 1.
                    e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.f, 1.f) : 0.f;
                }
            }
            // Runs after the clamp because NaN times would break the sort's ordering rule. Being
            // stable, it keeps events at the same time in their listed order.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimatorStateEvent& a, const AnimatorStateEvent& b) { return a.time < b.time; });
        }
        // -1 marks a layer without states, which Animator checks before indexing. Otherwise the
        // first state is the default until a valid `defaultState` replaces it.
        layer.defaultIndex = layer.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            const int found = layer.FindState(layer.defaultState);
            if (found >= 0)
                layer.defaultIndex = found;
            else
                report(where + " has an unknown default state \"" + layer.defaultState +
                       "\"; its first state is used");
        }
        // std::clamp would let NaN through, so non-finite weights become 1 first. After that, 1.5
        // becomes 1 and -0.5 becomes 0.
        if (!std::isfinite(layer.weight)) layer.weight = 1.f;
        layer.weight = std::clamp(layer.weight, 0.f, 1.f);
        for (AnimatorTrigger& t : layer.triggers) {
            // A target of -1 makes Animator::ApplyTriggers skip the trigger.
            t.toIndex = layer.FindState(t.to);
            if (t.toIndex < 0)
                report(where + " trigger \"" + t.name + "\" leads to an unknown state \"" + t.to + "\"");
            // Unknown names are reported and left out: from run and a misspelt state, only the
            // index of run is kept, and the trigger still works from there.
            for (const std::string& from : t.from) {
                const int index = layer.FindState(from);
                if (index >= 0)
                    t.fromIndices.push_back(index);
                else
                    report(where + " trigger \"" + t.name + "\" starts from an unknown state \"" + from +
                           "\"");
            }
            // Listed states that all turned out unknown must not widen to "any".
            if (!t.from.empty() && t.fromIndices.empty()) t.toIndex = -1;
        }
    }
}

}  // namespace engine

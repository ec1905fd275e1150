/*
 * Runs a controller's layers on one object and reports the events they cross. Public calls only
 * change playback state or triggers; the effect shows at the next Advance, which applies triggers,
 * moves each layer on, poses the object and delivers events last. EnsureLayers ties it together:
 * it rebuilds the per-layer playback whenever `controller` differs from `built_`, so code that
 * indexes layers_ or built_ has to run after it. Rebind also restores the rest pose at once.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/animation/AnimationAssetText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"

ENGINE_ENUM_NAMES(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
                  {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});

ENGINE_REGISTER_TYPE(engine::Animator, "engine::Animator") {
    type.Field("controller", &engine::Animator::controller)
        .Field("speed", &engine::Animator::speed)
        .Field("updateMode", &engine::Animator::updateMode);
}

namespace engine {

namespace {

// Hands the events to every live component of the animator's object, in
// component order. A receiver may destroy or disable the animator, its object
// or other components: only handles are read between calls, and delivery stops
// once the animator is gone or no longer live.
void Deliver(const Ref<Animator>& sender, std::vector<AnimationEvent>& events) {
    // Handles to all components are taken before the first call, so one added by a receiver gets
    // none of these events, and one destroyed meanwhile reads as null and is skipped.
    GameObject* object = sender->gameObject();
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object->ComponentCount());
    for (size_t i = 0; i < object->ComponentCount(); ++i) receivers.emplace_back(object->ComponentAt(i));
    for (const AnimationEvent& event : events) {
        for (const Ref<Component>& ref : receivers) {
            // Checked before each call, not once per event, because the previous receiver may have
            // ended the animator.
            if (!sender || !sender->isActiveAndEnabled()) return;
            Component* receiver = ref.Get();
            if (receiver && receiver->isActiveAndEnabled()) receiver->OnAnimationEvent(event);
        }
    }
}

}  // namespace

Animator::Animator() {
    RegisterAnimationAssets();
}

std::string Animator::Describe() const {
    std::string text = gameObject() ? gameObject()->name() : std::string("<detached>");
    if (built_) text += " (" + built_->name + ")";
    return text;
}

// Compares pointers, so editing the same controller in place does not rebuild the layers. Triggers
// and parameters survive a swap. Returns false when there is no controller or it has no layers.
bool Animator::EnsureLayers() {
    if (controller != built_) {
        // The rest pose goes back before the bindings are cleared, so the new controller does not
        // start from the old one's last pose.
        bindings_.RestoreRestPose();
        bindings_.Clear();
        built_ = controller;
        layers_.clear();
        if (built_)
            for (const AnimatorLayer& layer : built_->layers) layers_.push_back({layer.defaultIndex, 0.0});
    }
    return built_ && !layers_.empty();
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureLayers()) {
        Log::Error("[Animator.Play] " + Describe() + ": no controller with layers; cannot play \"" +
                   std::string(stateName) + "\"");
        return;
    }
    if (layer >= layerCount()) {
        Log::Error("[Animator.Play] " + Describe() + ": there is no layer " + std::to_string(layer));
        return;
    }
    int state = -1;
    int target = layer;
    if (layer < 0) {
        // Stops at the first layer that has the state; `target` stays negative if none has, and
        // the check below returns before it is used as an index.
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = built_->layers[static_cast<size_t>(l)].FindState(stateName)) >= 0) target = l;
    } else {
        state = built_->layers[static_cast<size_t>(layer)].FindState(stateName);
    }
    if (state < 0) {
        Log::Error("[Animator.Play] " + Describe() + ": no state \"" + std::string(stateName) + "\"" +
                   (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) +
                   "; the current state is kept");
        return;
    }
    LayerPlayback& playback = layers_[static_cast<size_t>(target)];
    // Written as a negated comparison because NaN fails `>= 0` just as a negative number does.
    if (!(normalizedTime >= 0.f)) {  // negative (or NaN): keep the time of a state already playing
        if (playback.state == state) return;
        normalizedTime = 0.f;
    }
    playback.state = state;
    playback.normalizedTime = normalizedTime;
}

// Keeps each layer's current state and resets its time. A layer number past the end matches
// nothing.
void Animator::Restart(int layer) {
    if (!EnsureLayers()) return;
    for (int l = 0; l < layerCount(); ++l)
        if (layer < 0 || l == layer) layers_[static_cast<size_t>(l)].normalizedTime = 0.0;
}

void Animator::Rebind() {
    bindings_.RestoreRestPose();
    bindings_.Clear();
    // Dropping `built_` makes EnsureLayers see a difference and rebuild even though `controller`
    // is the same. The float, bool and integer parameters are kept.
    built_.reset();
    layers_.clear();
    triggers_.clear();
    EnsureLayers();
}

// Names are checked only when there is a controller with layers. Before that any name is stored
// unchecked, so a trigger may be set ahead of the controller.
void Animator::SetTrigger(std::string_view name) {
    std::string key(name);
    if (EnsureLayers() && !built_->HasTrigger(name)) {
        // insert() reports whether the name is new, which limits the warning to one per name for
        // this animator.
        if (unknownTriggersReported_.insert(key).second)
            Log::Warning("[Animator.SetTrigger] " + Describe() + ": no trigger \"" + key + "\"");
        return;
    }
    triggers_.insert(std::move(key));
}

void Animator::ResetTrigger(std::string_view name) {
    triggers_.erase(std::string(name));
}

// Uses find() rather than operator[], so asking for an unknown name gives 0 without creating an
// entry.
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(std::string(name));
    return it == floats_.end() ? 0.f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(std::string(name));
    return it == ints_.end() ? 0 : it->second;
}

int Animator::layerCount() const {
    // A controller assigned since the last step is taken up on first look.
    const_cast<Animator*>(this)->EnsureLayers();
    return static_cast<int>(layers_.size());
}

std::string Animator::GetCurrentStateName(int layer) const {
    // layerCount() runs EnsureLayers first, so the indices below refer to the current controller.
    if (layer < 0 || layer >= layerCount()) return {};
    const int state = layers_[static_cast<size_t>(layer)].state;
    if (state < 0) return {};
    return built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

bool Animator::IsInState(int layer, std::string_view stateName) const {
    const std::string current = GetCurrentStateName(layer);
    // The empty test keeps a missing layer or a layer without states from matching an empty
    // `stateName`.
    return !current.empty() && current == stateName;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    return static_cast<float>(layers_[static_cast<size_t>(layer)].normalizedTime);
}

// Reads `controller` directly, so unlike the other queries it does not rebuild the layers.
bool Animator::HasState(int layer, std::string_view stateName) const {
    const AnimatorController* c = controller.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return false;
    return c->layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

void Animator::ApplyTriggers() {
    if (triggers_.empty()) return;
    // Every layer sees the triggers set before this step; a trigger one layer
    // uses is still there for the others, and is cleared afterwards.
    std::vector<std::string> used;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerPlayback& playback = layers_[l];
        for (const AnimatorTrigger& t : built_->layers[l].triggers) {
            // A trigger whose target did not resolve is passed over and does not use up its name,
            // which stays set unless another transition uses it.
            if (t.toIndex < 0 || !triggers_.count(t.name)) continue;
            // An empty `fromIndices` means the trigger applies in any state.
            if (!t.fromIndices.empty() &&
                std::find(t.fromIndices.begin(), t.fromIndices.end(), playback.state) == t.fromIndices.end())
                continue;
            playback.state = t.toIndex;
            // With 0 as the first argument, std::max yields 0 for NaN as well as for negative
            // times.
            playback.normalizedTime = std::max(0.f, t.normalizedTime);
            used.push_back(t.name);
            // At most one transition per layer and step: the first match in list order wins.
            break;
        }
    }
    for (const std::string& name : used) triggers_.erase(name);
}

void Animator::Pose() {
    Transform* root = transform();
    if (!root) return;
    const std::string& owner = gameObject()->name();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = built_->layers[l];
        const int state = layers_[l].state;
        if (state < 0) continue;
        const AnimatorState& playing = layer.states[static_cast<size_t>(state)];
        // A state without a clip moves no parts, yet Advance still runs its time and events.
        if (!playing.clipAsset) continue;
        const double seconds = StatePoseSeconds(playing, layers_[l].normalizedTime);
        bindings_.Apply(playing.clipAsset, *root, static_cast<float>(seconds), layer.weight, owner);
    }
}

void Animator::Advance(float seconds) {
    if (!EnsureLayers()) return;
    // The controller is held for the whole step: a receiver may drop the last
    // other reference to it.
    const std::shared_ptr<AnimatorController> held = built_;
    // Triggers come first, so a state entered now already receives this step's time.
    ApplyTriggers();
    // 0.02 seconds at speed 0.5 gives a step of 0.01.
    const double step = static_cast<double>(seconds) * speed;
    std::vector<AnimationEvent> events;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = held->layers[l];
        crossed_.clear();
        AdvanceLayer(layer, layers_[l], step, crossed_);
        for (const CrossedEvent& c : crossed_) {
            // The event carries its own state index, which is used instead of the layer's current
            // state because the layer may have moved on during the step.
            const AnimatorState& state = layer.states[static_cast<size_t>(c.state)];
            const AnimatorStateEvent& e = state.events[static_cast<size_t>(c.event)];
            AnimationEvent event;
            event.name = e.name;
            // NaN and the empty string stand for "no parameter" in the asset; the optionals then
            // stay empty.
            if (!std::isnan(e.floatParameter)) event.floatParameter = e.floatParameter;
            if (!e.stringParameter.empty()) event.stringParameter = e.stringParameter;
            event.stateName = state.name;
            event.layer = static_cast<int>(l);
            event.normalizedTime = e.time;
            event.animator = this;
            events.push_back(std::move(event));
        }
    }
    // Posing comes before delivery, so receivers see the parts where this step puts them.
    Pose();
    if (!events.empty()) Deliver(Ref<Animator>(this), events);
    // Nothing of this animator may be touched from here on: a receiver may have destroyed it.
}

void Animator::OnEnable() {
    // The flag prevents a second listing. AnimationSystem clears it when a step drops the
    // component, so disabling and re-enabling between two steps keeps the existing entry. Without
    // a current engine it stays false, and a later OnEnable tries again.
    if (registered_) return;
    if (AnimationSystem* system = AnimationSystem::Current()) {
        system->Add(this);
        registered_ = true;
    }
}

}  // namespace engine

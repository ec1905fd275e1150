/*
 * Connects a component to its game object and to the running engine, which holds its routines and
 * is told when its enabled state changes. Calls that need the engine look it up each time and,
 * when none is running, leave it out.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace engine {

// Routines are stopped by owner, so none is left running for a destroyed component.
Component::~Component() {
    if (Engine* engine = Engine::Current()) {
        engine->UnregisterBehaviour(this);
        engine->routines().StopAll(this);
    }
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // The method returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

std::string_view Component::TypeName() const {
    return typeInfo_ ? std::string_view(typeInfo_->name()) : "<unregistered>";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, so that it sees the new state. Outside a scene only the flag
    // changes.
    enabled_ = enabled;
    if (gameObject_ && gameObject_->scene()) {
        if (Engine* engine = Engine::Current()) engine->ComponentEnabledChanged(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return StartCoroutine(std::string(), std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    Engine* engine = Engine::Current();
    // Tests live_, not enabled_. The parameter hides the name() method, hence this->name() in the
    // warning.
    if (!engine || !live_) {
        // The reference engine refuses routines on inactive objects as well.
        Log::Warning("[Component.StartCoroutine] " + this->name() + " is not active; routine not started");
        return {};
    }
    return engine->routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(handle);
}

void Component::StopCoroutine(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(this, name);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopAll(this);
}

}  // namespace engine

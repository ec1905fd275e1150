/*
 * Keeps a collider's registration with the physics world in step with its enabled state, and finds
 * the body that moves it by walking up the transform parents.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(engine::Collider, "engine::Collider") {
    type.Field("isTrigger", &engine::Collider::isTrigger);
}

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            auto* body = ComponentCast<Rigidbody>(go->ComponentAt(i));
            // A disabled body does not end the search; the walk goes on to the parents.
            if (body && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    // Id 0 means not registered, so a second call that comes through OnDestroy ends here.
    if (registrationId_ == 0) return;
    if (Engine* engine = Engine::Current())
        if (PhysicsWorld* world = engine->FindService<PhysicsWorld>()) world->Unregister(this);
}

void Collider::OnDestroy() {
    OnDisable();
}

}  // namespace engine

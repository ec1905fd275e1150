/*
 * Holds the ragdoll bodies kinematic from Awake on, then releases them to physics in Ragdollify.
 * Null entries in the list are skipped in both.
 */
#include "encounters/BattleBossSkin.h"

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleBossSkin, "Kestrun::BattleBossSkin") {
    type.Field("_animator", &Kestrun::BattleBossSkin::_animator)
        .Field("_model", &Kestrun::BattleBossSkin::_model)
        .Field("rigidbodys", &Kestrun::BattleBossSkin::rigidbodys);
}

namespace Kestrun {

void BattleBossSkin::Awake() {
    for (auto& r : rigidbodys)
        if (engine::Rigidbody* body = r.Get()) body->isKinematic = true;
}

void BattleBossSkin::Ragdollify() {
    // A skin without bodies keeps its animator, as switching it off would only freeze the pose.
    if (rigidbodys.empty()) return;
    if (engine::Animator* a = _animator.Get()) a->SetEnabled(false);
    for (auto& r : rigidbodys) {
        engine::Rigidbody* body = r.Get();
        if (!body) continue;
        body->isKinematic = false;
        body->useGravity = true;
        // A velocity change ignores mass, so light and heavy bodies are thrown alike.
        body->AddForce({engine::Random::Range(-20.f, 20.f), engine::Random::Range(0.f, 40.f), 150.f},
                       engine::ForceMode::VelocityChange);
        glm::vec3 p;
        // Draws points in a cube until one lies within the unit ball, which favours no direction:
        // (0.9, 0.9, 0) has squared length 1.62 and is drawn again.
        do {
            p = {engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f),
                 engine::Random::Range(-1.f, 1.f)};
        } while (glm::dot(p, p) > 1.f);
        body->AddTorque(p * 20.f, engine::ForceMode::VelocityChange);
    }
}

}  // namespace Kestrun

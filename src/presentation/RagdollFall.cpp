/*
 * Turns a body and its limbs from the pose recorded by Begin toward the fall angles, one physics
 * step at a time, and slows its sliding on contact. The collision callbacks only raise a flag,
 * which the next step reads and then clears. Nothing happens before Begin or after End.
 */
#include "presentation/RagdollFall.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/physics/Collision.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::RagdollFall, "Kestrun::Common::RagdollFall") {
    using Kestrun::Common::RagdollFall;
    type.Field("_fallEuler", &RagdollFall::_fallEuler)
        .Field("_fallDuration", &RagdollFall::_fallDuration)
        .Field("_groundFriction", &RagdollFall::_groundFriction)
        .Field("_restSpeed", &RagdollFall::_restSpeed)
        .Field("_limbs", &RagdollFall::_limbs)
        .Field("_limbFallEuler", &RagdollFall::_limbFallEuler);
}

namespace Kestrun::Common {

namespace {
// Eases in and out so the topple starts slow and lands soft.
float Ease(float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The curve is flat at both ends: t 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1.
    return t * t * (3.f - 2.f * t);
}
}  // namespace

void RagdollFall::Begin() {
    _falling = true;
    _touching = false;
    _elapsed = 0.f;
    _startRotation = transform()->rotation();
    _limbStart.clear();
    // A missing limb still gets an entry, so that both lists keep the same indexes.
    for (const auto& limb : _limbs)
        _limbStart.push_back(limb ? limb->localRotation() : glm::quat(1.f, 0.f, 0.f, 0.f));
}

void RagdollFall::End() {
    _falling = false;
}

void RagdollFall::FixedUpdate() {
    if (!_falling) return;
    auto* body = gameObject()->GetComponent<engine::Rigidbody>();
    // Leaving before the clock advances means that time spent kinematic does not use up the fall.
    if (!body || body->isKinematic) return;
    const float dt = engine::Time::FixedDeltaTime();
    _elapsed += dt;
    // Keeps the division below away from zero when the duration is set to 0 or less.
    const float duration = std::max(_fallDuration, 1e-3f);
    const float t = Ease(_elapsed / duration);
    // The extra step makes sure the final pose is applied: with a duration of 0.6 and steps of
    // 0.25, the step at 0.75 still runs, with t held at 1.
    if (_elapsed <= duration + dt) {
        // Lying down turns the body about its own axes, whatever way it faced.
        const glm::quat lying = _startRotation * engine::QuatFromEuler(_fallEuler);
        transform()->SetRotation(glm::slerp(_startRotation, lying, t));
        // The blend alone sets the rotation, so spin from the physics is cancelled while it runs.
        body->angularVelocity = glm::vec3(0.f);
        for (size_t i = 0; i < _limbs.size() && i < _limbStart.size(); ++i) {
            if (!_limbs[i]) continue;
            const glm::vec3 target = i < _limbFallEuler.size() ? _limbFallEuler[i] : glm::vec3(0.f);
            _limbs[i]->SetLocalRotation(glm::slerp(_limbStart[i], engine::QuatFromEuler(target), t));
        }
    }
    if (_touching) {
        // With friction 5 and a step of 0.02 the body keeps 0.9 of its sliding speed. The floor of
        // 0 stops a long step from reversing the motion.
        const float keep = std::max(0.f, 1.f - _groundFriction * dt);
        body->velocity.x *= keep;
        body->velocity.z *= keep;
        if (glm::length(body->velocity) < _restSpeed) body->velocity = glm::vec3(0.f);
    }
    // Cleared after use, so a contact has to be reported again before the next step brakes.
    _touching = false;
}

void RagdollFall::OnCollisionEnter(const engine::Collision&) {
    _touching = true;
}

void RagdollFall::OnCollisionStay(const engine::Collision&) {
    _touching = true;
}

}  // namespace Kestrun::Common

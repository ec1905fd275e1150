/*
 * Turns forces, torques and move requests into motion, once per fixed step. AddForce, AddTorque,
 * MovePosition and MoveRotation only store what they are given; Integrate then applies it, clears
 * it and writes the result to the object's transform, which is the sole store of position and
 * rotation. A call therefore shows no effect until the next step. OnEnable puts the body in the
 * contact world, and OnDisable and OnDestroy take it out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/physics/PhysicsWorld.h"

ENGINE_ENUM_NAMES(engine::RigidbodyConstraints, {engine::RigidbodyConstraints::None, "None"},
                  {engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {engine::RigidbodyConstraints::FreezeAll, "FreezeAll"});

ENGINE_REGISTER_TYPE(engine::Rigidbody, "engine::Rigidbody") {
    type.Field("mass", &engine::Rigidbody::mass)
        .Field("drag", &engine::Rigidbody::drag)
        .Field("angularDrag", &engine::Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &engine::Rigidbody::maxAngularVelocity)
        .Field("useGravity", &engine::Rigidbody::useGravity)
        .Field("isKinematic", &engine::Rigidbody::isKinematic)
        .Field("velocity", &engine::Rigidbody::velocity)
        .Field("angularVelocity", &engine::Rigidbody::angularVelocity)
        .Field("constraints", &engine::Rigidbody::constraints);
}

namespace engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Zero, negative, infinite and NaN masses all count as 1, so the divisions by mass stay finite.
// The mutable flag limits the warning to one per body, as this can run many times a step.
float Rigidbody::SafeMass() const {
    if (std::isfinite(mass) && mass > 0.f) return mass;
    if (!reportedMass_) {
        reportedMass_ = true;
        Log::Warning("[Rigidbody] mass must be a positive number; using 1 on " + name() + ": " +
                     std::to_string(mass));
    }
    return 1.f;
}

// Zero acts as infinite mass: in a push shared by inverse mass, a kinematic body takes no part of
// it.
float Rigidbody::inverseMass() const {
    return isKinematic ? 0.f : 1.f / SafeMass();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("[Rigidbody.AddForce] ignored a force that is not a finite vector on " + name());
        return;
    }
    // Force and Acceleration go to the sum that Integrate multiplies by dt; Impulse and
    // VelocityChange go to the sum it adds whole. With mass 2 and dt 0.02, a Force of 10 stores 5
    // and adds 0.1 to the velocity, while an Impulse of 10 adds 5. Mass is divided out here, so
    // changing it later does not rescale what is already waiting.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force / SafeMass();
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force;
            break;
        case ForceMode::Impulse:
            pendingLinear_ += force / SafeMass();
            break;
        case ForceMode::VelocityChange:
            pendingLinear_ += force;
            break;
    }
}

// The body's inertia is taken as its mass about every axis: enough for pieces
// that tumble after a hit, without a tensor per shape.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Warning("[Rigidbody.AddTorque] ignored a torque that is not a finite vector on " + name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque / SafeMass();
            break;
        case ForceMode::Acceleration:
            pendingTorque_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngular_ += torque / SafeMass();
            break;
        case ForceMode::VelocityChange:
            pendingAngular_ += torque;
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) {
        Log::Warning("[Rigidbody.MovePosition] ignored a position that is not a finite vector on " + name());
        return;
    }
    // A second call before the step replaces the first, unlike forces, which add up.
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    const float len = glm::length(rotation);
    // A length near zero would make the division below blow up, and a NaN length would pass the
    // less-than test alone, hence both checks.
    if (!std::isfinite(len) || len < 1e-6f) {
        Log::Warning("[Rigidbody.MoveRotation] ignored a rotation that is not a valid quaternion on " +
                     name());
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = rotation / len;
}

glm::vec3 Rigidbody::position() const {
    return transform()->position();
}
glm::quat Rigidbody::rotation() const {
    return transform()->rotation();
}

// The combined FreezePosition and FreezeAll values contain each axis bit, so the three single
// tests cover them too.
glm::vec3 Rigidbody::ConstrainLinear(glm::vec3 v) const {
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0.f;
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionY)) v.y = 0.f;
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionZ)) v.z = 0.f;
    return v;
}

glm::vec3 Rigidbody::ConstrainAngular(glm::vec3 w) const {
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationX)) w.x = 0.f;
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationY)) w.y = 0.f;
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationZ)) w.z = 0.f;
    return w;
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    Transform* t = transform();
    // Requested moves come before the kinematic return, so they place both kinds of body. A
    // dynamic body then goes on from the new place with its velocity in the same step.
    if (hasMovePosition_) t->SetPosition(movePosition_);
    if (hasMoveRotation_) t->SetRotation(moveRotation_);
    hasMovePosition_ = hasMoveRotation_ = false;

    const glm::vec3 linearChange = pendingLinear_ + pendingForce_ * dt;
    const glm::vec3 angularChange = pendingAngular_ + pendingTorque_ * dt;
    // Cleared before the kinematic return as well; otherwise forces gathered while kinematic would
    // burst out in the first step after the body turns dynamic.
    pendingLinear_ = pendingForce_ = pendingAngular_ = pendingTorque_ = glm::vec3(0.f);
    if (isKinematic) return;

    // A velocity that went bad (set from outside) would poison every contact it
    // touches; the body stops instead.
    if (!Finite(velocity) || !Finite(angularVelocity)) {
        Log::Warning("[Rigidbody] velocity was not finite; stopping " + name());
        velocity = angularVelocity = glm::vec3(0.f);
    }

    velocity += linearChange;
    if (useGravity) velocity += gravity * dt;
    // Drag as 1 / (1 + k dt): it never reverses the motion, whatever the step.
    if (drag > 0.f) velocity /= 1.f + drag * dt;
    // Constraining after gravity and drag removes what they put on a frozen axis, and the stored
    // velocity is zeroed there too, so nothing builds up behind the constraint.
    velocity = ConstrainLinear(velocity);

    angularVelocity += angularChange;
    if (angularDrag > 0.f) angularVelocity /= 1.f + angularDrag * dt;
    const float spin = glm::length(angularVelocity);
    // Scaling the whole vector keeps the spin axis: a spin of 14 with a limit of 7 is halved. A
    // negative limit turns the cap off. The spin is above zero whenever the division runs.
    if (maxAngularVelocity >= 0.f && spin > maxAngularVelocity) angularVelocity *= maxAngularVelocity / spin;
    angularVelocity = ConstrainAngular(angularVelocity);

    // Uses the velocity just updated, so a body at rest already moves in the first step that
    // gravity acts on it.
    t->SetPosition(t->position() + velocity * dt);
    const float angle = glm::length(angularVelocity) * dt;
    // Without spin there is no axis, and dividing by the zero length would put NaN into the
    // rotation.
    if (angle > 0.f) {
        const glm::quat turn = glm::angleAxis(angle, angularVelocity / glm::length(angularVelocity));
        // The turn multiplies from the left because angularVelocity is in world axes. Normalizing
        // stops rounding errors from adding up over many steps.
        t->SetRotation(glm::normalize(turn * t->rotation()));
    }
}

void Rigidbody::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    // A body that never joined the world, or has already left it, has nothing to undo, so
    // OnDestroy can call this again after a disable.
    if (!registered_) return;
    if (Engine* engine = Engine::Current())
        if (PhysicsWorld* world = engine->FindService<PhysicsWorld>()) world->Unregister(this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

}  // namespace engine

/*
 * Runs one emitter's particles from birth to drawing. Play resets the cycle clock, and each
 * Simulate step then ages and moves the living, emits what the rate and the bursts owe, and checks
 * the stop action. Emit takes a start point and direction from ShapeStart and stores the particle
 * in world or object space. FillBatch later turns the list into world-space render data, so the
 * two must agree on which of them applies the object's scale. Random picks share one generator,
 * reseeded by Play when a particle world exists.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ParticleWorld.h"
#include "engine/render/RenderFrame.h"

// These tables pair enumerators with their text names; a new enumerator needs its own entry here.
ENGINE_ENUM_NAMES(engine::ParticleSpace, {engine::ParticleSpace::Local, "Local"},
                  {engine::ParticleSpace::World, "World"});
ENGINE_ENUM_NAMES(engine::ParticleEmitShape, {engine::ParticleEmitShape::Cone, "Cone"},
                  {engine::ParticleEmitShape::Sphere, "Sphere"}, {engine::ParticleEmitShape::Arc, "Arc"},
                  {engine::ParticleEmitShape::Ring, "Ring"});
ENGINE_ENUM_NAMES(engine::ParticleStopAction, {engine::ParticleStopAction::None, "None"},
                  {engine::ParticleStopAction::Deactivate, "Deactivate"},
                  {engine::ParticleStopAction::Destroy, "Destroy"});
ENGINE_ENUM_NAMES(engine::ParticleRenderMode, {engine::ParticleRenderMode::Billboard, "Billboard"},
                  {engine::ParticleRenderMode::Stretched, "Stretched"},
                  {engine::ParticleRenderMode::Horizontal, "Horizontal"},
                  {engine::ParticleRenderMode::Mesh, "Mesh"});
ENGINE_ENUM_NAMES(engine::ParticleQuadShape, {engine::ParticleQuadShape::Glow, "Glow"},
                  {engine::ParticleQuadShape::Disc, "Disc"}, {engine::ParticleQuadShape::Square, "Square"},
                  {engine::ParticleQuadShape::Ring, "Ring"});
ENGINE_ENUM_NAMES(engine::ParticleBlend, {engine::ParticleBlend::Additive, "Additive"},
                  {engine::ParticleBlend::Alpha, "Alpha"});

ENGINE_REGISTER_TYPE(engine::ParticleBurst, "engine::ParticleBurst") {
    type.Field("time", &engine::ParticleBurst::time).Field("count", &engine::ParticleBurst::count);
}

// Only the public settings are listed; running state such as time_ and the particles stays out.
ENGINE_REGISTER_TYPE(engine::ParticleSystem, "engine::ParticleSystem") {
    using P = engine::ParticleSystem;
    type.Field("duration", &P::duration)
        .Field("loop", &P::loop)
        .Field("playOnEnable", &P::playOnEnable)
        .Field("rateOverTime", &P::rateOverTime)
        .Field("bursts", &P::bursts)
        .Field("maxParticles", &P::maxParticles)
        .Field("startLifetime", &P::startLifetime)
        .Field("startSpeed", &P::startSpeed)
        .Field("startSize", &P::startSize)
        .Field("startRotation", &P::startRotation)
        .Field("spinSpeed", &P::spinSpeed)
        .Field("startColors", &P::startColors)
        .Field("colorOverLife", &P::colorOverLife)
        .Field("sizeOverLife", &P::sizeOverLife)
        .Field("gravity", &P::gravity)
        .Field("drag", &P::drag)
        .Field("simulationSpace", &P::simulationSpace)
        .Field("emitShape", &P::emitShape)
        .Field("direction", &P::direction)
        .Field("coneAngle", &P::coneAngle)
        .Field("radius", &P::radius)
        .Field("arcStart", &P::arcStart)
        .Field("arcEnd", &P::arcEnd)
        .Field("renderMode", &P::renderMode)
        .Field("quadShape", &P::quadShape)
        .Field("blend", &P::blend)
        .Field("stretch", &P::stretch)
        .Field("meshPrimitive", &P::meshPrimitive)
        .Field("mesh", &P::mesh)
        .Field("stopAction", &P::stopAction);
}

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

float Pick(RandomSource& random, glm::vec2 range) {
    return random.Range(range.x, range.y);
}

// A direction within `halfAngleDeg` of `axis` (unit), uniform over the cap.
glm::vec3 SpreadAround(RandomSource& random, glm::vec3 axis, float halfAngleDeg) {
    // Drawing the cosine evenly between cosMax and 1 spreads directions evenly by area; drawing
    // the angle evenly would crowd them around the axis. A half angle of 180 gives cosMax = -1,
    // the whole sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngleDeg, 0.f, 180.f)));
    const float cosT = 1.f - random.Value() * (1.f - cosMax);
    // Rounding can push cosT * cosT just above 1, and the square root of a negative number would
    // be NaN.
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = random.Value() * 2.f * kPi;
    // The helper must not be parallel to the axis, or the cross product is zero and cannot be
    // normalized. An axis close to vertical therefore uses X instead of Y.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

// The columns' lengths are the scales along the three axes. A particle has a single size, so a
// scale of (1, 3, 2) counts as 3.
float LargestAxis(const glm::mat3& m) {
    return std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
}

}  // namespace

void ParticleSystem::OnEnable() {
    Live<ParticleSystem>::Enter(this);
    if (playOnEnable) {
        // A pooled effect handed out again starts over, clean.
        Clear();
        // Play returns at once while playing_ is set, so a system disabled in mid-cycle would
        // otherwise not restart.
        playing_ = false;
        Play();
    }
}

// Playing state and particles are left as they are; without playOnEnable the system carries on
// from them when enabled again.
void ParticleSystem::OnDisable() {
    Live<ParticleSystem>::Leave(this);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    // Arms the stop action, which FinishIfDone runs once per arming.
    played_ = true;
    time_ = 0.f;
    rateCarry_ = 0.f;
    burstFired_.assign(bursts.size(), false);
    // Without a current world the generator simply continues from its present state.
    if (ParticleWorld* world = ParticleWorld::Current()) random_.InitState(world->NextSeed());
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren || !gameObject()) return false;
    // The systems below are tested by their own state, not through IsAlive, which would search
    // each subtree again.
    for (const ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (child != this && (child->playing_ || !child->particles_.empty())) return true;
    return false;
}

glm::vec3 ParticleSystem::ShapeStart(glm::vec3& outDirection) {
    switch (emitShape) {
        case ParticleEmitShape::Sphere: {
            outDirection = SpreadAround(random_, {0, 1, 0}, 180.f);
            // The cube root fills the ball evenly by volume: half the radius holds an eighth of
            // it, and a random value of 0.125 gives 0.5.
            return outDirection * (radius * std::cbrt(random_.Value()));
        }
        case ParticleEmitShape::Arc:
        case ParticleEmitShape::Ring: {
            const float a = glm::radians(random_.Range(arcStart, arcEnd));
            const glm::vec3 radial(std::cos(a), std::sin(a), 0.f);
            // The tangent is the radial turned by 90 degrees: at angle 0 the particle starts on +X
            // and flies along +Y.
            const glm::vec3 along =
                emitShape == ParticleEmitShape::Arc ? glm::vec3(-radial.y, radial.x, 0.f) : radial;
            outDirection = SpreadAround(random_, along, coneAngle);
            return radial * radius;
        }
        case ParticleEmitShape::Cone:
        default: {
            const float len = glm::length(direction);
            // A direction of almost no length cannot be normalized, so it falls back to straight
            // up.
            const glm::vec3 axis = len > 1e-6f ? direction / len : glm::vec3(0, 1, 0);
            outDirection = SpreadAround(random_, axis, coneAngle);
            if (radius <= 0.f) return glm::vec3(0.f);
            // The start point is drawn independently of the flight direction, anywhere in the
            // ball.
            return SpreadAround(random_, {0, 1, 0}, 180.f) * (radius * std::cbrt(random_.Value()));
        }
    }
}

void ParticleSystem::Emit(int count, const glm::mat4& localToWorld) {
    // Particles beyond the limit are dropped, not owed: with 60 of 64 alive, a burst of 10 adds 4.
    // Room is negative if maxParticles was lowered below the living count, and then nothing is
    // emitted.
    const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSpace::World;
    const glm::mat3 linear(localToWorld);
    // World particles take the object's scale now, as later changes to the object must not affect
    // them. Local ones keep their raw size and FillBatch scales them.
    const float scale = world ? LargestAxis(linear) : 1.f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 dir;
        p.position = ShapeStart(dir);
        p.velocity = dir * Pick(random_, startSpeed);
        if (world) {
            p.position = glm::vec3(localToWorld * glm::vec4(p.position, 1.f));
            // The 3x3 part turns and scales the velocity but leaves out the object's position.
            p.velocity = linear * p.velocity;
        }
        // The lower bound keeps FillBatch from dividing an age by zero.
        p.lifetime = std::max(1e-3f, Pick(random_, startLifetime));
        p.size = Pick(random_, startSize) * scale;
        p.rotation = Pick(random_, startRotation);
        p.spin = Pick(random_, spinSpeed);
        if (startColors.empty())
            p.color = Color::White();
        else
            p.color =
                startColors[static_cast<size_t>(random_.Range(0, static_cast<int>(startColors.size())))];
        particles_.push_back(p);
    }
}

void ParticleSystem::FireDueBursts() {
    // Bursts added while playing get a flag here, starting as not yet fired.
    burstFired_.resize(bursts.size(), false);
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (size_t i = 0; i < bursts.size(); ++i) {
        // A burst is due once the clock has reached its time, so a long step that passes several
        // fires them all, each once per cycle.
        if (burstFired_[i] || bursts[i].time > time_) continue;
        burstFired_[i] = true;
        Emit(bursts[i].count, m);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!(deltaTime > 0.f)) return;  // a frozen clock freezes the particles too
    const glm::mat4 m = transform()->localToWorldMatrix();

    // The living move on first; those born this step start where they are emitted.
    glm::vec3 fall(0.f, -gravity, 0.f);
    // Local velocities pass through the object's matrix when drawn, so gravity goes through its
    // inverse first. At scale 2 a gravity of 10 becomes 5 here and is 10 again in the world. A
    // matrix flattened to zero volume has no inverse, and gravity is then left out.
    if (simulationSpace == ParticleSpace::Local && gravity != 0.f) {
        const glm::mat3 linear(m);
        fall = std::abs(glm::determinant(linear)) > 1e-12f ? glm::inverse(linear) * fall : glm::vec3(0.f);
    }
    // Exponential decay makes the slowdown independent of the step length: two steps of 0.1 s
    // multiply to the same factor as one of 0.2 s.
    const float keep = drag > 0.f ? std::exp(-drag * deltaTime) : 1.f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + fall * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        p.rotation += p.spin * deltaTime;
        ++i;
    }

    if (playing_) {
        // The lower bound also keeps the fmod below from dividing by zero.
        const float cycle = std::max(1e-3f, duration);
        const float before = time_;
        time_ += deltaTime;
        if (rateOverTime > 0.f) {
            // A system that does not loop emits only up to the end of its cycle: with duration 1,
            // a step of 0.25 from time 0.9 counts as 0.1 s.
            const float emitting = loop ? deltaTime : std::max(0.f, std::min(time_, cycle) - before);
            rateCarry_ += rateOverTime * emitting;
            // Whole particles are emitted and the fraction waits: a rate of 30 over 0.25 s owes
            // 7.5, so 7 appear and 0.5 carries over. Without the carry, a low rate at short steps
            // would emit nothing.
            const int whole = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(whole);
            Emit(whole, m);
        }
        // This must come before the wrap below, or bursts near the end of the cycle would be lost
        // when the clock goes back.
        FireDueBursts();
        if (time_ >= cycle) {
            if (loop) {
                // The overshoot is kept so that loops do not drift: 1.15 in a cycle of 1 becomes
                // 0.15. Bursts up to that time in the new cycle then fire in this same step.
                time_ = std::fmod(time_, cycle);
                burstFired_.assign(bursts.size(), false);
                FireDueBursts();
            } else {
                time_ = cycle;
                playing_ = false;
            }
        }
    }
    // This comes last because it may switch off or destroy the object.
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    // The wait covers systems on descendants too, so a parent does not cut off a child effect
    // still running. A system that has not played since its last stop action does nothing here.
    if (!played_ || stopAction == ParticleStopAction::None || IsAlive(true)) return;
    // Cleared before acting, so the action does not repeat until Play arms it again.
    played_ = false;
    if (stopAction == ParticleStopAction::Deactivate)
        gameObject()->SetActive(false);
    else
        engine::Destroy(gameObject());
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World) return p.position;
    return glm::vec3(transform()->localToWorldMatrix() * glm::vec4(p.position, 1.f));
}

bool ParticleSystem::FillBatch(ParticleBatch& out) const {
    if (particles_.empty()) return false;
    out.renderMode = renderMode;
    out.quadShape = quadShape;
    out.blend = blend;
    out.stretch = stretch;
    out.layer = gameObject()->layer();
    out.orientation = glm::mat3_cast(transform()->rotation());
    if (renderMode == ParticleRenderMode::Mesh) {
        // The mesh asset wins over the primitive name, and no name means a cube. An unknown name
        // gives null, and the batch is refused although some of its fields are already set.
        out.mesh = mesh ? std::shared_ptr<const Mesh>(mesh)
                        : MeshPrimitives::ByName(meshPrimitive.empty() ? "Cube" : meshPrimitive);
        if (!out.mesh) return false;
    }
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const glm::mat3 linear(m);
    // World particles were scaled in Emit; scaling them again here would count the object's scale
    // twice.
    const float scale = local ? LargestAxis(linear) : 1.f;
    const bool sized = !sizeOverLife.empty();
    out.instances.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        ParticleInstance& inst = out.instances[i];
        inst.position = local ? glm::vec3(m * glm::vec4(p.position, 1.f)) : p.position;
        inst.velocity = local ? linear * p.velocity : p.velocity;
        // For a local particle of size 0.2 on an object scaled by 3, with the curve at 0.5, this
        // gives 0.3. An empty curve is not evaluated and leaves the size alone.
        inst.size = p.size * scale * (sized ? sizeOverLife.Evaluate(t) : 1.f);
        inst.color = p.color * colorOverLife.Evaluate(t);
        inst.rotation = p.rotation;
    }
    return true;
}

}  // namespace engine

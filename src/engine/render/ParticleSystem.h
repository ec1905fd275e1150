// Bursts and streams of small particles: quads facing the camera, streaks or
// tiny meshes, each with its own lifetime, motion, size and colour. A system
// simulates on the engine's scaled clock once a frame (see ParticleWorld) and
// is drawn by the front end in one instanced draw. Effects that pools hand out
// play on enable and, with the Deactivate stop action, switch their object off
// once every system under it has finished, which returns it to its pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleLook.h"

namespace engine {

struct ParticleBatch;

// Where particles live: World particles stay where they were emitted when the
// object moves on; Local ones move with it.
enum class ParticleSpace { Local, World };

// Where new particles start and which way they fly, in the object's frame.
//  Cone:   from within `radius` of the centre, along `direction` spread by `coneAngle`
//  Sphere: from within `radius`, outward in every direction
//  Arc:    on the circle of `radius` in the X-Y plane between `arcStart` and
//          `arcEnd` degrees, along the circle (a sweep), spread by `coneAngle`
//  Ring:   on that arc too, but outward from the centre
enum class ParticleEmitShape { Cone, Sphere, Arc, Ring };

// What a system does once it has finished playing and its particles are gone.
enum class ParticleStopAction { None, Deactivate, Destroy };

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.f};  // in the simulation space
    glm::vec3 velocity{0.f};
    float age = 0.f, lifetime = 1.f;
    float size = 1.f;      // start size (world space: already times the object's scale)
    Color color;           // start colour
    float rotation = 0.f;  // degrees about the view axis (or the mesh's z)
    float spin = 0.f;      // degrees per second
};

class ParticleSystem : public Component {
  public:
    // Timing and emission.
    float duration = 1.f;  // seconds of one cycle
    bool loop = false;
    bool playOnEnable = true;
    float rateOverTime = 0.f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 64;

    // Start values, each picked uniformly between its two bounds.
    glm::vec2 startLifetime{1.f, 1.f};
    glm::vec2 startSpeed{5.f, 5.f};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startRotation{0.f, 0.f};  // degrees
    glm::vec2 spinSpeed{0.f, 0.f};      // degrees per second
    std::vector<Color> startColors;     // one picked per particle; none is white

    // Over each particle's life (0 at birth, 1 at death): the colour is
    // multiplied by the gradient and the size by the curve (none keeps it).
    Gradient colorOverLife;
    AnimationCurve sizeOverLife;

    // Motion.
    float gravity = 0.f;  // world units per second squared, downward
    float drag = 0.f;     // speed lost per second, as a fraction (0 keeps it)
    ParticleSpace simulationSpace = ParticleSpace::World;

    // Emitter shape.
    ParticleEmitShape emitShape = ParticleEmitShape::Cone;
    glm::vec3 direction{0.f, 1.f, 0.f};
    float coneAngle = 25.f;  // half angle, degrees
    float radius = 0.f;
    float arcStart = 0.f, arcEnd = 360.f;

    // Look.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleQuadShape quadShape = ParticleQuadShape::Glow;
    ParticleBlend blend = ParticleBlend::Additive;
    float stretch = 0.05f;       // Stretched: extra length per unit of speed
    std::string meshPrimitive;   // Mesh: a primitive by name ("Sphere", "Cube", ...)
    std::shared_ptr<Mesh> mesh;  // Mesh: a mesh asset, used before the primitive

    ParticleStopAction stopAction = ParticleStopAction::None;

    // Starts a cycle from its beginning; a system already playing carries on.
    void Play();
    // No new particles; the living ones finish their lives.
    void Stop();
    // Removes every particle at once (playing goes on).
    void Clear();
    bool isPlaying() const { return playing_; }
    // Playing or with particles left; with `withChildren`, the same of any
    // system on this object's descendants too.
    bool IsAlive(bool withChildren = true) const;

    // One step of `deltaTime` scaled seconds (ParticleWorld calls it; 0 changes nothing).
    void Simulate(float deltaTime);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    float time() const { return time_; }  // seconds into the current cycle
    uint32_t seed() const { return random_.Seed(); }

    // A particle's place in the world now.
    glm::vec3 WorldPosition(const Particle& p) const;
    // This frame's particles as plain render data; false when none are alive.
    bool FillBatch(ParticleBatch& out) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Emit(int count, const glm::mat4& localToWorld);
    void FireDueBursts();
    glm::vec3 ShapeStart(glm::vec3& outDirection);
    void FinishIfDone();

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    RandomSource random_;
    float time_ = 0.f;
    float rateCarry_ = 0.f;  // fractions of a particle owed by the rate
    bool playing_ = false;
    bool played_ = false;  // played since the stop action last ran
};

}  // namespace engine

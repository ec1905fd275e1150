// The contact world of one engine (engine.Service<PhysicsWorld>()): the live
// colliders and bodies, the layer matrix and gravity, and the fixed-step system
// that moves bodies, finds contacts and delivers enter, stay and exit.
//
// Each fixed step, after every FixedUpdate:
//  1. bodies integrate, in the order they were enabled;
//  2. the world bounds of every live collider go through the broad phase
//     (sort-and-sweep); pairs are kept when their layers collide, at least one
//     side has a Rigidbody (kinematic ones count) and the two sides are not the
//     same body; the narrow phase then tests the exact shapes;
//  3. solid pairs (neither side a trigger) push dynamic bodies apart along the
//     contact normal and cancel the velocity into the surface (no bounce, no
//     friction); two dynamic bodies share the push by inverse mass;
//  4. contacts are compared with the last step's: new pairs enter, kept pairs
//     stay, missing pairs exit.
//
// Delivery order: pair by pair in the order of their collider registration ids
// (the lower id of each pair first, then the higher), and within a pair first
// the lower-id side, then the other. A side is every live component of the
// collider's object in component order, then, when the body sits on another
// object, every live component of the body's object. A trigger pair (either
// side a trigger) calls OnTriggerEnter/Stay/Exit with the other collider; a
// solid pair calls OnCollisionEnter/Stay/Exit with a Collision seen from the
// receiver.
//
// A collider that is disabled, destroyed or on an object that goes inactive
// leaves the world at once: each pair it was in exits right then, delivered to
// the other party only (the side going away hears its own OnDisable instead).
// A pair that ends while its enter or stay is being delivered gets no further
// calls for that step; deliveries go to a snapshot checked through weak
// handles, so handlers may destroy anything.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/NarrowPhase.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class Component;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

class PhysicsWorld {
  public:
    static constexpr int kAllLayers = ~0;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity{0.f, -9.81f, 0.f};

    // The layer matrix: every pair of layers collides until told otherwise.
    // Layers outside 0..31 are refused with a log line.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Nearest collider (triggers included) on a layer of `layerMask` that the ray
    // enters within maxDistance. A zero or not finite direction is refused.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 RaycastHit* hit) const;
    // Every live collider (triggers included) on a layer of `layerMask` that
    // overlaps the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask) const;

    // One fixed step of `dt` seconds; the engine's Fixed system calls it.
    void Step(float dt);

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    size_t colliderCount() const { return liveColliders_; }
    size_t contactCount() const { return pairs_.size(); }

  private:
    enum class EventKind { Enter, Stay, Exit };
    struct Proxy {
        Collider* collider;
        Rigidbody* body;
        WorldShape shape;
        int layer;
        uint32_t id;
    };
    struct Contact {
        uint64_t key;
        uint32_t a, b;  // proxy indices, a has the lower registration id
        bool trigger;
        ContactInfo info;                // normal points from b towards a
        glm::vec3 velocityA, velocityB;  // before the contact is resolved
    };
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        bool entered = false;  // enter was delivered, so an exit is owed
        uint64_t lastStep = 0;
    };
    struct Event {
        uint64_t key;
        EventKind kind;
        bool trigger;
        Ref<Collider> a, b;
        ContactInfo info;
        glm::vec3 velocityA{0.f}, velocityB{0.f};
    };

    static uint64_t PairKey(uint32_t idA, uint32_t idB);
    bool LayersCollide(int layerA, int layerB) const;
    bool ValidLayer(int layer, const char* operation) const;
    void GatherProxies();
    void FindContacts();
    void Resolve(const Contact& contact);
    void BuildEvents();
    void Deliver(const Event& event);
    bool DeliverSide(const Event& event, const std::vector<Ref<Component>>& targets, Collider* self,
                     Collider* other, bool selfIsA);
    bool PairCurrent(const Event& event) const;
    static std::vector<Ref<Component>> Targets(Collider* collider);
    static glm::vec3 BodyVelocity(Rigidbody* body);
    void Compact();

    Engine& engine_;
    int systemId_ = 0;
    std::array<uint32_t, 32> layerMasks_{};
    uint32_t nextColliderId_ = 1;
    uint64_t stepCount_ = 0;

    std::vector<Ref<Collider>> colliders_;  // registration order; empty slots until compacted
    std::vector<Ref<Rigidbody>> bodies_;
    size_t liveColliders_ = 0;
    size_t deadSlots_ = 0;
    std::unordered_map<uint64_t, PairState> pairs_;
    std::unordered_set<uint32_t> reportedBadShapes_;

    // Per-step scratch, kept to reuse its storage.
    BroadPhase broadPhase_;
    std::vector<Proxy> proxies_;
    std::vector<Aabb> bounds_;
    std::vector<IndexPair> candidates_;
    std::vector<Contact> contacts_;
    std::vector<Event> events_;
};

}  // namespace engine

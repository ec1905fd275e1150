/*
 * Moves the registered bodies on each fixed step, pushes overlapping solids apart and turns
 * contacts into enter, stay and exit calls on components. Within a step, registered handles become
 * proxies, then contacts, then events; pairs_ is the memory between steps that tells an enter from
 * a stay. The stages depend on their order, because contacts refer to proxies by index and events
 * are built from contacts. Handlers run last and may register or remove objects, so the lists hold
 * weak handles and delivery checks the pairs again. Raycast and OverlapSphere read the registered
 * colliders directly, not the step's proxies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteBounds(const Aabb& b) {
    return Finite(b.min) && Finite(b.max);
}

// A layer outside 0 to 31 gives 0, which matches no mask and avoids an undefined shift. Layer 3
// gives 8.
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    // All bits set: every pair of layers collides until it is ignored.
    layerMasks_.fill(~0u);
    systemId_ = engine_.AddSystem(FramePhase::Fixed, [this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // The step callback captures this, so it has to go before the world does.
    engine_.RemoveSystem(systemId_);
    // Scenes are gone before services, so this only matters for objects that
    // outlive the engine by mistake: they must not point at a dead world.
    for (const Ref<Collider>& ref : colliders_)
        if (Collider* c = ref.Get()) c->registrationId_ = 0;
    for (const Ref<Rigidbody>& ref : bodies_)
        if (Rigidbody* b = ref.Get()) b->registered_ = false;
}

// ---- layer matrix ------------------------------------------------------------

bool PhysicsWorld::ValidLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string("[Physics.") + operation +
               "] layer must be between 0 and 31: " + std::to_string(layer));
    return false;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Both layers are checked before either row is written, so a bad argument leaves the matrix as
    // it was.
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    if (ignore) {
        // Both rows are written because LayersCollide reads only the row of its first argument.
        // Ignoring 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
        layerMasks_[layerA] &= ~LayerBit(layerB);
        layerMasks_[layerB] &= ~LayerBit(layerA);
    } else {
        layerMasks_[layerA] |= LayerBit(layerB);
        layerMasks_[layerB] |= LayerBit(layerA);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // LayersCollide answers false for a bad layer, which the negation below would turn into
    // "ignored", so bad layers are turned away first.
    if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
        return false;
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // Only layerA is an array index and needs the range check; LayerBit deals with a bad layerB.
    if (layerA < 0 || layerA >= 32) return false;
    return (layerMasks_[layerA] & LayerBit(layerB)) != 0;
}

// ---- registration ------------------------------------------------------------

void PhysicsWorld::Register(Collider* collider) {
    if (!collider || collider->registrationId_ != 0) return;
    // The id comes from a counter and not from the slot, because Compact moves slots while the
    // pair keys built from ids must keep their meaning between steps.
    collider->registrationId_ = nextColliderId_++;
    collider->worldIndex_ = colliders_.size();
    colliders_.emplace_back(collider);
    ++liveColliders_;
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (!collider || collider->registrationId_ == 0) return;
    const uint32_t id = collider->registrationId_;
    // Cleared before any handler runs, so a handler that disables this collider again returns at
    // the top, and queries made from handlers skip it.
    collider->registrationId_ = 0;
    // The slot is emptied, not erased: erasing would shift the other colliders' worldIndex_ and
    // upset a loop that is running over the list. Compact reclaims it at the next step.
    if (collider->worldIndex_ < colliders_.size() && colliders_[collider->worldIndex_].Get() == collider) {
        colliders_[collider->worldIndex_].Reset();
        ++deadSlots_;
    }
    --liveColliders_;
    reportedBadShapes_.erase(id);

    // Exits are collected first and delivered after the loop, since a handler can change pairs_
    // and invalidate the iterator.
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const uint32_t lo = static_cast<uint32_t>(it->first >> 32), hi = static_cast<uint32_t>(it->first);
        if (lo != id && hi != id) {
            ++it;
            continue;
        }
        // A pair whose enter was not delivered gets no exit either, which keeps the two calls
        // matched.
        if (it->second.entered) {
            // The empty contact and velocities mean that a solid exit caused by unregistering
            // reports a relative velocity of zero.
            Event e{it->first, EventKind::Exit, it->second.trigger, it->second.a, it->second.b, {}, {}, {}};
            exits.push_back(e);
        }
        it = pairs_.erase(it);
    }
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    // Only the party that stays in the world hears the exit.
    for (const Event& e : exits) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // A handler called for an earlier exit may have destroyed one of the parties.
        if (!a || !b) continue;
        if (a == collider)
            DeliverSide(e, Targets(b), b, a, false);
        else
            DeliverSide(e, Targets(a), a, b, true);
    }
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (!body || body->registered_) return;
    body->registered_ = true;
    body->worldIndex_ = bodies_.size();
    bodies_.emplace_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (!body || !body->registered_) return;
    body->registered_ = false;
    if (body->worldIndex_ < bodies_.size() && bodies_[body->worldIndex_].Get() == body) {
        // Pairs are left alone here, because they belong to colliders; the next GatherProxies
        // looks up each collider's body afresh.
        bodies_[body->worldIndex_].Reset();
        ++deadSlots_;
    }
}

// Closes the gaps in both lists while keeping their order, and rewrites worldIndex_ to match:
// slots A, empty, C become A, C, and C's index goes from 2 to 1. The write position does not pass
// the element being read, so no unread entry is overwritten.
void PhysicsWorld::Compact() {
    if (deadSlots_ == 0) return;
    size_t out = 0;
    for (const Ref<Collider>& ref : colliders_)
        if (Collider* c = ref.Get(); c && c->registrationId_ != 0) {
            c->worldIndex_ = out;
            colliders_[out++] = ref;
        }
    colliders_.resize(out);
    out = 0;
    for (const Ref<Rigidbody>& ref : bodies_)
        if (Rigidbody* b = ref.Get(); b && b->registered_) {
            b->worldIndex_ = out;
            bodies_[out++] = ref;
        }
    bodies_.resize(out);
    liveColliders_ = colliders_.size();
    deadSlots_ = 0;
}

// ---- the fixed step ------------------------------------------------------------

uint64_t PhysicsWorld::PairKey(uint32_t idA, uint32_t idB) {
    // The argument order makes no difference: ids 7 and 3 put 3 in the high half and 7 in the low
    // half either way. Sorting by key therefore orders pairs by lower id, then by higher id.
    const uint32_t lo = std::min(idA, idB), hi = std::max(idA, idB);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

void PhysicsWorld::Step(float dt) {
    // Raised before BuildEvents, which uses the number to tell pairs seen in this step from older
    // ones.
    ++stepCount_;
    Compact();
    if (!Finite(gravity)) {
        Log::Error("[Physics] gravity is not a finite vector; using (0, -9.81, 0)");
        // The replacement is stored, so one bad assignment is logged once and not on every step.
        gravity = glm::vec3(0.f, -9.81f, 0.f);
    }
    // Bodies enabled during this step's deliveries wait for the next step.
    const size_t bodyCount = bodies_.size();
    for (size_t i = 0; i < bodyCount; ++i)
        if (Rigidbody* body = bodies_[i].Get(); body && body->registered_) body->Integrate(dt, gravity);

    // Shapes are taken after all the bodies have been integrated, so contacts are found at the new
    // positions.
    GatherProxies();
    FindContacts();
    for (const Contact& c : contacts_)
        if (!c.trigger) Resolve(c);
    BuildEvents();
    // Deliveries may register, unregister and destroy; the events hold weak handles.
    std::vector<Event> events;
    // The loop runs over a local list, so nothing a handler causes to be written to events_ can
    // disturb it.
    events.swap(events_);
    for (const Event& e : events) Deliver(e);
    events.clear();
    if (events_.empty()) events_.swap(events);  // hand the storage back
}

void PhysicsWorld::GatherProxies() {
    // proxies_ and bounds_ are filled side by side: index i means the same collider in both, and
    // the index pairs from the broad phase are used directly on proxies_.
    proxies_.clear();
    bounds_.clear();
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->registrationId_ == 0) continue;
        const WorldShape shape = c->worldShape();
        const Aabb box = BoundsOf(shape);
        if (!FiniteBounds(box)) {
            // A broken transform or size would poison every contact it touches.
            if (reportedBadShapes_.insert(c->registrationId_).second)
                Log::Warning("[Physics] collider left out of contacts, its shape is not finite: " +
                             c->name());
            // Skips both lists together, which keeps their indexes aligned.
            continue;
        }
        // Shape, body and layer are captured once per step; the pushes in Resolve do not update
        // them, so all contacts describe the positions before resolution.
        proxies_.push_back({c, c->attachedRigidbody(), shape, c->gameObject()->layer(), c->registrationId_});
        bounds_.push_back(box);
    }
}

void PhysicsWorld::FindContacts() {
    broadPhase_.FindPairs(
        bounds_,
        [this](uint32_t i, uint32_t j) {
            const Proxy& a = proxies_[i];
            const Proxy& b = proxies_[j];
            if (!a.body && !b.body) return false;  // static against static never meets
            if (a.body == b.body) return false;    // parts of one body
            return LayersCollide(a.layer, b.layer);
        },
        candidates_);
    contacts_.clear();
    for (const IndexPair& pair : candidates_) {
        uint32_t ia = pair.first, ib = pair.second;
        // Side a is the one with the lower id, whatever order the broad phase gave. The normal's
        // direction and the handles stored in pairs_ then keep the same sides from step to step.
        if (proxies_[ia].id > proxies_[ib].id) std::swap(ia, ib);
        ContactInfo info;
        if (!Collide(proxies_[ia].shape, proxies_[ib].shape, &info)) continue;
        // One trigger is enough to make the whole contact a trigger, which Step does not resolve.
        const bool trigger = proxies_[ia].collider->isTrigger || proxies_[ib].collider->isTrigger;
        // Velocities are copied now because Resolve changes them before the events are built.
        contacts_.push_back({PairKey(proxies_[ia].id, proxies_[ib].id), ia, ib, trigger, info,
                             BodyVelocity(proxies_[ia].body), BodyVelocity(proxies_[ib].body)});
    }
    // Each Resolve moves bodies that later contacts may share, so the order affects the result;
    // sorting by key makes it follow the ids and not the broad phase.
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

glm::vec3 PhysicsWorld::BodyVelocity(Rigidbody* body) {
    return body ? body->velocity : glm::vec3(0.f);
}

// Separates the two bodies in proportion to inverse mass, then removes their approach speed. A
// side without a body counts as inverse mass 0, so the other side takes the whole push.
void PhysicsWorld::Resolve(const Contact& contact) {
    Rigidbody* bodyA = proxies_[contact.a].body;
    Rigidbody* bodyB = proxies_[contact.b].body;
    const float invA = bodyA ? bodyA->inverseMass() : 0.f;
    const float invB = bodyB ? bodyB->inverseMass() : 0.f;
    const float invSum = invA + invB;
    // With no side able to move, the divisions below would be by zero.
    if (invSum <= 0.f || !std::isfinite(contact.info.depth)) return;
    const glm::vec3 n = contact.info.normal;
    const glm::vec3 push = n * contact.info.depth;
    if (invA > 0.f) {
        Transform* t = bodyA->transform();
        // With inverse masses 1 and 0.25 and depth 0.1, a moves 0.08 along the normal and b moves
        // 0.02 against it, before constraints.
        t->SetPosition(t->position() + bodyA->ConstrainLinear(push * (invA / invSum)));
    }
    if (invB > 0.f) {
        Transform* t = bodyB->transform();
        t->SetPosition(t->position() - bodyB->ConstrainLinear(push * (invB / invSum)));
    }
    // Only an approach is stopped; bodies already moving apart keep going.
    const float approach = glm::dot(BodyVelocity(bodyA) - BodyVelocity(bodyB), n);
    // The normal points from b to a, so a negative value means the bodies are closing in.
    if (approach >= 0.f) return;
    // Cancels the approach exactly, without bounce. At -4 with inverse masses 1 and 0.25 the
    // impulse is 3.2: a changes by 3.2 and b by 0.8, which adds up to 4.
    const float impulse = -approach / invSum;
    if (invA > 0.f) bodyA->velocity = bodyA->ConstrainLinear(bodyA->velocity + n * (impulse * invA));
    if (invB > 0.f) bodyB->velocity = bodyB->ConstrainLinear(bodyB->velocity - n * (impulse * invB));
}

void PhysicsWorld::BuildEvents() {
    events_.clear();
    for (const Contact& c : contacts_) {
        const Proxy& a = proxies_[c.a];
        const Proxy& b = proxies_[c.b];
        Event e{c.key,  EventKind::Stay, c.trigger,  Ref<Collider>(a.collider), Ref<Collider>(b.collider),
                c.info, c.velocityA,     c.velocityB};
        // For a known pair this leaves the stored state untouched, and inserted is false.
        auto [it, inserted] = pairs_.try_emplace(c.key);
        PairState& state = it->second;
        if (!inserted && state.trigger != c.trigger) {
            // A collider switched between trigger and solid: the old kind of
            // contact ends and the new one begins.
            if (state.entered) {
                Event exit = e;
                exit.kind = EventKind::Exit;
                exit.trigger = state.trigger;
                events_.push_back(exit);
            }
            inserted = true;
        }
        if (inserted) {
            // entered stays false until Deliver hands out the enter, so a pair that ends before
            // then produces no exit.
            state = PairState{e.a, e.b, c.trigger, false, 0};
            e.kind = EventKind::Enter;
        }
        // Must follow the reset above, which sets lastStep to 0; without the stamp the sweep below
        // would drop the pair at once.
        state.lastStep = stepCount_;
        events_.push_back(e);
    }
    // Pairs without this step's stamp no longer touch. Their entries go before delivery starts,
    // which is why exits are not checked with PairCurrent.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.lastStep == stepCount_) {
            ++it;
            continue;
        }
        if (it->second.entered)
            events_.push_back(
                {it->first, EventKind::Exit, it->second.trigger, it->second.a, it->second.b, {}, {}, {}});
        it = pairs_.erase(it);
    }
    // Stable: a kind change keeps its exit before its enter.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& x, const Event& y) { return x.key < y.key; });
}

// ---- delivery ------------------------------------------------------------------

std::vector<Ref<Component>> PhysicsWorld::Targets(Collider* collider) {
    std::vector<Ref<Component>> out;
    auto add = [&out](GameObject* go) {
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            // The transform is itself in the component list but receives no contact calls.
            if (c != go->transform()) out.emplace_back(c);
        }
    };
    add(collider->gameObject());
    // The body's object also hears the contact, but only when it is a different object; otherwise
    // its components would be called twice.
    if (Rigidbody* body = collider->attachedRigidbody(); body && body->gameObject() != collider->gameObject())
        add(body->gameObject());
    return out;
}

// Turns false as soon as a handler unregisters either collider, since Unregister erases its pairs.
// Comparing the trigger flag and handles also rejects an entry that no longer describes this
// event.
bool PhysicsWorld::PairCurrent(const Event& event) const {
    auto it = pairs_.find(event.key);
    return it != pairs_.end() && it->second.trigger == event.trigger && it->second.a == event.a &&
           it->second.b == event.b;
}

void PhysicsWorld::Deliver(const Event& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) return;  // a side destroyed earlier in this delivery
    if (event.kind != EventKind::Exit) {
        if (!PairCurrent(event)) return;
        // Set before the handlers run, so if one of them disables a collider, Unregister finds the
        // pair entered and sends the exit.
        if (event.kind == EventKind::Enter) pairs_[event.key].entered = true;
    }
    // Both snapshots are taken before anyone is called, so a handler on one
    // side that adds components to the other does not change this delivery.
    const std::vector<Ref<Component>> targetsA = Targets(a);
    const std::vector<Ref<Component>> targetsB = Targets(b);
    if (!DeliverSide(event, targetsA, a, b, true)) return;
    // The last handler on side a may have ended the pair after the final check inside DeliverSide.
    if (event.kind != EventKind::Exit && !PairCurrent(event)) return;
    DeliverSide(event, targetsB, b, a, false);
}

bool PhysicsWorld::DeliverSide(const Event& event, const std::vector<Ref<Component>>& targets, Collider* self,
                               Collider* other, bool selfIsA) {
    // A handler may destroy either collider, so weak handles are tested before each call instead
    // of trusting the raw pointers.
    const Ref<Collider> selfRef(self), otherRef(other);
    Collision collision;
    if (!event.trigger) {
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : other->gameObject();
        collision.transform = collision.gameObject->transform();
        const glm::vec3 vSelf = selfIsA ? event.velocityA : event.velocityB;
        const glm::vec3 vOther = selfIsA ? event.velocityB : event.velocityA;
        collision.relativeVelocity = vOther - vSelf;
        if (event.kind != EventKind::Exit) {
            // The stored normal points towards a; it is flipped for b so that each receiver sees
            // it pointing at itself.
            const glm::vec3 normal = selfIsA ? event.info.normal : -event.info.normal;
            collision.contacts.push_back({event.info.point, normal, -event.info.depth, self, other});
        }
    }
    for (const Ref<Component>& ref : targets) {
        if (!otherRef || !selfRef) return false;
        if (event.kind != EventKind::Exit && !PairCurrent(event)) return false;
        Component* c = ref.Get();
        // A component destroyed or disabled since the snapshot is skipped, and the rest still get
        // their call.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (event.trigger) {
            switch (event.kind) {
                case EventKind::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case EventKind::Stay:
                    c->OnTriggerStay(other);
                    break;
                case EventKind::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        } else {
            switch (event.kind) {
                case EventKind::Enter:
                    c->OnCollisionEnter(collision);
                    break;
                case EventKind::Stay:
                    c->OnCollisionStay(collision);
                    break;
                case EventKind::Exit:
                    c->OnCollisionExit(collision);
                    break;
            }
        }
    }
    return true;
}

// ---- queries ---------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit* hit) const {
    const float len = glm::length(direction);
    // An infinite maxDistance is accepted; only NaN is refused.
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-6f || std::isnan(maxDistance)) {
        Log::Warning("[Physics.Raycast] the ray needs a finite origin and a non-zero direction");
        return false;
    }
    const glm::vec3 dir = direction / len;
    bool found = false;
    ShapeHit best;
    // Starts as the caller's limit and shrinks to the nearest hit so far, so later colliders are
    // tested over a shorter ray.
    best.distance = maxDistance;
    Collider* bestCollider = nullptr;
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->registrationId_ == 0) continue;
        if ((LayerBit(c->gameObject()->layer()) & static_cast<uint32_t>(layerMask)) == 0) continue;
        ShapeHit h;
        // The strict comparison lets the earlier collider in the list win a tie, while found lets
        // a first hit exactly at the limit count.
        if (RaycastShape(c->worldShape(), origin, dir, best.distance, &h) &&
            (!found || h.distance < best.distance)) {
            found = true;
            best = h;
            bestCollider = c;
        }
    }
    // On a miss the caller's hit is left untouched.
    if (found && hit) {
        *hit = {best.point,
                best.normal,
                best.distance,
                bestCollider,
                bestCollider->attachedRigidbody(),
                bestCollider->transform()};
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   int layerMask) const {
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) {
        Log::Warning("[Physics.OverlapSphere] the sphere needs a finite centre and a radius of 0 or more");
        return out;
    }
    const WorldShape probe = WorldShape::Sphere(center, radius);
    const Aabb probeBounds = BoundsOf(probe);
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || c->registrationId_ == 0) continue;
        if ((LayerBit(c->gameObject()->layer()) & static_cast<uint32_t>(layerMask)) == 0) continue;
        // Built from the current transform, so the query sees moves made since the last step.
        // Triggers are not filtered out.
        const WorldShape shape = c->worldShape();
        // The cheap bounds test comes first and spares distant shapes the exact one.
        if (BoundsOf(shape).Overlaps(probeBounds) && Collide(probe, shape)) out.push_back(c);
    }
    return out;
}

}  // namespace engine

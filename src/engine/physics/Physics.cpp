/*
 * Forwards static calls to the running engine's PhysicsWorld, which is looked up again on each
 * call, so no pointer is kept that could outlive an engine.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

PhysicsWorld* Physics::World(const char* operation) {
    if (Engine* engine = Engine::Current()) return &engine->Service<PhysicsWorld>();
    Log::Warning(std::string("[Physics.") + operation + "] no engine is running");
    return nullptr;
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* world = World("gravity");
    // The same default that Step puts in place of a gravity that is not finite.
    return world ? world->gravity : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // The value is not checked here; the next step logs and replaces it if it is not finite.
    if (PhysicsWorld* world = World("SetGravity")) world->gravity = gravity;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = World("IgnoreLayerCollision"))
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = World("GetIgnoreLayerCollision");
    // Without a world the answer is false, meaning the layers are not ignored.
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit* hit) {
    PhysicsWorld* world = World("Raycast");
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    PhysicsWorld* world = World("OverlapSphere");
    return world ? world->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

}  // namespace engine

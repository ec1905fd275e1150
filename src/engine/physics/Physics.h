// The contact settings and queries game code reaches without holding the world:
// each call goes to the current engine's PhysicsWorld. With no engine running
// a call logs one line and returns the neutral result.
#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
  public:
    static constexpr int kDefaultRaycastLayers = PhysicsWorld::kAllLayers;

    // (0, -9.81, 0) unless changed; applies to bodies with useGravity.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = kDefaultRaycastLayers);

  private:
    static PhysicsWorld* World(const char* operation);
};

}  // namespace engine

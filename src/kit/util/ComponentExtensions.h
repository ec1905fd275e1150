// Null-safe lookups below an object (by child path or by name anywhere in its
// subtree) and facing a target by turning about the vertical axis only.
// Every lookup returns null when its starting point is null.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Quillnest::Util {

struct ComponentExtensions {
    // The descendant at a "Child/Grandchild" path.
    static engine::Transform* GetChildWith(const engine::Transform* transform, std::string_view path);
    static engine::Transform* GetChildWith(const engine::Component* component, std::string_view path);
    static engine::Transform* GetChildWith(const engine::GameObject* object, std::string_view path);

    // The T on the descendant at `path`.
    template <class T, class From>
    static T* FindComponent(const From* from, std::string_view path) {
        engine::Transform* child = GetChildWith(from, path);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }

    // The object at `path`.
    static engine::GameObject* FindSceneObject(const engine::GameObject* object, std::string_view path);
    static engine::GameObject* FindSceneObject(const engine::Component* component, std::string_view path);

    // The first descendant named exactly `name`, depth-first in child order;
    // `trans` itself is never the answer.
    static engine::Transform* FindRecursive(const engine::Transform* trans, std::string_view name);

    // Degrees about +y from tf's position toward the target (0 straight
    // ahead on +z, 90 toward +x); heights are ignored.
    static float LookAngle_OnlyYAxis(const engine::Transform* tf, const glm::vec3& lookTarget);
    static float LookAngle_OnlyYAxis(const engine::Transform* tf, const engine::Transform* lookTarget);
    // Turns tf to that yaw, dropping any pitch and roll it had.
    static void LookAt_OnlyYAxis(engine::Transform* tf, const glm::vec3& lookTarget);
    static void LookAt_OnlyYAxis(engine::Transform* tf, const engine::Transform* lookTarget);
};

}  // namespace Quillnest::Util

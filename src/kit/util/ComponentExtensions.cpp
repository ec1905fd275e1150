/*
 * Looks up descendants and computes yaw angles, with null checks at each entry. The component and
 * object overloads step to their transform and hand over to the transform version, so path lookup
 * itself happens in one place. Facing a target first computes an angle from the two positions,
 * then writes it as the whole rotation.
 */
#include "kit/util/ComponentExtensions.h"

#include <cmath>

namespace Quillnest::Util {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

engine::Transform* ComponentExtensions::GetChildWith(const engine::Transform* transform,
                                                     std::string_view path) {
    return transform ? transform->Find(path) : nullptr;
}
engine::Transform* ComponentExtensions::GetChildWith(const engine::Component* component,
                                                     std::string_view path) {
    return component ? GetChildWith(component->transform(), path) : nullptr;
}
engine::Transform* ComponentExtensions::GetChildWith(const engine::GameObject* object,
                                                     std::string_view path) {
    return object ? GetChildWith(object->transform(), path) : nullptr;
}

engine::GameObject* ComponentExtensions::FindSceneObject(const engine::GameObject* object,
                                                         std::string_view path) {
    engine::Transform* child = GetChildWith(object, path);
    return child ? child->gameObject() : nullptr;
}
engine::GameObject* ComponentExtensions::FindSceneObject(const engine::Component* component,
                                                         std::string_view path) {
    engine::Transform* child = GetChildWith(component, path);
    return child ? child->gameObject() : nullptr;
}

// Pre-order search: a child's whole subtree is searched before its next sibling. With children A
// and B, where A holds a grandchild named "B", the grandchild is returned and not the direct
// child. A null result means the whole subtree was searched without a match.
engine::Transform* ComponentExtensions::FindRecursive(const engine::Transform* trans, std::string_view name) {
    if (!trans) return nullptr;
    for (size_t i = 0; i < trans->childCount(); ++i) {
        engine::Transform* child = trans->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindRecursive(child, name)) return found;
    }
    return nullptr;
}

float ComponentExtensions::LookAngle_OnlyYAxis(const engine::Transform* tf, const glm::vec3& lookTarget) {
    if (!tf) return 0.f;
    const glm::vec3 from = tf->position();
    // x comes first and z second, so that the angle is measured from +z and not from +x. From the
    // origin, a target at (1, 5, 0) gives atan2(1, 0), about 1.5708 radians, which is 90 degrees;
    // the height 5 plays no part. The result lies within -180 to 180.
    return std::atan2(lookTarget.x - from.x, lookTarget.z - from.z) * kRadToDeg;
}
float ComponentExtensions::LookAngle_OnlyYAxis(const engine::Transform* tf,
                                               const engine::Transform* lookTarget) {
    // 0 for a null target is also the angle of a target straight ahead, so callers can't tell the
    // two apart from the result.
    return lookTarget ? LookAngle_OnlyYAxis(tf, lookTarget->position()) : 0.f;
}

void ComponentExtensions::LookAt_OnlyYAxis(engine::Transform* tf, const glm::vec3& lookTarget) {
    if (!tf) return;
    tf->SetEulerAngles({0.f, LookAngle_OnlyYAxis(tf, lookTarget), 0.f});
}
void ComponentExtensions::LookAt_OnlyYAxis(engine::Transform* tf, const engine::Transform* lookTarget) {
    // Tested here and not left to the angle function, whose 0 for a null target would turn tf to
    // face +z. This way a null target leaves the rotation alone.
    if (lookTarget) LookAt_OnlyYAxis(tf, lookTarget->position());
}

}  // namespace Quillnest::Util

/*
 * Keeps a pose as local position, rotation and scale, and derives the world pose from the parent
 * chain on demand. World setters turn their argument into local values under the current parent
 * and then invalidate, so the cached world pose is rebuilt from local data by RefreshWorld.
 * Translate, Rotate, RotateAround and LookAt all end in those setters. SetParent relinks the
 * object through Hierarchy, restores the world pose if asked, and then brings scene and active
 * state in line with the new place.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/Engine.h"
#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"

ENGINE_REGISTER_TYPE(engine::Transform, "engine::Transform") {}

namespace engine {

namespace {
// Brings an angle into 0 up to 360. fmod keeps the sign of its input, so -30 stays -30 and becomes
// 330, while 750 becomes 30.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // Values a hair under 360 read as 0, as they would in the editor.
    if (d > 359.9999f) d = 0.f;
    return d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qy * qx * qz.
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// The Y, X, Z extraction order mirrors the product in QuatFromEuler; with another order the angles
// would not rebuild the same rotation. The angles may differ from those once passed in, since
// several triples describe one rotation.
glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// Composes translation * rotation * scale, so a point is scaled first, then turned, then moved.
// With scale 2, no rotation and position x = 5, local x = 1 lands on 7.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

// Asks the parent for its World() first, so the result builds on the parent's pose. Scale is
// multiplied per axis (parent 2, local 3 gives 6) and leaves out any shear, which only the matrix
// carries when a turned child sits under an unevenly scaled parent.
void Transform::RefreshWorld() const {
    if (parent_) {
        const WorldPose& up = parent_->World();
        world_.matrix = up.matrix * localMatrix();
        world_.rotation = up.rotation * localRotation_;
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = localMatrix();
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    worldDirty_ = false;
}

// Descendants derive their world pose from this one, so a change here has to reach them too. Empty
// slots read as null and are skipped.
void Transform::InvalidateSubtree() {
    worldDirty_ = true;
    for (size_t i = 0; i < children_.slotCount(); ++i)
        if (Transform* child = children_.slot(i)) child->Invalidate();
}

void Transform::SetPosition(const glm::vec3& world) {
    // The w of 1 makes the parent's translation count: under an unrotated, unscaled parent at x =
    // 10, world x = 12 is stored as 2.
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.f)) : world;
    Invalidate();
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Invalidate();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, as in the world
    // case below, about the world axes.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // A near-zero axis has no direction and would divide by zero when normalized, so the rotation
    // stays as it is.
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point, then applies the same turn to the orientation, so the
    // object keeps its side towards the point. About the origin, 90 degrees around y takes (1, 0,
    // 0) to (0, 0, -1).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    // Both inputs are unit length and at right angles, so this needs no normalizing. Up (0, 1, 0)
    // with forward (0, 0, 1) gives right (1, 0, 0) and the identity rotation.
    const glm::vec3 u = glm::cross(f, r);
    // Columns are the rotated x (right), y (up) and z (forward) axes.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    return Hierarchy::SiblingIndex(this);
}

void Transform::SetSiblingIndex(size_t index) {
    Hierarchy::SetSiblingIndex(this, index);
}

// Descends one name per path part; among children of the same name the first in sibling order
// wins. An empty path returns this transform, and a part without a match returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Skipping these parts makes "Body//ArmL" and "./Body/ArmL" find the same object as
        // "Body/ArmL".
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_.InOrder()) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::VisitDepthFirst(const std::function<bool(Transform&)>& visitor) {
    // A false result skips only this object's subtree; the caller's loop ignores it and goes on
    // with the siblings.
    if (!visitor(*this)) return;
    // Slot loop: the visitor may add children to the list it walks, or remove them.
    for (size_t i = 0; i < children_.slotCount(); ++i)
        if (Transform* child = children_.slot(i)) child->VisitDepthFirst(visitor);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("[Transform.SetParent] cannot parent " + go->name() + " under its own descendant");
        return;
    }
    if (newParent && newParent->gameObject()->IsTemplate() != go->IsTemplate()) {
        Log::Error("[Transform.SetParent] cannot mix template and scene objects: " + go->name());
        return;
    }
    // Active state and world pose depend on the ancestors, so they are read before the object is
    // unlinked.
    const bool wasActive = go->activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    // An object in no scene (a template part, a copy being built) has no roots
    // list to go to: detached from its parent it would belong to no one.
    Scene* targetScene = newParent ? newParent->gameObject()->scene() : go->scene();
    if (!newParent && !targetScene) {
        Log::Error("[Transform.SetParent] an object in no scene needs a parent: " + go->name());
        return;
    }
    Hierarchy::Unlink(go);
    if (newParent)
        Hierarchy::LinkChild(this, newParent);
    else
        Hierarchy::LinkRoot(go, *targetScene);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Undoes the per-axis product of RefreshWorld: world scale 6 under a parent of 2 becomes
        // 3. An axis where the parent's scale is nearly zero keeps the world value instead of
        // dividing.
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-8f ? a : a / b; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }

    if (targetScene != go->scene()) go->SetSceneRecursive(targetScene);
    Engine* engine = Engine::Current();
    if (!engine || !go->scene()) return;
    // Only a change of active state is passed on, so a move between two active parents triggers
    // neither call.
    const bool nowActive = go->activeInHierarchy();
    if (!wasActive && nowActive)
        engine->Activate(go);
    else if (wasActive && !nowActive)
        engine->Deactivate(go);
}

}  // namespace engine

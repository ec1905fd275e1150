// Position, rotation and scale of a scene object and its place in the hierarchy.
// Euler angles are in degrees in the reference convention: a rotation turns about
// Z first, then X, then Y (R = Ry * Rx * Rz), with angles read back in [0, 360).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"  // IWYU pragma: keep
#include "engine/SiblingList.h"

namespace engine {

enum class Space { World, Self };

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

class Transform final : public Component {
  public:
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Invalidate();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Invalidate();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Invalidate();
    }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = QuatFromEuler(degrees);
        Invalidate();
    }

    // World pose, cached: recomputed only after this transform or one of its
    // ancestors changed or moved to another parent.
    glm::vec3 position() const { return glm::vec3(World().matrix[3]); }
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 lossyScale() const { return World().scale; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const { return World().matrix; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parent; with worldPositionStays the world pose is kept, else the local one.
    // A null parent moves the object to the root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    // Finds a descendant by a "Child/Grandchild" path of names.
    Transform* Find(std::string_view path) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

    // Visits this transform and its descendants in pre-order; returning false
    // from the visitor skips that transform's children.
    void VisitDepthFirst(const std::function<bool(Transform&)>& visitor);

  private:
    friend class GameObject;
    friend class ObjectCopier;
    friend class Engine;
    friend class Hierarchy;
    friend class SiblingList;

    struct WorldPose {
        glm::mat4 matrix{1.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
    };
    const WorldPose& World() const {
        if (worldDirty_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    // Marks this transform and its subtree for recomputation. A dirty transform's
    // descendants are always dirty too, so the walk stops at the first dirty one.
    void Invalidate() {
        if (!worldDirty_) InvalidateSubtree();
    }
    void InvalidateSubtree();

    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    SiblingList children_;
    SiblingList* siblings_ = nullptr;  // the list this transform's object sits in
    size_t siblingSlot_ = 0;           // its slot there
    mutable WorldPose world_;
    mutable bool worldDirty_ = true;
};

}  // namespace engine

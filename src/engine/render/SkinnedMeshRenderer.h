// A mesh posed by bones: each vertex follows one bone (rigid skinning, which
// is all our primitive-built characters need). BakeMesh freezes the current
// pose into a plain mesh in the renderer's own space, the way after-images
// capture a running character; the renderer draws the same baked pose.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;                  // the mesh in its bind pose
    std::vector<std::shared_ptr<Material>> materials;  // slot 0 is drawn
    std::vector<Ref<Transform>> bones;
    // Per bone: from the mesh's space to the bone's space in the bind pose.
    std::vector<glm::mat4> bindposes;
    // Per vertex: the bone it follows, or -1 (or a missing bone) to stay put.
    std::vector<int> vertexBones;

    // The current pose in this renderer's local space: ready to be placed by
    // transform()->localToWorldMatrix(). Empty without a mesh.
    void BakeMesh(Mesh& out) const;
    // The pose drawn this frame, baked anew on each call into one kept mesh.
    std::shared_ptr<const Mesh> CurrentPose();

    // Joins and leaves the engine's live list that each frame is collected from.
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> pose_;
};

}  // namespace engine

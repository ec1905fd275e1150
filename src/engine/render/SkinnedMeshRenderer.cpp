/*
 * Poses a mesh on the CPU. BakeMesh copies the bind-pose mesh, builds one matrix per bone and
 * moves each vertex by the bone it follows; CurrentPose does this into a mesh kept between calls.
 * Enabling and disabling the component enters it in the live list and takes it out.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"

ENGINE_REGISTER_TYPE(engine::SkinnedMeshRenderer, "engine::SkinnedMeshRenderer") {
    type.Field("mesh", &engine::SkinnedMeshRenderer::sharedMesh)
        .Field("materials", &engine::SkinnedMeshRenderer::materials);
}

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // The lists are assigned one by one (not the whole mesh) so that a kept
    // mesh's revision keeps climbing and its GPU copy refreshes.
    const Mesh empty;
    const Mesh& source = sharedMesh ? *sharedMesh : empty;
    out.name = sharedMesh ? source.name + " (Baked)" : std::string();
    out.vertices = source.vertices;
    out.normals = source.normals;
    out.colors = source.colors;
    out.indices = source.indices;
    out.MarkModified();
    // The lists were already emptied above, so a reused mesh doesn't keep its old pose.
    if (!sharedMesh) return;
    // One matrix per bone from bind-pose mesh space to this renderer's space now.
    const glm::mat4 worldToLocal = glm::inverse(transform()->localToWorldMatrix());
    std::vector<glm::mat4> skin(bones.size(), glm::mat4(1.f));
    // Marks the bones that still exist; vertices of a lost bone are skipped and keep their
    // bind-pose position.
    std::vector<bool> live(bones.size(), false);
    for (size_t b = 0; b < bones.size(); ++b) {
        const Transform* bone = bones[b].Get();
        if (!bone) continue;
        const glm::mat4 bind = b < bindposes.size() ? bindposes[b] : glm::mat4(1.f);
        // Read right to left: mesh space to bone space in the bind pose, out to the world by the
        // bone's present transform, then into this renderer's space.
        skin[b] = worldToLocal * bone->localToWorldMatrix() * bind;
        live[b] = true;
    }
    // The shorter list sets the limit, so vertices without a bone entry stay as copied.
    for (size_t v = 0; v < out.vertices.size() && v < vertexBones.size(); ++v) {
        const int b = vertexBones[v];
        if (b < 0 || static_cast<size_t>(b) >= skin.size() || !live[static_cast<size_t>(b)]) continue;
        const glm::mat4& m = skin[static_cast<size_t>(b)];
        out.vertices[v] = glm::vec3(m * glm::vec4(out.vertices[v], 1.f));
        if (v < out.normals.size()) {
            // The inverse transpose keeps normals perpendicular to the surface when a bone is
            // scaled unevenly.
            const glm::vec3 n = glm::inverseTranspose(glm::mat3(m)) * out.normals[v];
            const float length = glm::length(n);
            // A normal shrunk to almost nothing can't be normalised, so the copied one is left in
            // place.
            if (length > 1e-12f) out.normals[v] = n / length;
        }
    }
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::CurrentPose() {
    if (!sharedMesh) return nullptr;
    if (!pose_) pose_ = std::make_shared<Mesh>();
    BakeMesh(*pose_);
    return pose_;
}

void SkinnedMeshRenderer::OnEnable() {
    Live<SkinnedMeshRenderer>::Enter(this);
}

void SkinnedMeshRenderer::OnDisable() {
    Live<SkinnedMeshRenderer>::Leave(this);
}

}  // namespace engine

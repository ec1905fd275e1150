/*
 * Picks the mesh an object shows: the one set from code, then the asset, then the named primitive,
 * or null when none is set.
 */
#include "engine/render/MeshFilter.h"

#include "engine/Reflect.h"
#include "engine/render/MeshPrimitives.h"

ENGINE_REGISTER_TYPE(engine::MeshFilter, "engine::MeshFilter") {
    type.Field("primitive", &engine::MeshFilter::primitive).Field("mesh", &engine::MeshFilter::mesh);
}

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    if (codeMesh_) return codeMesh_;
    if (mesh) return mesh;
    return primitive.empty() ? nullptr : MeshPrimitives::ByName(primitive);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> value) {
    codeMesh_ = std::move(value);
    // Dropped too, so that setting null falls back to the primitive.
    mesh.reset();
}

}  // namespace engine

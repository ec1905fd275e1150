// GPU copies of the meshes drawn, one vertex array per mesh, refreshed when a
// mesh's revision moves on and dropped once the mesh itself is gone (baked
// after-image meshes come and go every fraction of a second).
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "platform/Gl.h"

namespace platform {

class GlMeshCache {
  public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Binds the mesh's vertex array; returns its index count (0: nothing to draw).
    GLsizei Bind(const std::shared_ptr<const engine::Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        uint64_t revision = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    static void Upload(Entry& e, const engine::Mesh& mesh);
    static void Free(Entry& e);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace platform

/*
 * Copies engine meshes to the GPU on first use and hands back the same copy until the mesh
 * changes. Bind finds the entry by address, calls Upload when it is new, outdated or left over
 * from a dead mesh, and leaves its vertex array bound for the caller's draw. Entries hold weak
 * pointers, so the cache does not keep a mesh alive; Sweep frees what dead ones leave behind. The
 * GL context must be current throughout, destructor included.
 */
#include "platform/GlMeshCache.h"

#include <vector>

namespace platform {

namespace {
// Interleaved: position, normal, colour.
constexpr int kFloatsPerVertex = 3 + 3 + 4;
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    e.vao = e.vbo = e.ibo = 0;
}

// Packs ten floats, 40 bytes, per vertex: position at byte 0, normal at 12, colour at 24. Where a
// mesh has fewer normals or colours than vertices, the rest get an upward normal and white.
void GlMeshCache::Upload(Entry& e, const engine::Mesh& mesh) {
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * kFloatsPerVertex);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3& p = mesh.vertices[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array bound above records this index buffer, so a later Bind needs to bind the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    e.indexCount = static_cast<GLsizei>(mesh.indices.size());
    e.revision = mesh.revision();
}

// On 0 whatever vertex array was bound before stays bound, so the caller must skip its draw.
GLsizei GlMeshCache::Bind(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || !mesh->IsValid()) return 0;
    Entry& e = entries_[mesh.get()];
    // The same address can come back for a new mesh after the old one died.
    const bool stale = e.mesh.expired() || e.mesh.lock() != mesh;
    if (stale || e.revision != mesh->revision() || !e.vao) {
        e.mesh = mesh;
        Upload(e, *mesh);
    } else {
        glBindVertexArray(e.vao);
    }
    return e.indexCount;
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform

/*
 * Derives normals and bounds from the vertex and index lists and checks that the lists agree. The
 * calls that rewrite a list also mark the mesh modified.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace engine {

void Mesh::RecalculateNormals() {
    // Triangles sharing a vertex blend into one smooth normal; an edge stays hard where its
    // vertices are duplicated.
    normals.assign(vertices.size(), glm::vec3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Triangles naming a missing vertex are skipped; a vertex left without any gets the up
        // normal below.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area: large faces weigh more.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.f, 1.f, 0.f);
    }
    MarkModified();
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starts inside out so that the first vertex sets both corners.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    if (normals.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
}

void Mesh::SetUniformColor(Color color) {
    colors.assign(vertices.size(), color);
    MarkModified();
}

}  // namespace engine

/*
 * Bakes the placed parts into one vertex and index list in two passes: the first sizes the lists
 * and finds out whether colours are needed, the second transforms and appends. Normals match the
 * vertices in number, and colours either match too or stay empty.
 */
#include "engine/render/CombineMeshes.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

Mesh CombineMeshes(const std::vector<CombineInstance>& instances) {
    Mesh out;
    out.name = "Combined Mesh";
    bool anyColors = false;
    size_t vertexTotal = 0, indexTotal = 0;
    for (const CombineInstance& part : instances) {
        if (!part.mesh) continue;
        anyColors |= !part.mesh->colors.empty();
        vertexTotal += part.mesh->vertices.size();
        indexTotal += part.mesh->indices.size();
    }
    out.vertices.reserve(vertexTotal);
    out.normals.reserve(vertexTotal);
    out.indices.reserve(indexTotal);
    if (anyColors) out.colors.reserve(vertexTotal);

    for (const CombineInstance& part : instances) {
        if (!part.mesh) continue;
        const Mesh& src = *part.mesh;
        // With scale (2, 1, 1) a slope's normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular
        // to its tangent (1, -1, 0), which stretches to (2, -1, 0).
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(part.transform));
        // A mirroring matrix turns the winding inside out; swap two corners of
        // each triangle so the faces still point out.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.f;
        // Source indices count from the part's own first vertex, so they shift by what is already
        // merged: after a 24-vertex part, index 0 becomes 24.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i < src.vertices.size(); ++i) {
            out.vertices.push_back(glm::vec3(part.transform * glm::vec4(src.vertices[i], 1.f)));
            // Missing normals, or ones too short to normalise, become straight up.
            const glm::vec3 n = i < src.normals.size() ? normalMatrix * src.normals[i] : glm::vec3(0, 1, 0);
            const float len = glm::length(n);
            out.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
            if (anyColors) out.colors.push_back(i < src.colors.size() ? src.colors[i] : Color::White());
        }
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (mirrored)
                out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
            else
                out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        }
    }
    return out;
}

}  // namespace engine

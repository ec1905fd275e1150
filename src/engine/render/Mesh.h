// Triangle mesh data as the game builds and draws it: positions, normals,
// per-vertex colours and a triangle list. Pure data; the renderer uploads it
// and re-uploads when revision() moves on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex, unit length
    std::vector<Color> colors;       // one per vertex, or empty for white
    std::vector<uint32_t> indices;   // three per triangle
    // A coarser stand-in of the same shape, drawn instead when the mesh covers
    // only a few pixels (far enemies, crowds); none for shapes already simple.
    std::shared_ptr<const Mesh> coarse;

    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    Bounds bounds() const;
    // True when every index names a vertex and the per-vertex lists match.
    bool IsValid() const;

    // Call after changing the lists in place so drawn copies refresh.
    void MarkModified() { ++revision_; }
    uint64_t revision() const { return revision_; }

    // Every vertex takes `color` (a primitive tinted as one part).
    void SetUniformColor(Color color);

  private:
    uint64_t revision_ = 0;
};

}  // namespace engine

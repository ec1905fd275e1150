// Merges several meshes, each placed by its own matrix, into one mesh in the
// space those matrices lead to (world space for after-images, a model's root
// space for baked props). Normals follow each matrix's inverse transpose so
// that non-uniform scale keeps them perpendicular to the surface.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.f};
};

// Instances without a mesh are skipped. Colours are kept; a part without
// colours contributes white vertices when any other part has colours.
Mesh CombineMeshes(const std::vector<CombineInstance>& instances);

}  // namespace engine

// Which mesh an object shows: a primitive by name ("Cube", "Capsule", ...) or
// a mesh asset, or a mesh set from code (baked and combined meshes).
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    std::string primitive;       // a MeshPrimitives name; used when no mesh asset is set
    std::shared_ptr<Mesh> mesh;  // {"asset": "Meshes/Track_Corner"}

    // The mesh drawn: the asset or code-set mesh, else the named primitive.
    std::shared_ptr<const Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<const Mesh> value);

  private:
    std::shared_ptr<const Mesh> codeMesh_;
};

}  // namespace engine

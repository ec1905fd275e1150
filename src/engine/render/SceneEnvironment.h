// Put in a scene document to set the scene's sky, ambient light and fog when
// the scene starts. The sky box becomes a copy of the asset, so transitions
// that write the current sky (another dimension) never change the asset the
// next load starts from.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

class SceneEnvironment : public Component {
  public:
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.f};
    bool fog = false;
    Color fogColor{0.75f, 0.8f, 0.86f, 1.f};
    float fogStartDistance = 50.f;
    float fogEndDistance = 300.f;

    void Apply() const;
    void Awake() override { Apply(); }
};

}  // namespace engine

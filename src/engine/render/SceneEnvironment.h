// Put in a scene document to set the scene's sky, ambient light and fog when
// the scene starts. The sky box becomes a copy of the asset, so transitions
// that write the current sky (another dimension) never change the asset the
// next load starts from.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/EnvironmentLook.h"

namespace engine {

class SceneEnvironment : public Component, public EnvironmentLook {
  public:
    void Apply() const;
    void Awake() override { Apply(); }
};

}  // namespace engine

// Dresses a preview slot: copies a skin template under its object at a given
// grade, puts a weapon pair in its hands and paints its body. Used by the
// character preview scene to look at skins, grades and weapons side by side.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"

namespace Kestrun::Common {

class CharacterSkinPreview : public engine::Component {
  public:
    std::string _skinPath;
    std::string _weaponPathLeft;
    std::string _weaponPathRight;
    std::shared_ptr<engine::Material> _colorMaterial;
    int _grade = 0;
    // Lets the dressed skin fall as a ragdoll with this impulse at its start
    // (to look at the death fall); off by default.
    bool _ragdollOnStart = false;
    // Shows the skin as the shop does (fullest grade, shop pose) instead.
    bool _shopPose = false;
    glm::vec3 _ragdollImpulse{0.f};
    // Holds the skin still in this animator state at this point of it (0..1),
    // to look at one moment of a move; empty leaves the animator running.
    std::string _pose;
    float _poseTime = 0.f;

    void Start() override;

    CharacterSkin* skin() const { return _skin.Get(); }

  private:
    engine::Ref<CharacterSkin> _skin;
};

}  // namespace Kestrun::Common

// One weapon model, held at a skin's hand anchor. The template carries its
// own placement relative to the anchor, so the same rig anchors fit every
// weapon. A weapon row names one template per hand.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "presentation/IShopModel.h"

namespace Kestrun::Common {

class CharacterSkin;

class CharacterWeapon : public engine::Component, public IShopModel {
  public:
    static constexpr const char* ANCHOR_L = "WeaponL_Anchor";
    static constexpr const char* ANCHOR_R = "WeaponR_Anchor";

    glm::vec3 _initLocalPos{0.f};
    glm::vec3 _initLocalRot{0.f};  // Euler angles, degrees
    glm::vec3 _initLocalScale{1.f};

    bool VisibleShopModel() const override;
    void VisibleShopModel(bool visible) override;

    // Makes the row's left weapon at the skin's left anchor and its right one
    // at the right anchor. False (with a log line) when the skin or the row is
    // missing or a weapon could not be made; no right weapon is made when the
    // left one failed. A missing template falls back to the first row's.
    static bool AttachWeaponToSkin(int id, CharacterSkin* skin, CharacterWeapon*& weaponL,
                                   CharacterWeapon*& weaponR);
    static void RemoveWeaponFromSkin(CharacterWeapon* weapon);

    // Makes one weapon from its template under `parent` at the template's own
    // placement; `leftHand` picks the hand of the fallback template.
    static bool _AttachWeaponToSkin(engine::Transform* parent, std::string_view resourcePath, bool leftHand,
                                    CharacterWeapon*& weapon);
};

}  // namespace Kestrun::Common

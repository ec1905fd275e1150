// The turning 3D preview of the selected item: skins stand on the skin anchor,
// weapons on the weapon anchor; each item's model is made once from its table
// row and then shown or hidden. Weapons are shown as the lobby shows them: the
// pair held in the hands of the skin the player wears, which stands on the
// weapon anchor (a weapon alone when that skin cannot be made). The anchor in use turns about the vertical
// axis at a steady speed of game time, its angle kept within 0-360 degrees.
#pragma once

#include <map>

#include "data/statics/ShopItem.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"
#include "presentation/IShopModel.h"

namespace Kestrun::Shop::UI {

class ModelController : public engine::Component {
  public:
    engine::Ref<engine::Transform> _modelRoot;        // skin anchor
    engine::Ref<engine::Transform> _modelWeaponRoot;  // weapon anchor
    engine::Ref<engine::Transform> _camera;           // the preview camera, moved per category
    engine::Ref<engine::Transform> _cameraPosSkin;    // the "skin" camera position
    engine::Ref<engine::Transform> _cameraPosWeapon;  // the "weapon" camera position
    float _rotationSpeed = 90.f;
    float _rotY = 180.f;

    void Init(Quillnest::Statics::EShopMainCategory mainCategory);
    void ShowModel(const Quillnest::Statics::ShopItem* shopItem);

    // The shop item whose model shows, or 0.
    int32_t CurrentItemId() const { return currentId_; }
    Common::IShopModel* CurrentModel() const;
    engine::Transform* Anchor() const { return anchor_.Get(); }
    // The skin holding the weapons in the weapon shop (null before the first
    // weapon or in the skin shop).
    Common::CharacterSkin* WeaponHolder() const { return holder_.Get(); }

    void Update() override;

  private:
    engine::Component* CreateModel(const Quillnest::Statics::ShopItem* shopItem);
    Common::CharacterSkin* Holder();
    engine::Component* HeldPair(const Quillnest::Statics::ShopItem* shopItem, Common::CharacterSkin* holder);
    void Show(int32_t id, bool visible);

    std::map<int32_t, engine::Ref<engine::Component>> models_;           // by shop item id
    std::map<int32_t, engine::Ref<Common::CharacterWeapon>> leftHands_;  // a held pair's other weapon
    engine::Ref<Common::CharacterSkin> holder_;
    int32_t currentId_ = 0;
    engine::Ref<engine::Transform> anchor_;
    Quillnest::Statics::EShopMainCategory mainCategory_ = Quillnest::Statics::EShopMainCategory::Unknown;
};

// One frame of turning: the angle plus speed times the frame time, within 0-360.
float TurnedAngle(float angle, float speed, float deltaTime);

}  // namespace Kestrun::Shop::UI

/*
 * Makes, caches and switches the preview models of the shop items. Init must come first: it sets
 * the category, anchor and camera that the later calls rely on. ShowModel takes a model from
 * models_ or has CreateModel build it hidden, then hides the previous item and shows the new one.
 * Weapons go through Holder and HeldPair, so one item may own two components, which Show switches
 * together. Update turns the anchor, and everything parented to it turns along.
 */
#include "meta/shop/ui/ModelController.h"

#include <cmath>

#include "data/profile/User.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "kit/util/ObjectUtil.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::ModelController, "Kestrun::Shop::UI::ModelController") {
    using M = Kestrun::Shop::UI::ModelController;
    type.Field("_modelRoot", &M::_modelRoot)
        .Field("_modelWeaponRoot", &M::_modelWeaponRoot)
        .Field("_camera", &M::_camera)
        .Field("_cameraPosSkin", &M::_cameraPosSkin)
        .Field("_cameraPosWeapon", &M::_cameraPosWeapon)
        .Field("_rotationSpeed", &M::_rotationSpeed)
        .Field("_rotY", &M::_rotY);
}

namespace Kestrun::Shop::UI {

using Quillnest::Statics::DataBase;
using Quillnest::Statics::EShopMainCategory;

// fmod keeps the sign of its first argument, so a negative speed can give a negative remainder,
// which the extra 360 brings back into range. From 350, 90 degrees a second for 0.2 s gives 368,
// so 8; from 10 at -90 it gives -8, so 352.
float TurnedAngle(float angle, float speed, float deltaTime) {
    float next = std::fmod(angle + speed * deltaTime, 360.f);
    if (next < 0.f) next += 360.f;
    return next;
}

void ModelController::Init(EShopMainCategory mainCategory) {
    mainCategory_ = mainCategory;
    engine::Ref<engine::Transform> cameraPos;
    switch (mainCategory) {
        case EShopMainCategory::Weapon:
            anchor_ = _modelWeaponRoot;
            cameraPos = _cameraPosWeapon;
            break;
        case EShopMainCategory::Skin:
            anchor_ = _modelRoot;
            cameraPos = _cameraPosSkin;
            break;
        default:
            // An unsupported category leaves the anchor and the camera as they were.
            engine::Log::Error("[Shop.ModelController.Init] 지원하지 않는 카테고리 입니다. category: " +
                               std::to_string(static_cast<int>(mainCategory)));
            return;
    }
    if (engine::Transform* cam = _camera.Get())
        if (engine::Transform* pos = cameraPos.Get()) {
            cam->SetPosition(pos->position());
            cam->SetRotation(pos->rotation());
        }
}

// Null until a model has been shown. The cast is needed because models_ stores skins and weapons
// alike as plain components.
Common::IShopModel* ModelController::CurrentModel() const {
    auto it = models_.find(currentId_);
    if (it == models_.end()) return nullptr;
    return dynamic_cast<Common::IShopModel*>(it->second.Get());
}

void ModelController::ShowModel(const Quillnest::Statics::ShopItem* shopItem) {
    if (!shopItem) {
        engine::Log::Error("[Shop.ModelController.ShowModel] 보여줄 모델 정보가 없습니다.");
        return;
    }
    // A model is parented to the anchor of the open category, so an item of another category is
    // refused.
    if (shopItem->MainCategoryEnum != mainCategory_) {
        engine::Log::Error(
            "[Shop.ModelController.ShowModel] 해당 모델은 메인 카테고리가 달라서 보여줄 수 없습니다. id: " +
            std::to_string(shopItem->id));
        return;
    }
    engine::Component* model = nullptr;
    if (auto it = models_.find(shopItem->id); it != models_.end()) model = it->second.Get();
    // Also reached when the cached Ref no longer yields a component; the new model then replaces
    // the entry.
    if (!model) model = CreateModel(shopItem);
    // Checked before anything is hidden, so a failed creation leaves the previous model showing
    // and currentId_ unchanged.
    if (!model) return;
    if (currentId_ != shopItem->id) Show(currentId_, false);
    currentId_ = shopItem->id;
    Show(currentId_, true);
}

// An id without a model, such as the initial 0, is ignored. Only a held pair has an entry in
// leftHands_; skins and weapons shown alone have just the one in models_.
void ModelController::Show(int32_t id, bool visible) {
    auto it = models_.find(id);
    if (it == models_.end()) return;
    if (auto* m = dynamic_cast<Common::IShopModel*>(it->second.Get())) m->VisibleShopModel(visible);
    if (auto left = leftHands_.find(id); left != leftHands_.end())
        if (Common::CharacterWeapon* w = left->second.Get()) w->VisibleShopModel(visible);
}

// Made on first need and then shared by the weapons. The player's skin is used, or the first skin
// of the table when that one has no row. Null, without an anchor or a loadable skin, sends
// CreateModel to the lone weapon.
Common::CharacterSkin* ModelController::Holder() {
    if (Common::CharacterSkin* h = holder_.Get()) return h;
    engine::Transform* anchor = anchor_.Get();
    const auto* row = DataBase::Get<Quillnest::Statics::CharacterSkin>(Quillnest::Core::User::Skin());
    if (!row) {
        const auto ids = DataBase::GetIds<Quillnest::Statics::CharacterSkin>();
        if (!ids.empty()) row = DataBase::Get<Quillnest::Statics::CharacterSkin>(ids.front());
    }
    auto* prefab = row ? engine::Resources::LoadTemplate<Common::CharacterSkin>(row->resource_path) : nullptr;
    if (!anchor || !prefab) return nullptr;
    auto* holder =
        Quillnest::Util::ObjectUtil::Instantiate<Common::CharacterSkin>(prefab->gameObject(), anchor);
    if (!holder) return nullptr;
    holder->transform()->SetLocalPosition(glm::vec3(0.f));
    holder->transform()->SetLocalScale(glm::vec3(1.f));
    holder->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    holder->VisibleShopModel(true);  // the fullest outfit in the shop pose
    holder_ = engine::Ref<Common::CharacterSkin>(holder);
    return holder;
}

// The row's weapons in the holder's hands, each at its own placement there;
// the right one is the item's model.
engine::Component* ModelController::HeldPair(const Quillnest::Statics::ShopItem* shopItem,
                                             Common::CharacterSkin* holder) {
    Common::CharacterWeapon* left = nullptr;
    Common::CharacterWeapon* right = nullptr;
    // The right weapon is required because it becomes the entry in models_. A left one attached
    // without it is taken off again, so it does not stay in the holder's hand beside the lone
    // weapon made instead.
    if (!Common::CharacterWeapon::AttachWeaponToSkin(shopItem->item_id, holder, left, right) || !right) {
        if (left) Common::CharacterWeapon::RemoveWeaponFromSkin(left);
        return nullptr;
    }
    // Both hands start hidden; ShowModel reveals them through Show once the previous item is
    // hidden.
    right->VisibleShopModel(false);
    if (left) {
        left->VisibleShopModel(false);
        leftHands_[shopItem->id] = engine::Ref<Common::CharacterWeapon>(left);
    }
    models_[shopItem->id] = engine::Ref<engine::Component>(right);
    return right;
}

engine::Component* ModelController::CreateModel(const Quillnest::Statics::ShopItem* shopItem) {
    engine::Transform* anchor = anchor_.Get();
    std::string path;
    // Kept apart from prefab so that the log tells a missing table row from a resource that did
    // not load.
    bool rowFound = false;
    engine::GameObject* prefab = nullptr;
    const bool weapon = mainCategory_ == EShopMainCategory::Weapon;
    const char* typeName = weapon ? "CharacterWeapon" : "CharacterSkin";
    if (weapon) {
        if (const auto* row = DataBase::Get<Quillnest::Statics::CharacterWeapon>(shopItem->item_id)) {
            rowFound = true;
            path = row->resource_path_left;
            if (auto* t = engine::Resources::LoadTemplate<Common::CharacterWeapon>(path))
                prefab = t->gameObject();
        }
    } else {
        if (const auto* row = DataBase::Get<Quillnest::Statics::CharacterSkin>(shopItem->item_id)) {
            rowFound = true;
            path = row->resource_path;
            if (auto* t = engine::Resources::LoadTemplate<Common::CharacterSkin>(path))
                prefab = t->gameObject();
        }
    }
    if (!rowFound) {
        engine::Log::Error(
            std::string(
                "[Shop.ModelController.AddModelToContainer] 스태틱 정보를 가져오지 못했습니다. type:") +
            typeName + ",  id: " + std::to_string(shopItem->item_id));
        return nullptr;
    }
    // This applies to held weapons too: the left resource must load before the pair is tried.
    if (!prefab) {
        engine::Log::Error("[Shop.ModelController.AddModelToContainer] 리소스를 로드하지 못했습니다. path: " +
                           path);
        return nullptr;
    }
    // A held pair returns here, ahead of the transform reset below, which would overwrite its
    // placement in the hand.
    if (weapon)
        if (Common::CharacterSkin* holder = Holder())
            if (engine::Component* held = HeldPair(shopItem, holder)) return held;
    engine::Component* model = nullptr;
    if (weapon)
        model = Quillnest::Util::ObjectUtil::Instantiate<Common::CharacterWeapon>(prefab, anchor);
    else
        model = Quillnest::Util::ObjectUtil::Instantiate<Common::CharacterSkin>(prefab, anchor);
    if (!model) return nullptr;
    engine::Transform* tf = model->transform();
    tf->SetLocalPosition(glm::vec3(0.f));
    tf->SetLocalScale(glm::vec3(1.f));
    tf->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (auto* m = dynamic_cast<Common::IShopModel*>(model)) m->VisibleShopModel(false);
    // Keyed by the shop item's id, not by item_id, which is the key of the skin or weapon table.
    models_[shopItem->id] = engine::Ref<engine::Component>(model);
    return model;
}

// The angle is applied before it advances, so the first frame shows the starting _rotY. It belongs
// to the controller, not to a model, so changing items does not restart the turn. The default 90
// degrees a second makes a full turn in 4 seconds.
void ModelController::Update() {
    if (engine::Transform* anchor = anchor_.Get()) anchor->SetLocalEulerAngles(glm::vec3(0.f, _rotY, 0.f));
    _rotY = TurnedAngle(_rotY, _rotationSpeed, engine::Time::DeltaTime());
}

}  // namespace Kestrun::Shop::UI

/*
 * Creates weapon models from templates and seats them at a skin's hand anchors. AttachWeaponToSkin
 * looks up the row for an id and calls _AttachWeaponToSkin for the left hand, then the right. That
 * method also serves callers that have only a path; it loads the template, or a fallback, and
 * applies the placement stored on the weapon. Success is the return value, and the new weapon
 * comes back through a reference parameter.
 */
#include "presentation/CharacterWeapon.h"

#include <string>

#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "kit/util/ObjectUtil.h"
#include "presentation/CharacterSkin.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterWeapon, "Kestrun::Common::CharacterWeapon") {
    using Kestrun::Common::CharacterWeapon;
    type.Field("_initLocalPos", &CharacterWeapon::_initLocalPos)
        .Field("_initLocalRot", &CharacterWeapon::_initLocalRot)
        .Field("_initLocalScale", &CharacterWeapon::_initLocalScale);
}

namespace Kestrun::Common {

namespace {

using WeaponRow = Quillnest::Statics::CharacterWeapon;

// The template at `path`, or else the first row's template for the same hand
// (a missing model must not leave the character empty-handed), saying so once.
CharacterWeapon* LoadWeaponTemplate(std::string_view path, bool leftHand) {
    if (auto* weapon = engine::Resources::LoadTemplate<CharacterWeapon>(path)) return weapon;
    const auto ids = Quillnest::Statics::DataBase::GetIds<WeaponRow>();
    const WeaponRow* first =
        ids.empty() ? nullptr : Quillnest::Statics::DataBase::Get<WeaponRow>(ids.front());
    if (!first) return nullptr;
    const std::string& fallbackPath = leftHand ? first->resource_path_left : first->resource_path_right;
    // The first row's own template is the one that just failed, so a second attempt is pointless.
    if (fallbackPath == path) return nullptr;
    CharacterWeapon* fallback = engine::Resources::LoadTemplate<CharacterWeapon>(fallbackPath);
    // Logged only when the fallback loads. If it fails too, _AttachWeaponToSkin reports the
    // failure, so a missing template gives one line either way.
    if (fallback)
        engine::Log::Error(
            "[CharacterWeapon._AttachWeaponToSkin] 무기 템플릿이 없어 기본 무기를 사용합니다. path: " +
            std::string(path));
    return fallback;
}

}  // namespace

bool CharacterWeapon::VisibleShopModel() const {
    return gameObject()->activeSelf();
}

void CharacterWeapon::VisibleShopModel(bool visible) {
    gameObject()->SetActive(visible);
}

bool CharacterWeapon::AttachWeaponToSkin(int id, CharacterSkin* skin, CharacterWeapon*& weaponL,
                                         CharacterWeapon*& weaponR) {
    // Cleared before any check, so a missing skin or row leaves both outputs null rather than
    // holding old pointers.
    weaponL = nullptr;
    weaponR = nullptr;
    if (!skin) {
        engine::Log::Error("[CharacterWeapon.AttachWeaponToSkin] 생성한 무기를 장착할 스킨 정보가 없습니다.");
        return false;
    }
    const WeaponRow* row = Quillnest::Statics::DataBase::Get<WeaponRow>(id);
    if (!row) {
        engine::Log::Error(
            "[CharacterWeapon.AttachWeaponToSkin] 생성할 무기의 스태틱 정보를 찾을 수 없습니다. id: " +
            std::to_string(id));
        return false;
    }
    if (!_AttachWeaponToSkin(skin->WeaponTransform_Left(), row->resource_path_left, true, weaponL))
        return false;
    // When only the right weapon fails, the result is false but weaponL still points to the
    // attached left one, and the caller has to keep or remove it.
    return _AttachWeaponToSkin(skin->WeaponTransform_Right(), row->resource_path_right, false, weaponR);
}

void CharacterWeapon::RemoveWeaponFromSkin(CharacterWeapon* weapon) {
    Quillnest::Util::ObjectUtil::SafeDestroy(weapon);
}

bool CharacterWeapon::_AttachWeaponToSkin(engine::Transform* parent, std::string_view resourcePath,
                                          bool leftHand, CharacterWeapon*& weapon) {
    weapon = nullptr;
    // Checked before loading, so that no copy is made without an anchor to hold it.
    if (!parent) {
        engine::Log::Error(
            "[CharacterWeapon._AttachWeaponToSkin] 무기를 붙일 부모 트랜스폼을 찾을 수 없습니다.");
        return false;
    }
    CharacterWeapon* prefab = LoadWeaponTemplate(resourcePath, leftHand);
    CharacterWeapon* made =
        prefab ? Quillnest::Util::ObjectUtil::Instantiate<CharacterWeapon>(prefab, parent) : nullptr;
    if (!made) {
        engine::Log::Error("[CharacterWeapon._AttachWeaponToSkin] 무기를 생성하지 못했습니다. path: " +
                           std::string(resourcePath));
        return false;
    }
    // The copy is already a child of the anchor, so these local values are offsets from it and
    // replace the placement the copy came with. With the default fields the weapon sits exactly on
    // the anchor, unrotated and at scale 1.
    engine::Transform* tf = made->transform();
    tf->SetLocalPosition(made->_initLocalPos);
    tf->SetLocalEulerAngles(made->_initLocalRot);
    tf->SetLocalScale(made->_initLocalScale);
    weapon = made;
    return true;
}

}  // namespace Kestrun::Common

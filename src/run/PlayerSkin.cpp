// The character's looks: the skin the user chose (or the starter pack's),
// the weapons in both hands and the body colour. A skin or weapon row that is
// missing falls back to the first row, so the character is never invisible
// and never empty-handed.
#include <string>

#include "data/json/LenientValue.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "kit/text/CompositeFormat.h"
#include "kit/util/ObjectUtil.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/Player_AnimEventCatcher.h"

namespace Kestrun {
namespace {

using Quillnest::Statics::DataBase;
using Quillnest::Statics::RemoteConfig;
using Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue;

// The user's choice, or the starter pack's when nothing is chosen (-1).
int32_t ChosenOrStarter(int32_t chosen, const char* starterKey) {
    if (chosen != -1) return chosen;
    return Quillnest::Util::IntValue(GetRemoteConfigValue(starterKey));
}

// The row of `id`, or the first row with one log line when it is missing.
template <class Row>
const Row* RowOrFirst(int32_t id, const char* what) {
    if (const Row* row = DataBase::Get<Row>(id)) return row;
    const auto ids = DataBase::GetIds<Row>();
    const Row* first = ids.empty() ? nullptr : DataBase::Get<Row>(ids.front());
    if (first)
        engine::Log::Error(std::string("[Player.TryCreateSkin] ") + what +
                           " 정보가 없어 첫 번째 항목을 사용합니다. id: " + std::to_string(id) +
                           ", fallback: " + std::to_string(first->id));
    return first;
}

}  // namespace

Common::CharacterSkin* Player::Skin() const {
    return _skin.Get();
}

Common::CharacterWeapon* Player::WeaponL() const {
    return _weaponL.Get();
}

Common::CharacterWeapon* Player::WeaponR() const {
    return _weaponR.Get();
}

bool Player::TryCreateSkin() {
    if (!CreateSkin()) return false;
    return RefreshWeapon();
}

bool Player::CreateSkin() {
    if (_skin) return true;
    // A scene opened without the app's start-up (a preview, a content check)
    // has no tables: the stand-in body stays.
    if (DataBase::GetIds<Quillnest::Statics::CharacterSkin>().empty()) {
        engine::Log::Info("[Player.TryCreateSkin] 스킨 테이블이 없어 기본 몸을 사용합니다.");
        return false;
    }
    const int32_t id = ChosenOrStarter(Quillnest::Core::User::Skin(), RemoteConfig::STARTERPACK_SKIN);
    const auto* row = RowOrFirst<Quillnest::Statics::CharacterSkin>(id, "스킨");
    if (!row) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Player.TryCreateSkin] 생성할 스킨의 스태틱스 정보를 가져올 수 없습니다. statics-id: {0}", id));
        return false;
    }
    Common::CharacterSkin* prefab = Common::CharacterSkin::LoadTemplate(*row);
    if (!prefab) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Player.TryCreateSkin] 생성할 스킨의 리소스 경로를 가져올 수 없습니다. id: {0},  path: {1}",
            row->id, row->resource_path));
        return false;
    }
    engine::Transform* parent = skinRoot.Get() ? skinRoot.Get() : transform();
    auto* skin = Quillnest::Util::ObjectUtil::Instantiate<Common::CharacterSkin>(prefab, parent);
    if (!skin) {
        engine::Log::Error(
            Quillnest::Util::Format("[Player.TryCreateSkin] 스킨 생성에 실패했습니다. id: {0},  path: {1}",
                                    row->id, row->resource_path));
        return false;
    }
    // The made skin replaces the stand-in body under the same container, so
    // the turning, tilting and transcendence scale still apply to it.
    if (engine::Transform* root = skinRoot.Get()) {
        for (size_t i = 0; i < root->childCount(); ++i) {
            engine::Transform* child = root->GetChild(i);
            if (child != skin->transform()) child->gameObject()->SetActive(false);
        }
    }
    _skin = skin;
    skin->SetGrade(transcendLevel);
    if (engine::Animator* a = skin->Animator()) {
        animator = a;
        // The clips' events reach the components of the animator's object.
        engine::GameObject* animated = a->gameObject();
        if (!animated->GetComponent<Player_AnimEventCatcher>())
            animated->AddComponent<Player_AnimEventCatcher>();
    }
    model = skin->gameObject();
    if (engine::Transform* bone = skin->RootBoneTransform()) {
        modelRootBone = bone;
        if (BattleManager* bm = BattleManager::Find()) bm->endgame_CamFollowY_PlayerPivot = bone;
    }
    ApplySkinColor();
    return true;
}

bool Player::RefreshWeapon() {
    if (_weaponL || _weaponR) ClearWeapon();
    return CreateWeapon();
}

bool Player::CreateWeapon() {
    if (_weaponL || _weaponR) return true;
    const int32_t id = ChosenOrStarter(Quillnest::Core::User::Item(), RemoteConfig::STARTERPACK_WEAPON);
    const auto* row = RowOrFirst<Quillnest::Statics::CharacterWeapon>(id, "무기");
    Common::CharacterWeapon* left = nullptr;
    Common::CharacterWeapon* right = nullptr;
    const bool made =
        Common::CharacterWeapon::AttachWeaponToSkin(row ? row->id : id, _skin.Get(), left, right);
    _weaponL = left;
    _weaponR = right;
    return made;
}

void Player::ClearWeapon() {
    Common::CharacterWeapon::RemoveWeaponFromSkin(_weaponL.Get());
    Common::CharacterWeapon::RemoveWeaponFromSkin(_weaponR.Get());
    _weaponL = nullptr;
    _weaponR = nullptr;
}

void Player::ApplySkinColor() {
    Common::CharacterSkin* skin = _skin.Get();
    if (!skin) return;
    const int32_t id = Common::UserData::SkinColorId();
    const auto* row = DataBase::Get<Quillnest::Statics::CharacterColor>(id);
    if (!row) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Player.ApplySkinColor] 스킨 컬러 정보를 찾을 수 없습니다. id: {0}", id));
        return;
    }
    auto material = row->ColorMaterial<engine::Material>();
    if (!material) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Player.ApplySkinColor] 스킨 컬러 매터리얼을 로드할 수 없습니다. id: {0}", id));
        return;
    }
    skin->SetBodyColor(material);
}

}  // namespace Kestrun

/*
 * Builds one dressed character when the component starts, in a single pass: skin copy, grade or
 * shop view, weapons, body colour, held pose and ragdoll. Without a skin nothing else is
 * attempted; the later steps are optional and depend on the fields.
 */
#include "presentation/CharacterSkinPreview.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "kit/util/ObjectUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterSkinPreview, "Kestrun::Common::CharacterSkinPreview") {
    using Kestrun::Common::CharacterSkinPreview;
    type.Field("_skinPath", &CharacterSkinPreview::_skinPath)
        .Field("_weaponPathLeft", &CharacterSkinPreview::_weaponPathLeft)
        .Field("_weaponPathRight", &CharacterSkinPreview::_weaponPathRight)
        .Field("_colorMaterial", &CharacterSkinPreview::_colorMaterial)
        .Field("_grade", &CharacterSkinPreview::_grade)
        .Field("_ragdollOnStart", &CharacterSkinPreview::_ragdollOnStart)
        .Field("_shopPose", &CharacterSkinPreview::_shopPose)
        .Field("_ragdollImpulse", &CharacterSkinPreview::_ragdollImpulse)
        .Field("_pose", &CharacterSkinPreview::_pose)
        .Field("_poseTime", &CharacterSkinPreview::_poseTime);
}

namespace Kestrun::Common {

void CharacterSkinPreview::Start() {
    auto* prefab = engine::Resources::LoadTemplate<CharacterSkin>(_skinPath);
    CharacterSkin* skin =
        prefab ? Quillnest::Util::ObjectUtil::Instantiate<CharacterSkin>(prefab, transform()) : nullptr;
    if (!skin) {
        engine::Log::Error("[CharacterSkinPreview.Start] 스킨을 만들 수 없습니다. path: " + _skinPath);
        return;
    }
    _skin = skin;
    // The shop view picks the highest grade itself, so _grade has no effect with it.
    if (_shopPose)
        skin->VisibleShopModel(true);
    else
        skin->SetGrade(_grade);
    // Only receives the out parameter; neither weapon is used afterwards. A failed attach is
    // logged by the callee and the preview carries on. An empty path leaves that hand bare instead
    // of asking for the fallback weapon.
    CharacterWeapon* weapon = nullptr;
    if (!_weaponPathLeft.empty())
        CharacterWeapon::_AttachWeaponToSkin(skin->WeaponTransform_Left(), _weaponPathLeft, true, weapon);
    if (!_weaponPathRight.empty())
        CharacterWeapon::_AttachWeaponToSkin(skin->WeaponTransform_Right(), _weaponPathRight, false, weapon);
    if (_colorMaterial) skin->SetBodyColor(_colorMaterial);
    if (engine::Animator* animator = skin->Animator(); animator && !_pose.empty()) {
        // Comes after the shop view, so a named pose replaces the shop state. A _poseTime of 0.5
        // holds the middle of the move.
        animator->Play(_pose, -1, _poseTime);
        animator->Advance(0.f);  // pose now, then hold
        animator->speed = 0.f;
    }
    // Last, because enabling the ragdoll switches the animator off, and the fall should start from
    // the pose set above. The impulse would be dropped if it came first.
    if (_ragdollOnStart) {
        skin->EnableRagdoll(true);
        skin->AddForceToRagdoll(_ragdollImpulse);
    }
}

}  // namespace Kestrun::Common

// The character's skin: a rig of body parts with switchable outfit pieces,
// one list of pieces per grade (the character climbs grades as it
// transcends), two weapon anchors, a body surface that takes the colour the
// user picked, and a ragdoll for the death fall. The same model is what the
// shop shows on its turntable, at its fullest grade.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/CharacterSkinPiece.h"
#include "presentation/IShopModel.h"

namespace Quillnest::Statics {
struct CharacterSkin;
}

namespace Kestrun::Common {

// The pieces shown at one grade.
struct SkinGradeInfo {
    std::vector<engine::Ref<CharacterSkinPiece>> SkinObjects;
};

class CharacterSkin : public engine::Component, public IShopModel {
  public:
    static constexpr const char* SHOP_STATE = "Shop_Skin";

    engine::Ref<engine::Animator> _animator;
    // Our rigs are built from primitive parts, each drawn by its own mesh
    // renderer that follows its bone; the body surface is the one the colour
    // material goes on.
    engine::Ref<engine::MeshRenderer> _bodyRenderer;
    std::vector<engine::Ref<engine::MeshRenderer>> _allRenderers;
    engine::Ref<engine::Transform> _handLeftTf;
    engine::Ref<engine::Transform> _handRightTf;
    engine::Ref<engine::Transform> _weaponLAnchor;
    engine::Ref<engine::Transform> _weaponRAnchor;
    std::string _weaponLAnchorName = "WeaponL_Anchor";
    std::string _weaponRAnchorName = "WeaponR_Anchor";
    engine::Ref<engine::Transform> _hipsTransform;
    engine::Ref<engine::Transform> _rootBoneTf;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdollRigidbodys;
    std::vector<engine::Ref<CharacterSkinPiece>> _allPieces;
    std::vector<SkinGradeInfo> _skinGradeInfoList;
    std::shared_ptr<engine::Material> _material_Body;
    std::shared_ptr<engine::Material> _material_Skin;
    bool _enableRagdoll = false;
    bool _isChangedGrade = false;

    void Awake() override;
    void Start() override;

    int MinGrade() const { return 0; }
    int MaxGrade() const;
    int Grade() const { return _grade; }
    // A negative grade is refused with a log line; one above the highest
    // shows the highest (a character may transcend past its outfits).
    void SetGrade(int grade);

    bool EnableRagdoll() const { return _enableRagdoll; }
    // Dynamic bodies with gravity and their colliders on when enabling;
    // kinematic, no gravity and colliders off when disabling (a running
    // character's own parts must not touch the track or the enemies).
    void EnableRagdoll(bool value);
    // An impulse on the hips body, only while the ragdoll is on.
    void AddForceToRagdoll(const glm::vec3& force);

    void SetBodyColor(const std::shared_ptr<engine::Material>& colorMaterial);
    void SetMaterialToAllRenderers(const std::shared_ptr<engine::Material>& mat);

    bool VisibleShopModel() const override;
    void VisibleShopModel(bool visible) override;

    engine::Animator* Animator() const { return _animator.Get(); }
    engine::Transform* RootBoneTransform() const { return _rootBoneTf.Get(); }
    engine::Transform* WeaponTransform_Left() const { return _weaponLAnchor.Get(); }
    engine::Transform* WeaponTransform_Right() const { return _weaponRAnchor.Get(); }

    // The skin template a row names; when it is missing, the first row's,
    // with one log line, so the character is never invisible. Null only when
    // neither exists.
    static CharacterSkin* LoadTemplate(const Quillnest::Statics::CharacterSkin& row);

  private:
    // Finds an anchor left unset by the template by its name under the rig.
    void FindAnchors();
    int _grade = -1;
};

}  // namespace Kestrun::Common

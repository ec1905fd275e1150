/*
 * Drives what a character model shows and how it falls: outfit pieces by grade, body colour,
 * weapon anchors and ragdoll bodies. Awake and Start look up missing anchors by name, and Start
 * applies grade 0 unless a grade was set before it. SetGrade hides the whole piece list and then
 * shows the pieces of one grade, and the shop view goes through it too. EnableRagdoll hands the
 * bodies to physics and has to come before AddForceToRagdoll. LoadTemplate returns a template,
 * which the caller still has to instantiate.
 */
#include "presentation/CharacterSkin.h"

#include "data/statics/CharacterSkin.h"
#include "data/statics/DataBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "presentation/RagdollFall.h"

ENGINE_REGISTER_TYPE(Kestrun::Common::SkinGradeInfo, "Kestrun::Common::SkinGradeInfo") {
    type.Field("SkinObjects", &Kestrun::Common::SkinGradeInfo::SkinObjects);
}

// _grade, _enableRagdoll and _isChangedGrade are not registered: they are run-time state that
// starts from the initialisers in the class.
ENGINE_REGISTER_TYPE(Kestrun::Common::CharacterSkin, "Kestrun::Common::CharacterSkin") {
    using Kestrun::Common::CharacterSkin;
    type.Field("_animator", &CharacterSkin::_animator)
        .Field("_bodyRenderer", &CharacterSkin::_bodyRenderer)
        .Field("_allRenderers", &CharacterSkin::_allRenderers)
        .Field("_handLeftTf", &CharacterSkin::_handLeftTf)
        .Field("_handRightTf", &CharacterSkin::_handRightTf)
        .Field("_weaponLAnchor", &CharacterSkin::_weaponLAnchor)
        .Field("_weaponRAnchor", &CharacterSkin::_weaponRAnchor)
        .Field("_weaponLAnchorName", &CharacterSkin::_weaponLAnchorName)
        .Field("_weaponRAnchorName", &CharacterSkin::_weaponRAnchorName)
        .Field("_hipsTransform", &CharacterSkin::_hipsTransform)
        .Field("_rootBoneTf", &CharacterSkin::_rootBoneTf)
        .Field("_ragdollRigidbodys", &CharacterSkin::_ragdollRigidbodys)
        .Field("_allPieces", &CharacterSkin::_allPieces)
        .Field("_skinGradeInfoList", &CharacterSkin::_skinGradeInfoList)
        .Field("_material_Body", &CharacterSkin::_material_Body)
        .Field("_material_Skin", &CharacterSkin::_material_Skin);
}

namespace Kestrun::Common {

namespace {

// Depth-first search that tests a child before its own descendants, so with duplicate names a deep
// match under the first child wins over a direct second child. The root's own name is not tested.
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (size_t i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

void SetCollidersEnabled(engine::GameObject* go, bool enabled) {
    for (engine::Collider* collider : go->GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

void CharacterSkin::Awake() {
    FindAnchors();
}

void CharacterSkin::Start() {
    FindAnchors();
    // -1 means no grade has been applied yet, so a grade chosen before Start is kept.
    if (_grade == -1) SetGrade(0);
}

void CharacterSkin::FindAnchors() {
    // Only an empty reference is searched for, so an anchor assigned in the template wins over the
    // name.
    if (!_weaponLAnchor) _weaponLAnchor = FindDescendant(transform(), _weaponLAnchorName);
    if (!_weaponRAnchor) _weaponRAnchor = FindDescendant(transform(), _weaponRAnchorName);
}

// The highest valid index, so three entries give 2. An empty list gives 0, the same as a single
// grade, which is why SetGrade tests for emptiness itself.
int CharacterSkin::MaxGrade() const {
    if (_skinGradeInfoList.empty()) return 0;
    return static_cast<int>(_skinGradeInfoList.size()) - 1;
}

void CharacterSkin::SetGrade(int grade) {
    if (grade < 0 || _skinGradeInfoList.empty()) {
        engine::Log::Error("[CharacterSkin.SetGrade] 지원하지 않는 등급입니다. grade: " +
                           std::to_string(grade));
        return;
    }
    // Clamped before the comparison below: with three grades, a request for 5 becomes 2 and
    // returns early if 2 is already shown.
    if (grade > MaxGrade()) grade = MaxGrade();
    if (grade == _grade) return;
    _grade = grade;
    // Hiding must come before showing, because a piece shared by several grades is switched off
    // here and on again below. A piece missing from _allPieces would stay visible after its grade
    // is left.
    for (const auto& piece : _allPieces)
        if (piece) piece->gameObject()->SetActive(false);
    const SkinGradeInfo& info = _skinGradeInfoList[static_cast<size_t>(grade)];
    if (info.SkinObjects.empty()) {
        engine::Log::Error("[CharacterSkin.SetGrade] 등급에 해당하는 스킨조각이 없습니다. grade: " +
                           std::to_string(grade));
        return;
    }
    for (const auto& piece : info.SkinObjects)
        if (piece) piece->gameObject()->SetActive(true);
    _isChangedGrade = true;
}

void CharacterSkin::EnableRagdoll(bool value) {
    // The flag starts false, so disabling a fresh skin changes nothing and its bodies keep the
    // settings of the template.
    if (value == _enableRagdoll) return;
    _enableRagdoll = value;
    // A falling body belongs to physics, not to the running animation.
    if (value && _animator) _animator->SetEnabled(false);
    for (const auto& body : _ragdollRigidbodys) {
        if (!body) continue;
        body->isKinematic = !value;
        body->useGravity = value;
        // Clears leftover motion, so that the next fall does not start with the speed of the last
        // one.
        if (!value) {
            body->velocity = glm::vec3(0.f);
            body->angularVelocity = glm::vec3(0.f);
        }
        SetCollidersEnabled(body->gameObject(), value);
        // The fall component is optional on each body. It begins only after its body is dynamic
        // and its colliders are on.
        if (auto* fall = body->gameObject()->GetComponent<RagdollFall>()) {
            if (value)
                fall->Begin();
            else
                fall->End();
        }
    }
}

void CharacterSkin::AddForceToRagdoll(const glm::vec3& force) {
    // Dropped without a log line while the ragdoll is off.
    if (!_enableRagdoll || !_hipsTransform) return;
    auto* hips = _hipsTransform->gameObject()->GetComponent<engine::Rigidbody>();
    if (!hips) return;
    hips->AddForce(force, engine::ForceMode::Impulse);
}

void CharacterSkin::SetBodyColor(const std::shared_ptr<engine::Material>& colorMaterial) {
    if (!_bodyRenderer) {
        engine::Log::Error("[CharacterSkin.SetBodyColor] Body 렌더러를 찾을 수 없습니다.");
        return;
    }
    _bodyRenderer->SetSharedMaterial(colorMaterial);
}

// The materials being replaced are not stored here, so a caller that wants them back must keep
// them.
void CharacterSkin::SetMaterialToAllRenderers(const std::shared_ptr<engine::Material>& mat) {
    for (const auto& renderer : _allRenderers)
        if (renderer) renderer->ReplaceAllMaterials(mat);
}

bool CharacterSkin::VisibleShopModel() const {
    return gameObject()->activeSelf();
}

void CharacterSkin::VisibleShopModel(bool visible) {
    gameObject()->SetActive(visible);
    if (!visible) return;
    // Hiding the model later does not bring back the grade worn before. With an empty grade list
    // MaxGrade gives 0 and SetGrade logs an error.
    SetGrade(MaxGrade());
    if (_animator) _animator->Play(SHOP_STATE);
}

CharacterSkin* CharacterSkin::LoadTemplate(const Quillnest::Statics::CharacterSkin& row) {
    if (auto* skin = engine::Resources::LoadTemplate<CharacterSkin>(row.resource_path)) return skin;
    const auto ids = Quillnest::Statics::DataBase::GetIds<Quillnest::Statics::CharacterSkin>();
    const auto* first =
        ids.empty() ? nullptr
                    : Quillnest::Statics::DataBase::Get<Quillnest::Statics::CharacterSkin>(ids.front());
    // When the requested row is itself the first one, this tries the same path a second time.
    CharacterSkin* fallback =
        first ? engine::Resources::LoadTemplate<CharacterSkin>(first->resource_path) : nullptr;
    const std::string what = fallback ? "스킨 템플릿을 찾을 수 없어 기본 스킨을 사용합니다."
                                      : "스킨 템플릿도 기본 스킨도 찾을 수 없습니다.";
    // Reached whether or not the fallback loaded; the id and path are those of the requested row,
    // not of the fallback.
    engine::Log::Error("[CharacterSkin.LoadTemplate] " + what + " id: " + std::to_string(row.id) +
                       ", path: " + row.resource_path);
    return fallback;
}

}  // namespace Kestrun::Common

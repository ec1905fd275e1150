/*
 * Places template copies in the scene and switches whole object trees to another layer.
 */
#include "kit/util/ObjectUtil.h"

namespace Quillnest::Util {

engine::GameObject* ObjectUtil::Instantiate(const engine::GameObject* prefab, engine::Transform* parent,
                                            const glm::vec3& pos, const glm::vec3& scale,
                                            const glm::quat& rot) {
    if (!prefab) {
        engine::Log::Error("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다.");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab);
    if (!copy) {
        engine::Log::Error("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다.");
        return nullptr;
    }
    engine::Transform* t = copy->transform();
    // Attaching comes first because the local values count relative to the parent; set afterwards,
    // they overwrite whatever attaching left in the transform.
    if (parent) t->SetParent(parent);
    t->SetLocalPosition(pos);
    t->SetLocalScale(scale);
    t->SetLocalRotation(rot);
    return copy;
}

// Walks down by recursion, parent before children; a null object ends the call with nothing
// changed.
void ObjectUtil::ChangeLayerWithAllChilds(engine::GameObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    engine::Transform* t = go->transform();
    for (size_t i = 0; i < t->childCount(); ++i)
        ChangeLayerWithAllChilds(t->GetChild(i)->gameObject(), layer);
}

}  // namespace Quillnest::Util

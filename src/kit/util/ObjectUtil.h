// One uniform way to create scene objects from templates: copy, attach under a
// parent and set the local placement in one call, optionally handing back a
// component of the copy; and loading templates by resource path or by id.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "kit/util/PrefabLoader.h"

namespace Quillnest::Util {

class ObjectUtil {
  public:
    static inline const glm::vec3 kDefaultPosition{0.f};
    static inline const glm::vec3 kDefaultScale{1.f};
    static inline const glm::quat kDefaultRotation{1.f, 0.f, 0.f, 0.f};

    // A copy of `prefab` under `parent` (or at the scene root) with the given
    // local placement; null with an error line when there is nothing to copy.
    static engine::GameObject* Instantiate(const engine::GameObject* prefab, engine::Transform* parent,
                                           const glm::vec3& pos = kDefaultPosition,
                                           const glm::vec3& scale = kDefaultScale,
                                           const glm::quat& rot = kDefaultRotation);

    // The copy's component T (the copy stays even when it lacks one).
    template <class T>
    static T* Instantiate(const engine::GameObject* prefab, engine::Transform* parent,
                          const glm::vec3& pos = kDefaultPosition, const glm::vec3& scale = kDefaultScale,
                          const glm::quat& rot = kDefaultRotation) {
        engine::GameObject* copy = Instantiate(prefab, parent, pos, scale, rot);
        if (!copy) {
            engine::Log::Error("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다. type: " +
                               TypeName<T>());
            return nullptr;
        }
        T* component = copy->GetComponent<T>();
        if (!component) {
            engine::Log::Error("[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: " +
                               TypeName<T>());
            return nullptr;
        }
        return component;
    }

    // Copies the scene object of a component template.
    template <class T>
    requires(!std::is_same_v<T, engine::GameObject>) static T* Instantiate(
        const T* prefab, engine::Transform* parent, const glm::vec3& pos = kDefaultPosition,
        const glm::vec3& scale = kDefaultScale, const glm::quat& rot = kDefaultRotation) {
        return Instantiate<T>(prefab ? prefab->gameObject() : nullptr, parent, pos, scale, rot);
    }

    // Loads the object template at a resource path; null without a message
    // when there is none.
    template <class T>
    static T* LoadAndInstantiate(std::string_view path, engine::Transform* parent,
                                 const glm::vec3& pos = kDefaultPosition,
                                 const glm::vec3& scale = kDefaultScale,
                                 const glm::quat& rot = kDefaultRotation) {
        engine::GameObject* prefab = engine::Resources::LoadTemplate(path);
        if (!prefab) return nullptr;
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }

    // Loads a component template by id through PrefabLoader's path patterns.
    template <class T>
    static T* LoadAndInstantiate(int key, engine::Transform* parent, const glm::vec3& pos = kDefaultPosition,
                                 const glm::vec3& scale = kDefaultScale,
                                 const glm::quat& rot = kDefaultRotation) {
        T* prefab = PrefabLoader::Instance().GetPrefab<T>(key);
        if (!prefab) return nullptr;
        return Instantiate<T>(prefab, parent, pos, scale, rot);
    }

    // Destroys the component's scene object at the end of the frame, if both exist.
    template <class T>
    static void SafeDestroy(T* t) {
        if (t && t->gameObject()) engine::Destroy(t->gameObject());
    }

    static void ChangeLayerWithAllChilds(engine::GameObject* go, int layer);

    template <class T>
    static std::string TypeName() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(T))) return info->name();
        return typeid(T).name();
    }
};

}  // namespace Quillnest::Util

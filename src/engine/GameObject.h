// A scene object: a name, an active flag, a layer, a transform (always its first
// component), further components in order, and children through the transform.
// Objects are created through GameObject::Create or by copying a template, and
// are owned by their hierarchy (see Hierarchy.h): a root by its scene, a child by
// its parent, a template by the resources.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;
class TypeInfo;

class GameObject : public Object {
  public:
    // A new active object at the root of `scene` (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Template objects (loaded resources) live in no scene and get no hooks.
    bool IsTemplate() const { return isTemplate_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;

    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

  private:
    friend class Hierarchy;
    friend class Engine;
    friend class Transform;
    friend class ObjectCopier;
    friend class TemplateLoader;
    friend class SceneManager;
    friend class Resources;

    explicit GameObject(std::string name);
    ~GameObject() override;  // only through Hierarchy::Free, once it has left its list
    // `cls` is the table of the component's complete class when the caller knows it.
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                      detail::ComponentClass* cls = nullptr);
    Component* AttachOfType(std::unique_ptr<Component> component, const std::type_info& type,
                            detail::ComponentClass& cls);  // TypeRegistry.cpp
    void RemoveComponent(Component* component);
    void SetSceneRecursive(Scene* scene);
    void MarkTemplateRecursive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/ComponentInl.h"
#include "engine/GameObjectInl.h"
#include "engine/detail/Transform.h"

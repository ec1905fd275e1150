/*
 * Builds scene objects and the component list each one owns, and passes changes of scene or active
 * state on to the running engine. Create makes a detached object, links it into the scene's roots
 * and only then sets the scene pointers, which is the step that reports the object to the engine.
 * The scene pointer decides how later calls behave: while it is null, Attach and SetActive change
 * only the object's own data.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // Runs while scene_ is still null, so Attach makes no engine call, and the transform takes
    // index 0 ahead of any other component.
    transform_ = static_cast<Transform*>(Attach(
        std::make_unique<Transform>(), TypeRegistry::Find(typeid(Transform)), &detail::ClassOf<Transform>()));
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine* engine = Engine::Current();
    if (!scene) scene = engine ? engine->activeScene() : nullptr;
    GameObject* go = Hierarchy::NewDetached(std::move(name));
    if (!scene) {
        // Without an engine the object can only be a detached template part.
        Log::Warning("[GameObject.Create] no engine is running; the object is not live: " + go->name_);
        return go;
    }
    Hierarchy::LinkRoot(go, *scene);
    go->SetSceneRecursive(scene);
    return go;
}

// A vector's own destructor does not promise an order for its elements, hence the explicit loop;
// the transform was attached first and so goes last.
GameObject::~GameObject() {
    // The Hierarchy has freed the children already; components go last first.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent_) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes, as the two readings are compared below. Under an
    // inactive parent both are false, so flipping the flag calls neither Activate nor Deactivate.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    Engine* engine = Engine::Current();
    if (!scene_ || !engine) return;
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive)
        engine->Activate(this);
    else if (wasActive && !nowActive)
        engine->Deactivate(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              detail::ComponentClass* cls) {
    Component* c = component.get();
    c->class_ = cls ? cls : &detail::ClassOf(typeid(*c));
    c->gameObject_ = this;
    c->typeInfo_ = type;
    // The back pointers and the list entry are in place before the engine is told, so code run by
    // ComponentAttached can already find the component through its object.
    components_.push_back(std::move(component));
    if (scene_) {
        if (Engine* engine = Engine::Current()) {
            Ref<Component> alive(c);
            engine->ComponentAttached(c);
            return alive.Get();  // null when its Awake destroyed it (a second singleton)
        }
    }
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto created = type.CreateComponent();
    if (!created) {
        Log::Error("[GameObject.AddComponent] type cannot be created: " + type.name());
        return nullptr;
    }
    return Attach(std::move(created), &type);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        Log::Error("[GameObject.AddComponent] unknown component type: " + std::string(typeName));
        return nullptr;
    }
    return AddComponent(*type);
}

// Compares type entries by address, so only a component attached with exactly this type matches;
// one attached without type information is never found by name.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    for (const auto& c : components_) {
        if (c->typeInfo_ == type) return c.get();
    }
    return nullptr;
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    // Taken before the visit overwrites scene_. Only the step from no scene to a scene reports to
    // the engine, once for the top object, after the whole subtree has its pointer.
    const bool entering = scene_ == nullptr && scene != nullptr;
    transform_->VisitDepthFirst([scene](Transform& t) {
        t.gameObject()->scene_ = scene;
        return true;
    });
    if (entering) {
        if (Engine* engine = Engine::Current()) engine->OnEnterWorld(this);
    }
}

void GameObject::MarkTemplateRecursive() {
    transform_->VisitDepthFirst([](Transform& t) {
        t.gameObject()->isTemplate_ = true;
        return true;
    });
}

}  // namespace engine

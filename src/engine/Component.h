// Base of every behaviour attached to a scene object. The engine calls the hooks
// below in the order written down in FrameOrder.h; a derived component overrides
// the ones it needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/detail/ComponentClass.h"
#include "engine/detail/HookList.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct AnimationEvent;
class TypeInfo;
class Routine;
class RoutineHandle;

class Component;

// `c` as a T (its class, a base or an interface), or null when it is none or
// null: the answer of dynamic_cast, remembered per class (ComponentInl.h).
template <class T>
T* ComponentCast(Component* c);

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // A disabled component gets no per-frame hooks; its object stays as it is.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // The registered type of this component (null for an unregistered type,
    // which can be used in code but not copied or loaded from templates).
    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Frame-stepped routines owned by this component. They end when the
    // component is destroyed or its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Hooks. Awake runs once when the object is first active; OnEnable/OnDisable
    // each time the component becomes live or stops being live; Start once,
    // before the first Update; OnDestroy once, for components that were awake.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnAnimationEvent(const AnimationEvent& /*event*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool HasStarted() const { return started_; }
    bool IsAwake() const { return awake_; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectCopier;
    template <class T>
    friend T* ComponentCast(Component* c);

    // This component as a T, or null (see detail/ComponentClass.h).
    template <class T>
    T* As() {
        if (!class_) class_ = &detail::ClassOf(typeid(*this));
        return class_->Cast<T>(this);
    }

    GameObject* gameObject_ = nullptr;
    detail::ComponentClass* class_ = nullptr;  // of the complete type, set when attached
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    size_t behaviourIndex_ = SIZE_MAX;  // position in the engine's list of every component
    // Positions in the engine's per-hook lists, by detail::FrameHook.
    size_t hookSlots_[3] = {detail::HookList::kNoSlot, detail::HookList::kNoSlot, detail::HookList::kNoSlot};
};

}  // namespace engine

#include "engine/GameObject.h"  // the templates above need the full object

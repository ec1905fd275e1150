// Base of the game's scene singletons: exactly one live component of T, which
// survives scene loads and is reached through Shared(), found or created on
// demand. A second instance destroys itself (its object stays).
//
// Derived classes put their one-time set-up in InitSingleton(); one that needs
// its own Awake must call MonoSingleton<T>::Awake() first.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/TypeRegistry.h"

namespace Kestrun {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    static T* Shared() {
        ResetIfNewEngine();
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + FullTypeName() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        if (!engine::Engine::Current()) return nullptr;
        if (!_shared) {
            if (T* found = engine::FindObjectOfType<T>()) {
                _shared = found;
            } else {
                auto* go = engine::GameObject::Create(FullTypeName());
                go->AddComponent<T>();  // its creation step makes it the instance
                if (!_shared) _shared = go->GetComponent<T>();
            }
        }
        T* instance = _shared.Get();
        if (instance && !_isInitialized) {
            _isInitialized = true;
            static_cast<MonoSingleton<T>*>(instance)->InitSingleton();  // virtual: reaches the override
        }
        return _shared.Get();
    }

    static bool IsInitialized() {
        ResetIfNewEngine();
        return _isInitialized;
    }
    static void SetIsInitialized(bool value) {
        ResetIfNewEngine();
        _isInitialized = value;
    }
    // True while an instance exists (without creating one).
    static bool HasInstance() {
        ResetIfNewEngine();
        return static_cast<bool>(_shared);
    }

    static void DeleteShared() {
        ResetIfNewEngine();
        if (T* instance = _shared.Get()) {
            engine::GameObject* go = instance->gameObject();
            go->SetActive(false);
            engine::Destroy(go);
        }
        m_ShuttingDown = false;
        _shared.Reset();
        _isInitialized = false;
        engine::Log::Error("!!!DeleteShared!!!");
    }

    static std::string FullTypeName() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(T))) return info->name();
        return typeid(T).name();
    }

  protected:
    virtual void InitSingleton() {}

    void Awake() override {
        ResetIfNewEngine();
        if (!_shared) {
            _shared = static_cast<T*>(this);
        } else if (_shared.Get() != static_cast<T*>(this)) {
            engine::Log::Error("Another instance of " + FullTypeName() +
                               " is already exist! Destroying self.");
            engine::DestroyImmediate(this);
            return;
        }
        if (!_isInitialized) {
            engine::DontDestroyOnLoad(gameObject());
            _isInitialized = true;
            InitSingleton();
        }
    }

    void OnApplicationQuit() override { m_ShuttingDown = true; }

  private:
    // The state belongs to one engine run; a new engine (a restart, the next
    // test) starts from nothing. An instance destroyed by any other way than
    // DeleteShared (a scene unload, Destroy on its object) leaves the type as
    // DeleteShared would, so the next instance is set up and kept across loads
    // like the first. The handle still names the dead instance, which is how
    // its loss is seen even when a derived OnDestroy skips the base.
    static void ResetIfNewEngine() {
        engine::Engine* e = engine::Engine::Current();
        const uint64_t serial = e ? e->serial() : 0;
        if (serial != engineSerial_) {
            engineSerial_ = serial;
            _shared.Reset();
            _isInitialized = false;
            m_ShuttingDown = false;
        } else if (!_shared.Id().IsNull() && !_shared) {
            _shared.Reset();
            _isInitialized = false;
        }
    }

    static inline engine::Ref<T> _shared;
    static inline bool _isInitialized = false;
    static inline bool m_ShuttingDown = false;
    static inline uint64_t engineSerial_ = 0;
};

}  // namespace Kestrun

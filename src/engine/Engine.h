// The engine instance: owns the loaded scenes, the routine scheduler and the
// systems (physics, animation, input, rendering) that hook into the frame, and
// steps one frame at a time in the order of FrameOrder.h. Exactly one engine is
// current at a time; the static APIs (Time, SceneManager, Destroy, ...) read it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/FrameOrder.h"
#include "engine/Ref.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/detail/ComponentClass.h"
#include "engine/detail/HookList.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Scene;
class AsyncOperation;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    // Distinct for every engine made in this process; process-wide state that
    // belongs to one run (singletons) compares it to notice a new engine.
    uint64_t serial() const { return serial_; }

    // One frame of `unscaledDelta` seconds.
    void Step(double unscaledDelta);
    // Real time comes from this clock when set (the windowed front end);
    // otherwise it is the sum of the frame deltas (deterministic).
    void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }

    // A system is a function the engine calls once per frame in its phase, in
    // the order added (Fixed systems once per fixed step).
    int AddSystem(FramePhase phase, std::function<void()> run);
    void RemoveSystem(int id);

    RoutineScheduler& routines() { return routines_; }
    // This engine's clocks (read through Time).
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // One instance of T per engine (the contact world, the input state, the
    // audio mixer...), made on first use and destroyed after the scenes when
    // the engine shuts down. T is built with a reference to this engine.
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto made = std::make_shared<T>(*this);
            T& ref = *made;
            services_.emplace(typeid(T), made);
            serviceOrder_.push_back(made);
            serviceTypes_.emplace_back(typeid(T));
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The services in the order they were made (the engine's own come first, in
    // the order of FrameOrder.h).
    const std::vector<std::type_index>& ServiceOrder() const { return serviceTypes_; }

    void SetPaused(bool paused);  // OnApplicationPause to every live component
    bool paused() const { return paused_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // OnApplicationQuit, then every scene is unloaded. Also run by the destructor.
    void Shutdown();

    // Every live component, in creation order (internal order of Update).
    template <class Fn>
    void ForEachLiveComponent(Fn&& fn) {
        behaviours_.ForEach(fn);
    }

    // Object lifetime, used through the free functions of ObjectApi.h.
    void QueueDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);

    // Scene bookkeeping for SceneManager.
    Scene* activeScene() const;
    Scene* dontDestroyScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* CreateScene(std::string name, int buildIndex);
    void QueueSceneLoad(std::string name, int buildIndex, std::shared_ptr<AsyncOperation> op,
                        int framesDelay);
    bool LoadSceneImmediately(const std::string& name, int buildIndex);

    // Lifecycle hooks for objects entering and leaving the live world.
    void OnEnterWorld(GameObject* root);
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    void ComponentAttached(Component* c);
    void ComponentEnabledChanged(Component* c);
    void UnregisterBehaviour(Component* c);

  private:
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> run;
    };
    struct PendingLoad {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double at;
    };

    void CreateCoreServices();
    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunFixedSteps();
    void RunDestroys();
    void RunSceneLoads();
    void RegisterBehaviour(Component* c);
    void CompactBehaviours();
    detail::HookList& hookList(detail::FrameHook hook) { return hookLists_[static_cast<size_t>(hook)]; }
    void UnloadScene(Scene* scene);
    void BuildScene(Scene& scene);
    void QueueStart(Component* c);
    void MakeLive(Component* c);
    void MakeNotLive(Component* c);

    static inline Engine* current_ = nullptr;
    static inline uint64_t nextSerial_ = 1;
    uint64_t serial_ = nextSerial_++;

    TimeState time_;
    RoutineScheduler routines_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;  // destroyed newest first
    std::vector<std::type_index> serviceTypes_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    detail::HookList behaviours_;  // every component but transforms, in creation order
    // The same components, each list only those whose class has that hook
    // (by detail::FrameHook): most components have none of the per-frame hooks.
    detail::HookList hookLists_[3];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // the loaded scenes; the last is the active one
    std::unique_ptr<Scene> dontDestroy_;
    int nextSceneHandle_ = 1;
    double fixedAccumulator_ = 0;
    std::function<double()> realClock_;
    double realClockStart_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;
};

}  // namespace engine

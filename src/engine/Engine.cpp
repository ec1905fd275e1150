/*
 * Drives the frame and the life of the components in it. Step advances the clocks, then goes
 * through scene loads, starts, fixed steps, updates, routines, late updates and destroys, with the
 * added systems called in between. A component is registered in the behaviour and hook lists,
 * woken, enabled and queued for Start; DestroyNow takes it back out. Hooks run game code that may
 * destroy, disable or add objects, so the queues and snapshots hold Ref handles, which read as
 * null once their target is gone, and state flags change before the hook they belong to is called.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Bounds the catch-up work after a slow frame: with a fixed step of 0.02 s, one frame simulates at
// most 0.16 s.
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr const char* kSurvivorSceneName = "DontDestroyOnLoad";
}  // namespace

// current_ is set first, so the static APIs already reach this engine while the services are
// built, and activeScene() is not null by then.
Engine::Engine() {
    if (current_) Log::Error("[Engine] a second engine replaces the current one");
    current_ = this;
    CreateScene("Untitled", -1);
    CreateCoreServices();
}

Engine::~Engine() {
    Shutdown();
    // This drops only the map's references. serviceOrder_ still shares ownership, so the services
    // die in the pop_back loop, newest first, while current_ is still set.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    serviceTypes_.clear();
    // A later engine may have taken over current_, and its pointer must survive this destructor.
    if (current_ == this) current_ = nullptr;
}

// Runs once, whether called directly or by the destructor; the flag is set first so a call from a
// hook returns at once. Quit hooks run while the scenes are still whole. The queues are emptied
// last because the hooks run by unloading can still add to them.
void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    ForEachLiveComponent([](Component* c) {
        // The list holds registered components whether live or not, so the callback has to test
        // live_ itself.
        if (c->live_) c->OnApplicationQuit();
    });
    while (!scenes_.empty()) {
        UnloadScene(scenes_.back().get());
        scenes_.pop_back();
    }
    if (dontDestroy_) {
        UnloadScene(dontDestroy_.get());
        dontDestroy_.reset();
    }
    routines_.StopEverything();
    Resources::ClearCache();
    behaviours_.Clear();
    for (detail::HookList& list : hookLists_) list.Clear();
    startQueue_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    pendingLoads_.clear();
}

// ---- frame ---------------------------------------------------------------

void Engine::Step(double unscaledDelta) {
    if (shutDown_) return;
    inFrame_ = true;
    TimeState& t = time_;
    const float unscaled = static_cast<float>(std::max(unscaledDelta, 0.0));
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaled;
    // The cap applies before the scale, so at a timeScale of 2 scaled time can advance by twice
    // the cap. unscaledTime takes the full delta, and a negative delta has already become zero.
    t.deltaTime = std::min(unscaled, Time::kMaximumDeltaTime) * t.timeScale;
    t.unscaledTime += unscaled;
    t.scaledTime += t.deltaTime;
    if (realClock_) {
        if (t.frameCount == 1) realClockStart_ = realClock_();
        t.realtime = realClock_() - realClockStart_;
    } else {
        t.realtime += unscaled;
    }
    routines_.SetClock({t.scaledTime, t.realtime});
    routines_.BeginFrame();

    RunSystems(FramePhase::Input);
    // Loading before RunStarts lets components that go live during the load get Start and their
    // first Update in this same frame.
    RunSceneLoads();
    RunSystems(FramePhase::SceneLoads);
    RunStarts();
    RunSystems(FramePhase::Start);
    RunFixedSteps();

    hookList(detail::FrameHook::Update).ForEach([](Component* c) {
        // A component that goes live after RunStarts is still unstarted here, so it gets no Update
        // until the next frame has called its Start.
        if (c->live_ && c->started_) c->Update();
    });
    RunSystems(FramePhase::Update);

    routines_.SetClock({t.scaledTime, t.realtime});
    routines_.ResumeFrameWaiters();
    RunSystems(FramePhase::Routines);
    RunSystems(FramePhase::Animation);

    hookList(detail::FrameHook::Late).ForEach([](Component* c) {
        if (c->live_ && c->started_) c->LateUpdate();
    });
    RunSystems(FramePhase::LateUpdate);

    routines_.ResumeEndOfFrame();
    RunSystems(FramePhase::EndOfFrame);

    RunDestroys();
    RunSystems(FramePhase::Destroy);
    // Done here because no walk over the hook lists is in progress in Step, so entries can change
    // position.
    CompactBehaviours();
    inFrame_ = false;
    RunSystems(FramePhase::Render);
}

// Ids start at 1 and are not reused, so an old id passed to RemoveSystem cannot hit a newer
// system.
int Engine::AddSystem(FramePhase phase, std::function<void()> run) {
    systems_.push_back({nextSystemId_, phase, std::move(run)});
    return nextSystemId_++;
}

void Engine::RemoveSystem(int id) {
    // Cleared in place so a system may remove itself (or another) while running.
    for (auto& s : systems_)
        if (s.id == id) s.run = nullptr;
}

void Engine::RunSystems(FramePhase phase) {
    // Indexed, with the size read again each turn, because a running system may grow the vector. A
    // system added for the phase now running is reached in this same pass.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase == phase && systems_[i].run) {
            auto run = systems_[i].run;  // a copy: the system may add systems while it runs
            run();
        }
    }
    if (phase == FramePhase::Render) {
        // Removed systems leave an empty slot until the Render pass ends, so the indices of loops
        // in earlier phases do not shift.
        systems_.erase(
            std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return !s.run; }),
            systems_.end());
    }
}

void Engine::RunStarts() {
    // Components made live by a Start() start in this same phase.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue before any Start runs; new entries land in startQueue_ and
        // make the next batch without disturbing this loop.
        batch.swap(startQueue_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when Start is not called: a component disabled while it waited can then
            // be queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
}

// Turns the variable frame time into whole fixed steps and carries the rest over. With a step of
// 0.02 and a deltaTime of 0.05 the accumulator goes 0.05, 0.03, 0.01: two steps run and 0.01 waits
// for the next frame.
void Engine::RunFixedSteps() {
    TimeState& t = time_;
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // A small tolerance keeps a 1/60 s frame from missing its 1/60 s step to rounding.
    while (fixedAccumulator_ + 1e-6 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        hookList(detail::FrameHook::Fixed).ForEach([](Component* c) {
            if (c->live_ && c->started_) c->FixedUpdate();
        });
        RunSystems(FramePhase::Fixed);
        t.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // drop the backlog of a long stall
    // The tolerance can start a step slightly early and leave a tiny negative remainder, which is
    // cleared here.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::RunDestroys() {
    // Delays count in scaled time, so they stand still while timeScale is 0.
    const double now = time_.scaledTime;
    // One pass, so that many timed destroys falling due together stay linear.
    size_t kept = 0;
    for (size_t i = 0; i < timedDestroys_.size(); ++i) {
        if (timedDestroys_[i].at <= now)
            destroyQueue_.push_back(timedDestroys_[i].target);
        else
            timedDestroys_[kept++] = std::move(timedDestroys_[i]);
    }
    timedDestroys_.resize(kept);
    // OnDestroy may destroy further objects; they go in this same phase.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (const Ref<Object>& ref : batch)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

// Closing gaps moves entries, so each moved component must be told its new slot; Remove is later
// called with that stored number.
void Engine::CompactBehaviours() {
    behaviours_.CompactIfSparse([](Component* c, size_t slot) { c->behaviourIndex_ = slot; });
    for (size_t h = 0; h < std::size(hookLists_); ++h)
        hookLists_[h].CompactIfSparse([h](Component* c, size_t slot) { c->hookSlots_[h] = slot; });
}

// ---- lifecycle -------------------------------------------------------------

void Engine::RegisterBehaviour(Component* c) {
    // A second call does nothing, which lets OnEnterWorld and ComponentAttached both register. The
    // As call also fills in class_ when it is still null, and the hook loop below relies on that.
    if (!c || c->behaviourIndex_ != detail::HookList::kNoSlot || c->As<Transform>()) return;
    c->behaviourIndex_ = behaviours_.Add(c);
    for (size_t h = 0; h < std::size(hookLists_); ++h)
        if (c->class_->Has(static_cast<detail::FrameHook>(h))) c->hookSlots_[h] = hookLists_[h].Add(c);
}

// The component must already have its owner. On an inactive object it is only registered, and
// Activate wakes it later.
void Engine::ComponentAttached(Component* c) {
    RegisterBehaviour(c);
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    Ref<Component> alive(c);
    if (!c->awake_) {
        c->awake_ = true;
        c->Awake();
        if (!alive) return;  // Awake destroyed its own component
    }
    // Awake may have switched the object or the component off, or already made it live, so all
    // three are read again.
    if (c->enabled_ && !c->live_ && go->activeInHierarchy()) MakeLive(c);
}

// Slots are reset as they are given up, so a repeated call returns early.
void Engine::UnregisterBehaviour(Component* c) {
    if (c->behaviourIndex_ == detail::HookList::kNoSlot) return;
    behaviours_.Remove(c->behaviourIndex_, c);
    c->behaviourIndex_ = detail::HookList::kNoSlot;
    for (size_t h = 0; h < std::size(hookLists_); ++h) {
        if (c->hookSlots_[h] == detail::HookList::kNoSlot) continue;
        hookLists_[h].Remove(c->hookSlots_[h], c);
        c->hookSlots_[h] = detail::HookList::kNoSlot;
    }
}

void Engine::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(Ref<Component>(c));
}

// live_ is set before OnEnable so that disabling the component inside that hook runs OnDisable;
// live_ is then false and no Start is queued.
void Engine::MakeLive(Component* c) {
    c->live_ = true;
    c->OnEnable();
    if (c->live_) QueueStart(c);
}

// With live_ cleared first, a nested disable or deactivation from OnDisable does not call the hook
// twice.
void Engine::MakeNotLive(Component* c) {
    c->live_ = false;
    c->OnDisable();
}

// A component not yet awake only keeps its new enabled_ value; Activate reads it when the object
// wakes.
void Engine::ComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || !c->awake_) return;
    if (c->enabled_ && !c->live_)
        MakeLive(c);
    else if (!c->enabled_ && c->live_)
        MakeNotLive(c);
}

// The whole tree, inactive objects included, is registered before any Awake runs, so components
// that an Awake adds come after it in the lists.
void Engine::OnEnterWorld(GameObject* root) {
    root->transform()->VisitDepthFirst([this](Transform& t) {
        GameObject* go = t.gameObject();
        for (size_t i = 0; i < go->components_.size(); ++i) RegisterBehaviour(go->components_[i].get());
        return true;
    });
    if (root->activeInHierarchy()) Activate(root);
}

// Parents come before children, and within an object each component gets Awake and OnEnable before
// the next gets Awake. For components A and B the order is A.Awake, A.OnEnable, B.Awake,
// B.OnEnable. Returning false skips the subtree.
void Engine::Activate(GameObject* root) {
    Ref<GameObject> rootAlive(root);
    root->transform()->VisitDepthFirst([this](Transform& t) {
        GameObject* go = t.gameObject();
        if (!go->activeInHierarchy()) return false;  // an inactive child keeps its subtree asleep
        // Hooks may add, remove or destroy components of this very object, so
        // walk a snapshot of handles.
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(go->components_.size());
        for (auto& c : go->components_)
            if (c && !c->As<Transform>()) snapshot.emplace_back(c.get());
        Ref<GameObject> alive(go);
        for (const Ref<Component>& ref : snapshot) {
            Component* c = ref.Get();
            if (!c) continue;
            if (!c->awake_) {
                c->awake_ = true;
                c->Awake();
                if (!alive || !go->activeInHierarchy()) return false;  // Awake switched the object off
                if (!ref) continue;
            }
            if (c->enabled_ && !c->live_) MakeLive(c);
            if (!alive) return false;
        }
        return true;
    });
}

// Visits inactive children too: their components are not live, so only their routines are stopped.
// awake_ stays set, so a later Activate calls OnEnable but not Awake again.
void Engine::Deactivate(GameObject* root) {
    root->transform()->VisitDepthFirst([this](Transform& t) {
        GameObject* go = t.gameObject();
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(go->components_.size());
        for (auto& c : go->components_) snapshot.emplace_back(c.get());
        for (const Ref<Component>& ref : snapshot) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->live_) MakeNotLive(c);
            if (ref) routines_.StopAll(c);  // routines end when their object goes inactive
        }
        return true;
    });
}

// Without a delay the object waits for RunDestroys, and its flag keeps it from being queued twice.
// A timed request leaves the flag alone, so the object can still be destroyed sooner; the handle
// is then null when the time comes.
void Engine::QueueDestroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.f) {
        timedDestroys_.push_back({Ref<Object>(object), time_.scaledTime + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyed_) return;
        c->destroyed_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(object));
}

void Engine::DestroyNow(Object* object) {
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->As<Transform>()) {
            Log::Error("[Destroy] a transform cannot be destroyed on its own; destroy its object: " +
                       c->name());
            return;
        }
        Ref<Component> alive(c);
        if (c->live_) MakeNotLive(c);
        // OnDisable may have destroyed the component, so the handle is checked before it is
        // touched. Clearing awake_ first keeps OnDestroy to a single call.
        if (alive && c->awake_) {
            c->awake_ = false;
            c->OnDestroy();
        }
        if (!alive) return;
        routines_.StopAll(c);
        if (GameObject* go = c->gameObject()) go->RemoveComponent(c);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) return;
    Ref<GameObject> alive(go);
    // Templates and objects outside a scene skip the hooks and are simply freed. For the others
    // the whole tree is deactivated before the first OnDestroy.
    if (go->scene() && !go->IsTemplate()) {
        if (go->activeInHierarchy()) Deactivate(go);
        if (!alive) return;
        // Gathered before any OnDestroy runs, since those hooks may change the tree; entries
        // destroyed along the way come back as null.
        std::vector<Ref<Component>> awake;
        go->transform()->VisitDepthFirst([&awake](Transform& t) {
            for (auto& c : t.gameObject()->components_)
                if (c->awake_) awake.emplace_back(c.get());
            return true;
        });
        for (const Ref<Component>& ref : awake) {
            if (Component* c = ref.Get(); c && c->awake_) {
                c->awake_ = false;
                c->OnDestroy();
            }
        }
        if (!alive) return;
    }
    Hierarchy::Free(go);
}

// ---- scenes ----------------------------------------------------------------

Scene* Engine::activeScene() const {
    return scenes_.empty() ? nullptr : scenes_.back().get();
}

// Made on first request and kept outside scenes_, so a scene load leaves its objects alone and
// only Shutdown unloads it.
Scene* Engine::dontDestroyScene() {
    if (!dontDestroy_) dontDestroy_ = std::make_unique<Scene>(kSurvivorSceneName, -1, nextSceneHandle_++);
    return dontDestroy_.get();
}

// The new scene goes to the back of the list and so becomes the active one; the engine keeps
// ownership of the returned pointer.
Scene* Engine::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, nextSceneHandle_++));
    return scenes_.back().get();
}

void Engine::UnloadScene(Scene* scene) {
    // Roots go last-first; each destroy removes the root from the list.
    while (GameObject* root = scene->lastRoot()) DestroyNow(root);
}

void Engine::QueueSceneLoad(std::string name, int buildIndex, std::shared_ptr<AsyncOperation> op,
                            int framesDelay) {
    if (op) op->framesLeft_ = framesDelay;
    pendingLoads_.push_back({std::move(name), buildIndex, std::move(op), framesDelay});
}

void Engine::RunSceneLoads() {
    if (pendingLoads_.empty()) return;
    // Due loads are taken out before any of them runs, because loading runs code that may queue
    // more; those wait for a later frame.
    std::vector<PendingLoad> due;
    for (size_t i = 0; i < pendingLoads_.size();) {
        PendingLoad& p = pendingLoads_[i];
        // Counts down before testing: a delay of 2 gives 1 on the first pass, with progress at
        // 0.5, and loads on the second. Delays of 0 and 1 both load on the next pass.
        if (--p.framesLeft <= 0) {
            due.push_back(std::move(p));
            pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (p.op) p.op->progress_ = 0.5f;
            ++i;
        }
    }
    for (PendingLoad& p : due) {
        LoadSceneImmediately(p.name, p.buildIndex);
        if (p.op) {
            p.op->done_ = true;
            // Moved out before the calls, so a callback that registers another one does not change
            // the list being walked.
            auto callbacks = std::move(p.op->callbacks_);
            p.op->callbacks_.clear();
            for (auto& cb : callbacks) cb(*p.op);
        }
    }
}

// Replaces every loaded scene, so when two loads fall due together the second one remains. Each
// old scene stays in scenes_ until its objects are gone, so their hooks still find an active
// scene. sceneLoaded is raised after BuildScene.
bool Engine::LoadSceneImmediately(const std::string& name, int buildIndex) {
    while (!scenes_.empty()) {
        UnloadScene(scenes_.back().get());
        scenes_.pop_back();
    }
    Scene* scene = CreateScene(name, buildIndex);
    BuildScene(*scene);
    Log::Info("[SceneManager] loaded scene " + name);
    SceneManager::sceneLoaded().Invoke(scene);
    return true;
}

// Setting the same value again sends no hooks. Step does not read paused_, so frames go on for as
// long as the caller steps them.
void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachLiveComponent([paused](Component* c) {
        if (c->live_) c->OnApplicationPause(paused);
    });
}

}  // namespace engine

// Cost of finding a component by type on an object of eight components: the
// exact class at the end, a base class, an interface and a type that is not
// there, each as GetComponent answers it and as a plain dynamic_cast walk over
// the same components (what lookups cost without the per-class memory). Items
// are lookups. Also a frame of many live components of which few have hooks.
//
//   build/release/bench/kestrun_bench --benchmark_filter=ComponentLookup
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

class Probe {
  public:
    virtual ~Probe() = default;
    virtual int Answer() const = 0;
};

class Filler1 : public engine::Component {};
class Filler2 : public engine::Component {};
class Filler3 : public engine::Component {};
class Filler4 : public engine::Component {};
class Filler5 : public engine::Component {};
class BaseKind : public engine::Component {};
class DerivedKind : public BaseKind {};
class ProbeKind : public engine::Component, public Probe {
  public:
    int Answer() const override { return 1; }
};
class Missing : public engine::Component {};

class Ticking : public engine::Component {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct LookupWorld {
    LookupWorld() {
        engine::Log::SetConsoleOutput(false);
        engine = std::make_unique<engine::Engine>();
        holder = engine::GameObject::Create("Holder");
        holder->AddComponent<Filler1>();
        holder->AddComponent<Filler2>();
        holder->AddComponent<Filler3>();
        holder->AddComponent<Filler4>();
        holder->AddComponent<Filler5>();
        holder->AddComponent<ProbeKind>();
        holder->AddComponent<DerivedKind>();
    }
    ~LookupWorld() {
        engine.reset();
        engine::Log::SetConsoleOutput(true);
    }
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* holder = nullptr;
};

template <class T>
void BM_ComponentLookup(benchmark::State& state) {
    LookupWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(world.holder->GetComponent<T>());
    state.SetItemsProcessed(state.iterations());
}

template <class T>
void BM_ComponentLookupByDynamicCast(benchmark::State& state) {
    LookupWorld world;
    const engine::GameObject& go = *world.holder;
    for (auto _ : state) {
        T* found = nullptr;
        for (size_t i = 0; i < go.ComponentCount() && !found; ++i)
            found = dynamic_cast<T*>(go.ComponentAt(i));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ComponentLookup<DerivedKind>)->Name("BM_ComponentLookup/ExactLast");
BENCHMARK(BM_ComponentLookup<BaseKind>)->Name("BM_ComponentLookup/Base");
BENCHMARK(BM_ComponentLookup<Probe>)->Name("BM_ComponentLookup/Interface");
BENCHMARK(BM_ComponentLookup<Missing>)->Name("BM_ComponentLookup/Missing");
BENCHMARK(BM_ComponentLookupByDynamicCast<DerivedKind>)->Name("BM_ComponentLookupByDynamicCast/ExactLast");
BENCHMARK(BM_ComponentLookupByDynamicCast<BaseKind>)->Name("BM_ComponentLookupByDynamicCast/Base");
BENCHMARK(BM_ComponentLookupByDynamicCast<Probe>)->Name("BM_ComponentLookupByDynamicCast/Interface");
BENCHMARK(BM_ComponentLookupByDynamicCast<Missing>)->Name("BM_ComponentLookupByDynamicCast/Missing");

// One frame over 2,000 objects of five components each, one of the five with
// Update: the frame's cost is that of the components that have hooks.
void BM_ComponentLookupFrameOfMostlyQuietComponents(benchmark::State& state) {
    LookupWorld world;
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Object");
        go->AddComponent<Filler1>();
        go->AddComponent<Filler2>();
        go->AddComponent<Filler3>();
        go->AddComponent<Filler4>();
        go->AddComponent<Ticking>();
    }
    world.engine->Step(1.0 / 60.0);
    for (auto _ : state) world.engine->Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_ComponentLookupFrameOfMostlyQuietComponents);

}  // namespace

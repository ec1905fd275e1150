// Cost of destroying many objects in one frame, each running a routine (a stage
// end or a scene unload with many enemies). Should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Routine.h"

namespace {

class Patrol : public engine::Component {
  public:
    void Start() override { StartCoroutine(Walk()); }

  private:
    engine::Routine Walk() {
        for (;;) co_await engine::NextFrame{};
    }
};

// Timed: the Destroy calls and the frame that carries them out.
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Enemy");
            go->AddComponent<Patrol>();
            objects.push_back(go);
        }
        engine.Step(1.0 / 60.0);  // every routine is running
        state.ResumeTiming();
        for (engine::GameObject* go : objects) engine::Destroy(go);
        engine.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same frame with nothing destroyed: what the destroy itself adds is the difference.
void BM_FrameWithRoutines(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Enemy")->AddComponent<Patrol>();
    engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

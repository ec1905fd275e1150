// Frame cost of the object model: Update over many live components, and copying
// a template tree with internal references.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

namespace {

class Spinner : public engine::Component {
  public:
    float angle = 0.f;
    // A single addition, so the measured time is mostly the engine reaching each component.
    void Update() override { angle += 1.f; }
};

class Linked : public engine::Component {
  public:
    int value = 0;
    engine::Ref<engine::GameObject> target;
};

}  // namespace

// The type name and field names registered here and for Linked are the ones the template text in
// BM_CopyTemplate spells out, so rename them together.
ENGINE_REGISTER_TYPE(Spinner, "Bench::Spinner") {
    type.Field("angle", &Spinner::angle);
}
ENGINE_REGISTER_TYPE(Linked, "Bench::Linked") {
    type.Field("value", &Linked::value).Field("target", &Linked::target);
}

static void BM_UpdateComponents(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    // Kept outside the timed loop so that first-frame work is not counted.
    engine.Step(1.0 / 60.0);  // everything has started
    for (auto _ : state) engine.Step(1.0 / 60.0);
    // An item is one component updated for one frame.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateComponents)->Arg(1000)->Arg(10000);

static void BM_CopyTemplate(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine;
    // A unit-like tree: a root with 20 parts, each part pointing at its sibling.
    std::string doc = R"({"name": "Unit", "components": [{"type": "Bench::Spinner"}], "children": [)";
    // The references form a ring: Part0 points at Part1, and Part19 wraps round to Part0 because
    // (19 + 1) % 20 is 0. Every part but the last names a sibling that comes later in the text.
    for (int i = 0; i < 20; ++i) {
        if (i) doc += ",";
        doc += R"({"name": "Part)" + std::to_string(i) +
               R"(", "components": [{"type": "Bench::Linked", "fields": {"value": )" + std::to_string(i) +
               R"(, "target": {"ref": "Part)" + std::to_string((i + 1) % 20) + R"("}}}]})";
    }
    doc += "]}";
    // The text has to be registered under this path before LoadTemplate asks for it.
    engine::Resources::AddMemoryText("Bench/Unit", doc);
    engine::GameObject* prefab = engine::Resources::LoadTemplate("Bench/Unit");
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        // No frame is stepped inside this loop, so the copy is destroyed on the spot rather than
        // left for a later frame, and its destruction is part of the time.
        engine::DestroyImmediate(copy);
    }
    engine::Resources::RemoveMemoryText("Bench/Unit");
}
BENCHMARK(BM_CopyTemplate);

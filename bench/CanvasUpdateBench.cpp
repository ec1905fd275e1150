// Cost of the frame's canvas pass (layout, then each branch's rectangles
// written into its Transforms) over a crowd of world-space labels like those
// over the enemies (a canvas of five rectangles, nothing to lay out), with and
// without one screen canvas holding a row laid out by a group. Items are
// canvases.
//
//   build/release/bench/kestrun_bench --benchmark_filter=CanvasUpdate
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::RectTransform* AddRect(engine::Transform* parent, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create("Rect");
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// A unit carrying a label: the canvas, a back, a text, a mark with its text.
void AddLabelledUnit(int i) {
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    unit->transform()->SetLocalPosition({static_cast<float>(i % 3), 0.f, static_cast<float>(i)});
    engine::GameObject* box = engine::GameObject::Create("LevelBox");
    box->transform()->SetParent(unit->transform(), false);
    box->AddComponent<engine::RectTransform>()->sizeDelta = {2.f, 1.f};
    box->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    AddRect(box->transform(), {2.f, 1.f});
    AddRect(box->transform(), {1.5f, 0.8f});
    engine::RectTransform* strong = AddRect(box->transform(), {0.5f, 0.5f});
    AddRect(strong->transform(), {0.4f, 0.4f});
}

void AddLaidOutRow() {
    engine::GameObject* screen = engine::GameObject::Create("Hud");
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>();
    engine::RectTransform* row = AddRect(screen->transform(), {600.f, 80.f});
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    for (int i = 0; i < 8; ++i) AddRect(row->transform(), {60.f, 60.f});
}

void BM_CanvasUpdate(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    {
        engine::Engine engine;
        const int labels = static_cast<int>(state.range(0));
        for (int i = 0; i < labels; ++i) AddLabelledUnit(i);
        if (state.range(1)) AddLaidOutRow();
        engine.Step(1.0 / 60.0);
        for (auto _ : state) engine::EventSystem::UpdateCanvases();
        state.SetItemsProcessed(state.iterations() * (labels + state.range(1)));
    }
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_CanvasUpdate)->ArgNames({"labels", "laidOutRow"})->Args({150, 0})->Args({150, 1});

}  // namespace

// One frame of particles at the busiest the game gets: 30 effects of 64 live
// particles each (a crowd of hits), simulated, then gathered into the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleWorld.h"
#include "engine/render/RenderFrame.h"

namespace {

// Times two halves of a particle frame apart from each other: advancing the particles and
// collecting them for drawing. Each benchmark builds its own BusyScene, whose constructor steps
// the whole engine, so the filling stays out of the timed loop. The loop then calls just
// ParticleWorld::Step or RenderFrame::Collect. Throughput is computed from the two constants,
// while the counter is read from the systems, so a scene that is not full shows as less than 30 *
// 64 = 1920.
constexpr int kSystems = 30;
constexpr int kParticles = 64;

// An engine holding kSystems looping systems, each kept full at kParticles.
struct BusyScene {
    BusyScene() {
        engine::Log::SetConsoleOutput(false);
        engine = std::make_unique<engine::Engine>();
        camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        for (int i = 0; i < kSystems; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Fx");
            // Six columns by five rows: i = 29 lands at x = 10, z = 12.
            go->transform()->SetPosition(
                {static_cast<float>(i % 6) * 2.f, 1.f, static_cast<float>(i / 6) * 3.f});
            auto* ps = go->AddComponent<engine::ParticleSystem>();
            ps->loop = true;
            ps->maxParticles = kParticles;
            ps->rateOverTime = 200.f;
            // Five seconds outlasts the half-second fill below, so no particle expires before the
            // cap is reached.
            ps->startLifetime = {5.f, 5.f};
            ps->startSpeed = {2.f, 6.f};
            ps->emitShape = engine::ParticleEmitShape::Sphere;
            ps->gravity = 4.f;
            ps->drag = 1.f;
            ps->startColors = {engine::Color::White(), engine::Color(1.f, 0.8f, 0.2f, 1.f)};
            ps->colorOverLife.SetKeys(
                {{engine::Color::White(), 0.f}, {engine::Color(1.f, 0.4f, 0.f, 1.f), 1.f}},
                {{1.f, 0.f}, {0.f, 1.f}});
            ps->sizeOverLife = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.2f);
            systems.push_back(ps);
        }
        // 30 steps make 0.5 s, and 200 a second would give 100 particles, beyond the cap of 64.
        // Lowering the rate or the steps can leave the systems part empty.
        for (int i = 0; i < 30; ++i) engine->Step(1.0 / 60.0);  // fill every system
    }
    ~BusyScene() { engine::Log::SetConsoleOutput(true); }

    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;
    std::vector<engine::ParticleSystem*> systems;
};

size_t LiveParticles(const BusyScene& scene) {
    size_t n = 0;
    for (const auto* ps : scene.systems) n += ps->particleCount();
    return n;
}

void BM_ParticleSimulate30x64(benchmark::State& state) {
    BusyScene scene;
    engine::ParticleWorld& world = scene.engine->Service<engine::ParticleWorld>();
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["particles"] = static_cast<double>(LiveParticles(scene));
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_ParticleSimulate30x64)->Unit(benchmark::kMicrosecond);

void BM_ParticleCollect30x64(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        // Nothing is stepped between iterations, so each one gathers the same particles; building
        // and destroying the frame are both timed.
        engine::RenderFrame frame = engine::RenderFrame::Collect(*scene.camera, 9.f / 16.f);
        benchmark::DoNotOptimize(frame.particles.data());
    }
    state.counters["particles"] = static_cast<double>(LiveParticles(scene));
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_ParticleCollect30x64)->Unit(benchmark::kMicrosecond);

}  // namespace

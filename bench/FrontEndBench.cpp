// Whole desktop frames at 1280x720 offscreen: the SDL event pump, one engine
// step, the scene through the main camera and the UI, drawn and finished on
// the GPU (the software rasteriser where there is no GPU). An empty scene
// gives the floor; the showcase is the game's look; the crowd adds 500 enemies
// with level labels over their heads, the heaviest scene a stage shows (and
// once without the labels, for their share). The
// shop runs with its turning preview drawn into the model view's picture (a
// second camera rendered and read back every frame) and with it unplugged. The
// busiest shipped stage is drawn at both screen shapes from its run's start.
// The presented run draws a few thousand showcase frames the way a window
// does (swap after each) and reports the peak and the growth of resident
// memory: it must stay flat however many frames run.
//
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/<dir>/frontend_bench
//
// Built only as `frontend_bench` (with the platform); in the headless bench
// program this file is empty.
#if defined(KESTRUN_FRONTEND_BENCH)

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/DesktopSession.h"
#include "platform/PngFile.h"

#include "BusiestStage.h"

namespace {

// CPU seconds of every thread of the process (the software renderer draws on
// threads of its own): under a loaded machine a steadier figure than wall time.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Timed frames with the process's CPU milliseconds per frame beside them.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr int kWidth = 1280, kHeight = 720;

// Enemies in rows of five along the track, each with its level over its head
// unless unlabelled.
void AddCrowd(int count, bool labelled) {
    const engine::GameObject* enemy = engine::Resources::LoadTemplate("Prefabs/Showcase/Enemy");
    const engine::GameObject* label = engine::Resources::LoadTemplate("Prefabs/Showcase/LevelLabel");
    if (!enemy || !label) return;
    engine::GameObject* crowd = engine::GameObject::Create("Crowd");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* e = engine::Instantiate(enemy, crowd->transform());
        e->transform()->SetPosition(
            {-3.f + 1.5f * static_cast<float>(i % 5), 0.f, 8.f + 2.f * static_cast<float>(i / 5)});
        if (!labelled) continue;
        engine::GameObject* l = engine::Instantiate(label, e->transform());
        if (auto* text = l->GetComponent<engine::Text>()) text->SetText("Lv." + std::to_string(i + 1));
    }
}

// A hidden width x height window drawing into the offscreen framebuffer; on
// failure the benchmark is marked skipped.
bool OpenOffscreen(platform::DesktopSession& session, benchmark::State& state, int width, int height) {
    platform::SdlWindow::Options options;
    options.hidden = true;
    options.width = width;
    options.height = height;
    if (session.Open(options, false) && session.BeginOffscreen()) return true;
    state.SkipWithError("no GL context");
    return false;
}

// One frame as the window loop runs it, without the swap.
void DrawFrame(platform::DesktopSession& session) {
    session.PumpEvents();
    session.Step(1.0 / 60.0);
    session.Draw(1.f / 60.f);
}

void RunFrames(benchmark::State& state, const char* scene, int crowd, void (*prepare)() = nullptr,
               bool labelled = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    {
        engine::Engine engine;
        if (!engine::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("scene did not load");
            return;
        }
        AddCrowd(crowd, labelled);
        if (prepare) prepare();
        platform::DesktopSession session(engine);
        if (!OpenOffscreen(session, state, kWidth, kHeight)) return;
        // KESTRUN_BENCH_FULL_DETAIL=1: far shapes keep their own coarsest level
        // (to see and time what the stand-ins replace).
        if (const char* full = std::getenv("KESTRUN_BENCH_FULL_DETAIL"); full && std::string(full) == "1")
            session.renderer().SetFarStandIns(false);
        // Warm up: the first frames upload meshes and build the font atlas.
        for (int i = 0; i < 3; ++i) DrawFrame(session);
        session.Finish();
        TimeFrames(state, [&session] {
            DrawFrame(session);
            session.Finish();
        });
        // KESTRUN_BENCH_PICTURES=<folder>: the last frame drawn, as <scene>_<crowd>[_unlabelled].png.
        const std::vector<uint8_t> last = session.EndOffscreen();
        if (const char* folder = std::getenv("KESTRUN_BENCH_PICTURES")) {
            const std::string file =
                std::string(scene) + "_" + std::to_string(crowd) + (labelled ? "" : "_unlabelled") + ".png";
            platform::WritePng(std::filesystem::path(folder) / file, last, kWidth, kHeight);
        }
    }
    engine::Resources::ClearCache();
}

// Frames of the busiest stage's run from the start area's press, drawn at
// width x height: the first four seconds, while the most enemies are ahead.
void RunBusiestStage(benchmark::State& state, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const stage_bench::Busiest& busiest = stage_bench::BusiestStage();
    stage_bench::UseShippedGame();
    {
        engine::Engine engine;
        stage_bench::LoadStage(busiest.stage);
        platform::DesktopSession session(engine);
        if (!OpenOffscreen(session, state, width, height)) return;
        for (int i = 0; i < 3; ++i) DrawFrame(session);
        stage_bench::PressStart();
        DrawFrame(session);
        session.Finish();
        TimeFrames(state, [&session] {
            DrawFrame(session);
            session.Finish();
        });
        state.SetLabel("stage " + std::to_string(busiest.stage) + ", " + std::to_string(busiest.enemies) +
                       " enemies");
        session.EndOffscreen();
    }
    stage_bench::ReleaseRun();
    engine::Log::SetConsoleOutput(true);
}

// Resident memory now, in MB (Linux).
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB
}

void BM_ShowcasePresentedFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    {
        engine::Engine engine;
        if (!engine::SceneManager::LoadSceneNow("Showcase")) {
            state.SkipWithError("scene did not load");
            return;
        }
        platform::DesktopSession session(engine);
        platform::SdlWindow::Options options;
        options.hidden = true;
        if (!session.Open(options, false)) {
            state.SkipWithError("no GL context");
            return;
        }
        auto frame = [&session] {
            session.PumpEvents();
            session.Step(1.0 / 60.0);
            session.Draw(1.f / 60.f);
            session.Present();
        };
        // Warm up: meshes uploaded, font atlas built, the driver's pools filled.
        for (int i = 0; i < 100; ++i) frame();
        const double settled = ResidentMegabytes();
        for (auto _ : state) frame();
        session.Finish();
        state.counters["rss_growth_MB"] = ResidentMegabytes() - settled;
        state.counters["peak_rss_MB"] = PeakResidentMegabytes();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    engine::Resources::ClearCache();
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(state, "EmptyScene", 0);
}
void BM_Showcase(benchmark::State& state) {
    RunFrames(state, "Showcase", 0);
}
void BM_ShowcaseWith500LabelledEnemies(benchmark::State& state) {
    RunFrames(state, "Showcase", 500);
}
// The same crowd without labels: what the labels cost beside the enemies.
void BM_ShowcaseWith500UnlabelledEnemies(benchmark::State& state) {
    RunFrames(state, "Showcase", 500, nullptr, false);
}

void BM_ShopWithPreview(benchmark::State& state) {
    RunFrames(state, "Shop", 0);
}
void BM_ShopWithoutPreview(benchmark::State& state) {
    RunFrames(state, "Shop", 0, [] {
        for (engine::RawImage* raw : engine::FindObjectsOfType<engine::RawImage>()) raw->camera = {};
    });
}
void BM_BusiestStagePortrait(benchmark::State& state) {
    RunBusiestStage(state, 720, 1280);
}
void BM_BusiestStageLandscape(benchmark::State& state) {
    RunBusiestStage(state, 1280, 720);
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowcaseWith500LabelledEnemies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowcaseWith500UnlabelledEnemies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShopWithPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShopWithoutPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusiestStagePortrait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);
BENCHMARK(BM_BusiestStageLandscape)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);
BENCHMARK(BM_ShowcasePresentedFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3000);

}  // namespace

#endif  // KESTRUN_FRONTEND_BENCH

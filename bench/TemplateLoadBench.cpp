// Start-up cost of the content the game scene needs before the lobby takes
// input: the biggest shipped wave document parsed, and built into template
// objects from a parsed document; and the run's sound effects loaded as the
// scene loads them (checked, decoded at first play) against decoding them at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/Engine.h"
#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TemplateLoader.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/WavReader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = KESTRUN_SOURCE_ASSETS;
constexpr const char* kWave = "Prefabs/EnemyWave/Wave_1";
const char* const kSounds[] = {"Sounds/SFX/applauseSFX", "Sounds/SFX/fireWorkSFX", "Sounds/SFX/deadSFX_Fall",
                               "Sounds/BGM/BGM_Lobby", "Sounds/BGM/BGM_Run"};

// The shipped assets as the game's roots, with the console quiet, for one benchmark.
class ShippedAssets {
  public:
    ShippedAssets() {
        engine::Log::SetConsoleOutput(false);
        engine::Resources::SetRoots({kAssets});
    }
    ~ShippedAssets() {
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({});
        engine::Log::SetConsoleOutput(true);
    }
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;
};

void BM_ParseWaveDocument(benchmark::State& state) {
    ShippedAssets assets;
    const std::optional<std::string> text = engine::Resources::ReadText(kWave);
    if (!text) {
        state.SkipWithError("no shipped wave document");
        return;
    }
    for (auto _ : state) {
        engine::Json doc = engine::TemplateLoader::Parse(*text);
        benchmark::DoNotOptimize(doc.is_discarded());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ParseWaveDocument)->Unit(benchmark::kMillisecond);

void BM_BuildWaveFromParsedDocument(benchmark::State& state) {
    ShippedAssets assets;
    engine::Engine engine;
    const std::optional<std::string> text = engine::Resources::ReadText(kWave);
    if (!text) {
        state.SkipWithError("no shipped wave document");
        return;
    }
    const engine::Json doc = engine::TemplateLoader::Parse(*text);
    size_t objects = 0;
    for (auto _ : state) {
        std::vector<engine::GameObject*> roots = engine::TemplateLoader::BuildParsed(doc, kWave);
        state.PauseTiming();
        objects = roots.size();
        for (engine::GameObject* root : roots) engine::Hierarchy::Free(root);
        state.ResumeTiming();
    }
    state.counters["roots"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildWaveFromParsedDocument)->Unit(benchmark::kMillisecond);

// arg 0: checked at load and decoded at first use (as the game loads them);
// arg 1: decoded at once.
void BM_LoadRunSounds(benchmark::State& state) {
    ShippedAssets assets;
    const bool decodeAtOnce = state.range(0) == 1;
    for (auto _ : state) {
        for (const char* path : kSounds) {
            if (decodeAtOnce) {
                const auto file = engine::Resources::Locate(path, {".wav"});
                const auto bytes = file ? engine::Resources::ReadFile(*file) : std::nullopt;
                std::string error;
                auto clip = bytes ? engine::ReadWav(path, *bytes, error) : nullptr;
                benchmark::DoNotOptimize(clip);
            } else {
                auto clip = engine::LoadAudioClip(path);
                benchmark::DoNotOptimize(clip);
            }
        }
    }
}
BENCHMARK(BM_LoadRunSounds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Fuzzes the template and scene loader: object documents built by the
// template loader (with copies of other templates, overrides, component fields
// and references), then the same document loaded as a scene of a running
// engine and stepped for two frames.
//
// Input: one document, or two separated by a line "----". The first is the
// template "Fuzz/A" and the scene "Fuzz"; the second is the template "Fuzz/B".
// Either may copy the other ("template": "Fuzz/B"), itself, or any shipped
// template (the asset folder is a root), so cycles are reachable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Transform.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "TemplateFuzz: %s\n", what);
    std::abort();
}

constexpr std::string_view kSeparator = "\n----\n";
constexpr const char* kEmptyScene = R"({"objects": []})";

engine::Engine* g_engine = nullptr;
std::filesystem::path g_scratch;

// A template's objects are detached: in no scene, their children linked both ways.
void CheckTree(const engine::GameObject* go, int depth) {
    if (depth > 10000) Fail("a template deeper than any document");
    const engine::Transform* t = go->transform();
    if (!t) Fail("an object without a transform");
    for (size_t i = 0; i < t->childCount(); ++i) {
        const engine::Transform* child = t->GetChild(i);
        if (!child || child->parent() != t) Fail("a child that does not name its parent");
        CheckTree(child->gameObject(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken documents log a line each; printing them all would drown the fuzzer's own output.
    engine::Log::SetConsoleOutput(false);
    // Scenes may load and save the profile and the settings: they go to a scratch
    // folder, never the player's.
    char folder[] = "/tmp/kestrun-templatefuzz-XXXXXX";
    if (!mkdtemp(folder)) Fail("cannot make a scratch folder");
    g_scratch = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_scratch, ec);
    });
    engine::DataPaths::SetPersistent(g_scratch / "data");
    engine::Settings::Open(g_scratch / "settings.json");
    engine::Resources::SetRoots({KESTRUN_FUZZ_ASSETS});
    // The lobby's objects read the shipped tables.
    Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
    engine::Resources::AddMemoryText("Scenes/FuzzEmpty", kEmptyScene);
    engine::SceneManager::SetBuildScenes({"FuzzEmpty", "Fuzz"});
    g_engine = new engine::Engine();
    if (!engine::SceneManager::LoadSceneNow("FuzzEmpty")) Fail("the empty scene does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(kSeparator);
    const std::string first(input.substr(0, split));
    const std::string second(split == std::string_view::npos ? std::string_view()
                                                             : input.substr(split + kSeparator.size()));
    engine::Resources::ClearCache();
    engine::Resources::AddMemoryText("Fuzz/A", first);
    engine::Resources::AddMemoryText("Fuzz/B", second);
    engine::Resources::AddMemoryText("Scenes/Fuzz", first);

    if (const std::vector<engine::GameObject*>* roots = engine::Resources::LoadTemplateRoots("Fuzz/A"))
        for (const engine::GameObject* root : *roots) CheckTree(root, 0);
    (void)engine::Resources::LoadTemplate("Fuzz/B");

    if (!engine::SceneManager::LoadSceneNow("Fuzz")) Fail("a scene in the build does not load");
    g_engine->Step(1.0 / 60.0);
    g_engine->Step(1.0 / 60.0);
    if (!engine::SceneManager::LoadSceneNow("FuzzEmpty")) Fail("the empty scene does not load");
    g_engine->Step(1.0 / 60.0);
    return 0;
}

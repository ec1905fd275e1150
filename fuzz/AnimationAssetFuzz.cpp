// Fuzzes the animation asset loaders: a clip's or a controller's JSON text
// built into the asset, then everything an animator does with it (sampling
// every curve, walking every layer's states with their events and triggers).
//
// Input: the first line is "clip" or "controller"; the rest is the file's text.
// Any other first line tries the whole input as both. A controller's states may
// name "Clips/Fuzz", which is the same text read as a clip.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationAssetText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StatePlayback.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "AnimationAssetFuzz: %s\n", what);
    std::abort();
}

constexpr float kSampleTimes[] = {-1.f, 0.f, 0.01f, 0.5f, 1.f, 2.5f, 1e6f, NAN, INFINITY};

void SampleClip(const AnimationClip& clip) {
    const float duration = clip.Duration();
    if (std::isnan(duration) || duration < 0.f) Fail("a clip with a negative or NaN duration");
    for (const engine::ClipTrack& track : clip.tracks)
        for (const engine::AnimationCurve* curve : {&track.x, &track.y, &track.z, &track.w})
            for (float t : kSampleTimes) (void)curve->Evaluate(t);
}

// Plays every state of every layer for a while, and every trigger's target.
void PlayController(const AnimatorController& controller) {
    std::vector<engine::CrossedEvent> crossed;
    for (const engine::AnimatorLayer& layer : controller.layers) {
        if (layer.states.empty()) {
            if (layer.defaultIndex != -1) Fail("a layer without states has a default state");
            continue;
        }
        if (layer.defaultIndex < 0 || layer.defaultIndex >= static_cast<int>(layer.states.size()))
            Fail("a layer's default state is out of range");
        for (const engine::AnimatorState& state : layer.states) {
            if (state.nextIndex < -1 || state.nextIndex >= static_cast<int>(layer.states.size()))
                Fail("a state's next state is out of range");
            for (size_t i = 1; i < state.events.size(); ++i)
                if (state.events[i].time < state.events[i - 1].time) Fail("events out of time order");
        }
        for (const engine::AnimatorTrigger& trigger : layer.triggers) {
            if (trigger.toIndex < -1 || trigger.toIndex >= static_cast<int>(layer.states.size()))
                Fail("a trigger's target is out of range");
            for (int from : trigger.fromIndices)
                if (from < 0 || from >= static_cast<int>(layer.states.size()))
                    Fail("a trigger's source is out of range");
        }
        for (int start = 0; start < static_cast<int>(layer.states.size()); ++start) {
            engine::LayerPlayback playback{start, 0.0};
            for (double step : {0.0, 1.0 / 60.0, 0.25, 3.0, 1e9}) {
                crossed.clear();
                engine::AdvanceLayer(layer, playback, step, crossed);
                if (playback.state < 0 || playback.state >= static_cast<int>(layer.states.size()))
                    Fail("playback left the layer's states");
                for (const engine::CrossedEvent& e : crossed) {
                    if (e.state < 0 || e.state >= static_cast<int>(layer.states.size()))
                        Fail("event of no state");
                    if (e.event < 0 || e.event >= static_cast<int>(layer.states[e.state].events.size()))
                        Fail("event index out of range");
                }
                (void)engine::StatePoseSeconds(layer.states[playback.state], playback.normalizedTime);
            }
        }
    }
    for (const engine::AnimatorLayer& layer : controller.layers) {
        (void)controller.FindLayer(layer.name);
        for (const engine::AnimatorTrigger& trigger : layer.triggers)
            (void)controller.HasTrigger(trigger.name);
    }
}

void LoadClip(std::string_view text) {
    const std::shared_ptr<AnimationClip> clip = AnimationClip::FromText(text, "Clips/Fuzz");
    if (!clip) Fail("no clip for a text");
    SampleClip(*clip);
}

void LoadController(std::string_view text) {
    const std::shared_ptr<AnimatorController> controller =
        AnimatorController::FromText(text, "Animators/Fuzz");
    if (!controller) Fail("no controller for a text");
    PlayController(*controller);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken assets log a line each; printing them all would drown the fuzzer's own output.
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({});
    engine::RegisterAnimationAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view kind = input.substr(0, lineEnd);
    const std::string_view text =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    // The controller under test may name its own text as a clip.
    engine::Resources::ClearCache();
    engine::Resources::AddMemoryText("Clips/Fuzz", std::string(text));
    if (kind == "clip") {
        LoadClip(text);
    } else if (kind == "controller") {
        LoadController(text);
    } else {
        LoadClip(input);
        LoadController(input);
    }
    engine::Resources::RemoveMemoryText("Clips/Fuzz");
    return 0;
}

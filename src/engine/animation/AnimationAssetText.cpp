#include "engine/animation/AnimationAssetText.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

std::optional<Json> ParseAnimationAsset(std::string_view text, std::string_view kind, std::string_view name) {
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        Log::Error("[Animation] " + std::string(kind) + " " + std::string(name) +
                   " is not valid JSON; it is left empty");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Log::Error("[Animation] " + std::string(kind) + " " + std::string(name) +
                   " must be a JSON object; it is left empty");
        return std::nullopt;
    }
    return doc;
}

void RegisterAnimationAssets() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // A missing file is an empty result (the caller names what it wanted); a
    // broken one is an empty asset, so the one log line is not followed by a
    // second "not found" from whoever asked for it.
    Resources::RegisterLoader<AnimationClip>([](std::string_view path) -> std::shared_ptr<AnimationClip> {
        std::optional<std::string> text = Resources::ReadText(path);
        return text ? AnimationClip::FromText(*text, path) : nullptr;
    });
    Resources::RegisterLoader<AnimatorController>(
        [](std::string_view path) -> std::shared_ptr<AnimatorController> {
            std::optional<std::string> text = Resources::ReadText(path);
            return text ? AnimatorController::FromText(*text, path) : nullptr;
        });
}

}  // namespace engine

// The loaders are in place before anything asks for a clip or a controller,
// even a template field read before the first animator exists.
[[maybe_unused]] static const bool kAnimationAssetsRegistered = (engine::RegisterAnimationAssets(), true);

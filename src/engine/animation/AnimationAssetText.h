// Reading the JSON of an animation asset (clip or controller), shared by their
// loaders so that a broken file is reported the same way: one log line.
#pragma once

#include <optional>
#include <string_view>

#include "engine/TypeRegistry.h"

namespace engine {

// The document parsed from `text`, or nothing after one error line naming
// `kind` and `name` when it is not a JSON object.
std::optional<Json> ParseAnimationAsset(std::string_view text, std::string_view kind, std::string_view name);

// Makes clips and controllers loadable through Resources::Load. Safe to call
// any number of times; animators and animations call it when they are made,
// before their asset fields are read from a template.
void RegisterAnimationAssets();

}  // namespace engine

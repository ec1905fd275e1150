// Materials stored as assets: "Materials/Sky_Day" is assets/Materials/Sky_Day.json,
//   {"shader": "Skybox/Gradient",
//    "colors": {"_SkyColor": "#4FA3FF", "_HorizonColor": [1, 1, 1, 1]},
//    "floats": {"_Exponent1": 1.5}}
// Loaded through Resources::Load<Material>; a broken document is one log line
// and no material.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

// Builds a material from the document text; `path` names it in log lines.
std::shared_ptr<Material> MaterialFromJson(std::string_view text, std::string_view path);

}  // namespace engine

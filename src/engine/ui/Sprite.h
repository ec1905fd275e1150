// A sprite asset: a named rectangle of a texture with its pixel density, as
// images and sprite renderers show it. Loaded through Resources::Load<Sprite>
// from a JSON description ("Sprites/x.json") or straight from a PNG file.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;  // resource path of the texture the front end draws from
    Rect rect;            // pixels inside the texture
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.f};  // left, bottom, right, top, in pixels, for sliced images
    float pixelsPerUnit = 100.f;
};

}  // namespace engine

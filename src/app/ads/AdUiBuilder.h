// Small builders for the overlays the desktop ad and review services draw with
// the engine's UI model: a screen canvas of their own above the game's, and
// rectangles, images and texts placed by anchors inside it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Quillnest::Ads::AdUi {

// Canvas units of the overlays: a portrait phone screen.
inline constexpr glm::vec2 REFERENCE_RESOLUTION{1080.f, 1920.f};

// A root screen canvas that survives scene loads, drawn above the game's.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);

// A child filling the part of the parent between the anchors (0..1), inset by
// `inset` canvas units on every side.
engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, float inset = 0.f);
// The same with a plain coloured picture on it.
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, engine::Color color);
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, const std::string& text, float fontSize, engine::Color color,
                       engine::TextAlignment alignment = engine::TextAlignment::Center);

engine::Color Hex(const char* sixDigits);

}  // namespace Quillnest::Ads::AdUi

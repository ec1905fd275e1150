// How big a canvas unit is on this screen: a constant factor, or scaled from a
// reference resolution so a layout made for one phone fits another.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.f;  // ConstantPixelSize
    glm::vec2 referenceResolution{1080.f, 1920.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, in between blends them (logarithmically,
    // so halfway between a 2x and a 0.5x screen stays at 1x).
    float matchWidthOrHeight = 0.f;

    // Canvas units to pixels for a screen of this size; 1 (with one log line)
    // when the sizes cannot give a factor.
    float ComputeScaleFactor(glm::vec2 screen) const;

  private:
    mutable bool reported_ = false;
};

}  // namespace engine

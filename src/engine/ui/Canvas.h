// The root of a UI tree: how it is placed (over the screen or in the world),
// its drawing and hit-test order among canvases, and its scale (from a
// CanvasScaler next to it). Enabling a canvas brings up the event system.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Engine;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws on top and is hit first.
    int sortingOrder = 0;
    float referencePixelsPerUnit = 100.f;

    // A canvas with no canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to screen pixels (1 without a scaler); nested canvases use
    // their root's.
    float scaleFactor() const;
    // The screen in pixels.
    static glm::vec2 screenSize();

    // Enabled canvases of the current engine, in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

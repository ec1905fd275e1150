// Runs the layout pass over a UI branch. Canvases are laid out every frame
// before the frame is drawn; code that must read positions right after
// changing a layout (adding children, resizing) forces it at once.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class Component;
class RectTransform;

class LayoutRebuilder {
  public:
    // Widths first (sizes bottom-up, then placement top-down), then heights,
    // for `root` and everything below it.
    static void ForceRebuildLayoutImmediate(RectTransform* root);

    // Layout controllers (groups, size fitters) join while they are live, so
    // the frame's pass visits only the canvases that hold one: most canvases
    // (a label over each enemy) have none and nothing to lay out.
    static void Join(Component* controller);
    static void Leave(const Component* controller);
    // The top-most canvases above (or on) the live controllers' objects, each
    // once: the root canvases whose branches the frame's pass must lay out.
    static std::vector<const Canvas*> CanvasesWithControllers();
};

}  // namespace engine

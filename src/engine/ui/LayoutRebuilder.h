// Runs the layout pass over a UI branch. Canvases are laid out every frame
// before the frame is drawn; code that must read positions right after
// changing a layout (adding children, resizing) forces it at once.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    // Widths first (sizes bottom-up, then placement top-down), then heights,
    // for `root` and everything below it.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine

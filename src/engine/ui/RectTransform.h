// The rectangle of a UI element, placed inside its parent's rectangle by
// anchors, pivot, anchored position and size delta. It sits next to the
// object's Transform: the rectangle decides the local position, the Transform
// keeps rotation and scale. Each time the geometry is read, the local
// positions of the chain up to the canvas are written into the Transforms, so
// Transform::position() of a UI object means the same as it does elsewhere
// (screen pixels for an overlay canvas). A Transform moved by other code (a
// tween) moves the anchored position along with it.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // The rectangle in this object's local space, relative to the pivot.
    Rect rect() const;
    // The parent's rectangle this one is anchored in (its local space).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    // The local position of the pivot in the parent's space.
    glm::vec2 localPivotPosition() const;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // The axis-aligned screen rectangle (pixels, origin bottom-left) that holds
    // the world corners; through the main camera for world-space canvases.
    Rect screenRect();

    // The point of this rectangle's plane under a screen point, in local space:
    // straight through an overlay canvas, along the main camera's ray on a
    // world-space one. False when the plane cannot be hit (edge-on, no camera).
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local);

    // Sets the size along one axis (0 x, 1 y) so that rect() has that size,
    // whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Writes the local positions of this chain (canvas first) into the
    // Transforms; the geometry getters do it themselves.
    void SyncTransforms();
    // The same for a whole branch below `root` (the canvas does it each frame).
    static void SyncBranch(RectTransform* root);
    // SyncBranch for the rectangle of `canvas`, known to be a root canvas.
    static void SyncRootCanvas(RectTransform* root, const Canvas& canvas);

    // The canvas this element belongs to (nearest in the parents), or null.
    Canvas* canvas() const;

  private:
    // Places every element below `t` from the top down, handing each child its
    // parent's rectangle (null where `t` has none), so each rectangle is measured
    // once per branch: measuring alone walks the whole chain up to the canvas.
    // `insideCanvas`: `t` or one of its parents has a canvas.
    static void SyncChildren(Transform& t, const Rect* parentRect, bool insideCanvas);
    // Places this element inside `parentRect` and returns its own rectangle;
    // `rootCanvas` is this object's canvas when that is a root one, else null.
    Rect SyncWithin(const Rect* parentRect, const Canvas* rootCanvas);
    static void SyncBranch(RectTransform* root, const Canvas* rootCanvas, bool insideCanvas);
    void SyncOwn();
    Rect RectWithin(const Rect* parentRect, const Canvas* overlayRoot) const;
    glm::vec2 PivotWithin(const Rect& parentRect) const;
    void PlaceRootCanvas(const Canvas& own);
    void PlaceWithin(const Rect& parentRect);
    glm::vec2 syncedPosition_{0.f};
    bool synced_ = false;
};

}  // namespace engine

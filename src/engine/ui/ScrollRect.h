// A scroll view: the player drags the content inside the viewport; released,
// it glides on (inertia, slowing by decelerationRate per second) and, with
// elastic movement, springs back when pulled past an edge. Clamped movement
// never leaves the edges. Positions are read and set as normalised values
// (0 = left/bottom edge, 1 = right/top edge).
#pragma once

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

#include "engine/Component.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Content units per second; set it to fling the content from code.
    glm::vec2 velocity{0.f};

    Event<glm::vec2> onValueChanged;  // the normalised position, when it moved
    Event<> onBeginDrag;
    Event<> onEndDrag;
    Event<> onDrag;

    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    void StopMovement() { velocity = glm::vec2(0.f); }
    bool isDragging() const { return dragging_; }

    // Drag handlers; a derived view may add to them and call these.
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    void LateUpdate() override;
    void OnDisable() override;

    // The viewport's rectangle and the content's bounds, both in the
    // viewport's local space.
    Rect viewBounds();
    Rect contentBounds();

  private:
    RectTransform* viewRect();
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(int axis, float value);
    // How far the content must move (on each scrolling axis) to be back within the edges.
    glm::vec2 CalculateOffset(glm::vec2 delta);
    void SetContentAnchoredPosition(glm::vec2 position);
    glm::vec2 LocalCursor(glm::vec2 screen);

    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.f};
    glm::vec2 contentStartPosition_{0.f};
    glm::vec2 prevPosition_{0.f};
    Rect prevViewBounds_, prevContentBounds_;
    bool hasPrevious_ = false;
};

}  // namespace engine

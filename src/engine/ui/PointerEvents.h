// What the event system tells UI components about the pointer, and the
// handler interfaces a component implements to hear it. A handler is found by
// walking up from the graphic that was hit to the first object with one.
#pragma once

#include <glm/glm.hpp>

#include "engine/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.f};       // pixels, origin bottom-left
    glm::vec2 delta{0.f};          // since the last event of this press
    glm::vec2 pressPosition{0.f};  // where the press began
    int button = 0;
    bool dragging = false;
    // Handles, not pointers: a handler may destroy either object during the press,
    // and the event data lives for the whole press.
    Ref<GameObject> pointerEnter;  // the object hit now
    Ref<GameObject> pointerPress;  // the object that took the press
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
// Called when a press is released over the object it began on, without a drag.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Selection: the event system selects the control a press lands on and
// deselects the previous one (an input field ends its edit).
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine

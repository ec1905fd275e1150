// A pressable button: onPointerDown as the finger lands, onClick when it lifts
// over the same button. Listeners are added with onClick.Subscribe and removed
// with Unsubscribe(id) or Clear().
#pragma once

#include "engine/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
  public:
    Event<> onClick;
    Event<> onPointerDown;

    // Presses the button from code: onClick runs when the button is active and
    // interactable. Returns whether it ran.
    virtual bool Click();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine

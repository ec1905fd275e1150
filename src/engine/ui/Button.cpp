/*
 * Turns pointer events for button 0 into the button's own events, as long as it is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/Reflect.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEventData& event) {
    if (event.button != 0 || !IsInteractable()) return;
    onPointerDown.Invoke();
}

void Button::OnPointerClick(PointerEventData& event) {
    if (event.button != 0) return;
    // Click checks interactability itself, and being virtual, an override also handles pointer
    // clicks.
    Click();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Button, "engine::Button") {
    type.Base<engine::Selectable>();
}

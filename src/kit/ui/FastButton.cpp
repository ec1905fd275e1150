/*
 * Fires the click on the press itself, with a minimum gap between two clicks.
 */
#include "kit/ui/FastButton.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace Quillnest::UI {

void FastButton::OnPointerDown(engine::PointerEventData& event) {
    engine::Button::OnPointerDown(event);
    if (event.button != 0 || !IsInteractable()) return;
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // After a click at 10.0 s, a press at 10.3 is dropped without moving sec, so one at 10.5
    // fires.
    if (now - sec < kRepeatSeconds) return;
    sec = now;
    onClick.Invoke();
}

}  // namespace Quillnest::UI

ENGINE_REGISTER_TYPE(Quillnest::UI::FastButton, "Quillnest::UI::FastButton") {
    type.Base<engine::Button>();
}

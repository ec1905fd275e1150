/*
 * Sends each state change through Apply, which checks the group's rule, stores the value, has the
 * group turn the others off and then calls the listeners. Enabling the component registers it with
 * its group, and disabling it unregisters it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    Apply(value, true);
}
// Silences this toggle's listeners only; toggles that the group turns off still invoke theirs.
void Toggle::SetIsOnWithoutNotify(bool value) {
    Apply(value, false);
}

void Toggle::Apply(bool value, bool notify) {
    ToggleGroup* g = group.Get();
    // The group keeps one toggle on unless it allows none.
    if (!value && isOn && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) othersOn = true;
        if (!othersOn) return;
    }
    if (isOn == value) return;
    // Stored before the group and the listeners hear of it, so they already read the new value.
    isOn = value;
    if (value && g && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (event.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) g->Register(this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Toggle, "engine::Toggle") {
    type.Base<engine::Selectable>()
        .Field("isOn", &engine::Toggle::isOn)
        .Field("group", &engine::Toggle::group);
}

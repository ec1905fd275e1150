/*
 * Holds references to the registered toggles and turns the others off when one comes on. A Toggle
 * registers on enable, unregisters on disable and calls NotifyToggleOn once its own flag is set.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* toggle) {
    if (!toggle) return;
    for (const auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.push_back(toggle);
    // A group holds one toggle on at most: a newcomer that is on wins.
    if (toggle->isOn) NotifyToggleOn(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also drops references that no longer lead to a toggle.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Listeners run inside the loop and may register or unregister toggles, so it walks a copy.
    const auto snapshot = toggles_;
    for (const auto& t : snapshot) {
        Toggle* other = t.Get();
        if (!other || other == toggle || !other->isOn) continue;
        // Set directly, so turning a toggle off does not pass through the group's rule again.
        other->isOn = false;
        other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* tg = t.Get(); tg && tg->isOn) out.push_back(tg);
    return out;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ToggleGroup, "engine::ToggleGroup") {
    type.Field("allowSwitchOff", &engine::ToggleGroup::allowSwitchOff);
}

// An on/off switch. Clicking flips it; in a ToggleGroup, turning one on turns
// the others off (and the last one on stays on unless the group allows off).
#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Read freely; change through SetIsOn so listeners and the group hear of it.
    bool isOn = false;
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& event) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply(bool value, bool notify);
};

}  // namespace engine

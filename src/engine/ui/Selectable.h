// Base of the controls the player presses (buttons, toggles, input fields):
// whether it takes input now, given its own flag and the canvas groups above.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Graphic;

class Selectable : public Component {
  public:
    bool interactable = true;
    // The graphic that shows the control's state (optional).
    Ref<Graphic> targetGraphic;

    // Own flag, enabled and active, and no canvas group forbids it.
    bool IsInteractable() const;
};

}  // namespace engine

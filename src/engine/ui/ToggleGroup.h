// Makes a set of toggles exclusive: at most one on at a time.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    // Whether clicking the toggle that is on may turn it off.
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns every other registered toggle off (they notify their listeners).
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

// Switches its object off `deathtimer` seconds after each time it is shown
// (a pooled effect thereby returns to its pool).
#pragma once

#include "engine/Component.h"

namespace Kestrun {

class InvisibleMe : public engine::Component {
  public:
    float timer = 0.f;
    float deathtimer = 10.f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Kestrun

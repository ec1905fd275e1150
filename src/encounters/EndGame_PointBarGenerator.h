// Builds the end-game row of point bars under itself when the stage starts:
// `count` bars `barIntervalZ` apart, coloured along `gradient`, their
// multipliers rising evenly from x1 to the stage's end-game maximum and cut
// (not rounded) to one decimal.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/animation/Gradient.h"

namespace Kestrun {

class EndGame_PointBarGenerator : public engine::Component {
  public:
    static constexpr const char* kBarTemplatePath = "Prefabs/Tracks/AutoCreated/EndGame_PointBar";

    engine::Gradient gradient;
    int32_t count = 10;
    float barIntervalZ = 10.f;

    // The multiplier of bar `i` of `count` whose last bar is worth `maxMult`.
    // A single bar is worth the maximum.
    static float MultiplierOf(int32_t i, int32_t count, float maxMult);

    void Start() override;
};

}  // namespace Kestrun

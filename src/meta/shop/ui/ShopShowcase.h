// Puts the shop on show without a player, for screenshots and demonstrations:
// placed in a copy of the shop scene, it opens the shop on its category with a
// purse of coins and, after a while, presses the random purchase, so a shot
// taken some frames later shows the roulette running or the item won.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Kestrun::Shop::UI {

class ShopShowcase : public engine::Component {
  public:
    std::string category = "Skin";  // "Skin" or "Weapon"
    int32_t coins = 0;
    // Seconds of play before the random purchase is pressed; below 0 never.
    float buyAfterSeconds = -1.f;

    void Awake() override;
    void Update() override;

  private:
    float elapsed_ = 0.f;
    bool pressed_ = false;
};

}  // namespace Kestrun::Shop::UI

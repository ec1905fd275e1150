// Moving from the game scene into the shop scene and back, each time under the
// full-screen loading cover.
#pragma once

#include "data/statics/ShopEnums.h"

namespace Kestrun::Shop {

class ShopHelper {
  public:
    static constexpr const char* SHOP_SCENE = "Shop";
    static constexpr const char* GAME_SCENE = "GameScene";
    static constexpr float COVER_SECONDS = 0.25f;

    // Opens the shop on a main category. Does nothing while a shop transition is
    // under way or the shop is open; a shop scene missing from the build logs one
    // line and the game stays where it is.
    static void ShowShop(Quillnest::Statics::EShopMainCategory mainCategory);
    // The shop's exit: back to the game scene (set as the shop's DoneCallback). A
    // missing game scene logs one line and the shop stays open.
    static void CloseShop();

    static bool IsOpenedShop() { return _isOpenedShop; }
    // Back to the state of a fresh process (tests, a restarted engine).
    static void Reset();

  private:
    static inline bool _isOpenedShop = false;
    static inline bool _isClosingShop = false;
};

}  // namespace Kestrun::Shop

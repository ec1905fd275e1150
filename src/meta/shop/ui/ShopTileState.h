// What one item tile shows, worked out from the purchase model and the profile:
// owned or not, which background style, the coming-soon text, the video count
// box and the selection mark.
#pragma once

#include <string>

#include "data/statics/ShopItem.h"

namespace Kestrun::Shop::UI {

struct ShopTileState {
    bool owned = false;
    bool equipped = false;
    bool comingSoon = false;  // icon hidden, coming-soon text shown
    bool showAdsCost = false;
    std::string adsCost;    // "FREE" text or "paid/target"
    float iconAlpha = 1.f;  // 0.5 while not owned
    bool styleA = false;    // owned, normal tab
    bool styleB = false;    // owned, special tab, skin shop
    bool styleB2 = false;   // owned, special tab, weapon shop
    bool notBuyStyleA = false;
    bool notBuyStyleB = false;

    // The state of an item's tile now; a null item shows nothing owned.
    static ShopTileState Of(const Quillnest::Statics::ShopItem* item);
};

}  // namespace Kestrun::Shop::UI

// The skin and the weapon every player owns from the first start, named by the
// remote configuration ("STARTERPACK_SKIN", "STARTERPACK_WEAPON").
#pragma once

#include <vector>

#include "data/statics/ShopItem.h"

namespace Kestrun::Shop {

class PurchaseManager;

// Makes the starter items owned in the manager; the shop items it made owned.
std::vector<const Quillnest::Statics::ShopItem*> AddStarterPack(PurchaseManager& manager);

}  // namespace Kestrun::Shop

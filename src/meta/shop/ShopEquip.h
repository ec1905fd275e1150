// Wearing an owned shop item: a skin becomes the profile's Skin, a weapon its Item.
#pragma once

#include "data/statics/ShopItem.h"

namespace Kestrun::Shop::ShopEquip {

// Equips an owned skin or weapon and saves the profile. False, with nothing
// changed, for an item that is not owned, of another category, or when the
// profile could not be saved (one log line each).
bool TryEquipItem(const Quillnest::Statics::ShopItem* shopItem);

// Whether the profile wears the item now.
bool IsEquipped(const Quillnest::Statics::ShopItem* shopItem);

}  // namespace Kestrun::Shop::ShopEquip

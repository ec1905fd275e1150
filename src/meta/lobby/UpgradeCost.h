// Prices of the lobby upgrades: the table's cost text read as a number, and a
// number written short for a button (999, 1K, 1.235M, 2.5B).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillnest::Statics {
struct Upgrade;
}

namespace Kestrun::Lobby::UI::UpgradeCost {

// The text with every "," removed, read as a 64-bit integer; 0 when it is not one.
int64_t ParseCost(std::string_view text);
// The first row (table order) of that level; null when the table has none.
const Quillnest::Statics::Upgrade* RowOf(const std::vector<const Quillnest::Statics::Upgrade*>& rows,
                                         int32_t level);
// The price of a level: its row's cost, 0 without a row.
int64_t PriceOf(const std::vector<const Quillnest::Statics::Upgrade*>& rows, int32_t level);
// Short price text: below 1000 with group separators, then K, M, B, T with up
// to three decimals and no trailing zeros.
std::string GetCostString(int64_t cost);

}  // namespace Kestrun::Lobby::UI::UpgradeCost

// The coin price of one random purchase in a shop tab; shop items that sell by
// random purchase name their group by id.
#pragma once

#include <cstdint>

#include "data/statics/Data.h"

namespace Quillnest::Statics {

struct ShopCostGroup : Data {
    std::int32_t cost = 0;
};

}  // namespace Quillnest::Statics

// One level of a lobby upgrade (start level, offline reward) and its price.
#pragma once

#include <cstdint>
#include <string>

#include "data/statics/Data.h"

namespace Quillnest::Statics {

struct Upgrade : Data {
    // Decimal text that may carry "," group separators ("12,500"), so that the
    // table stays readable at large prices; the lobby strips them and reads 64 bits.
    std::string cost;
    std::int32_t level = 0;
    std::int32_t offline_reward = 0;
    std::int32_t start_level = 0;
};

}  // namespace Quillnest::Statics

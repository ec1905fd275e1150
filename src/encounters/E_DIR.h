// Which way a moving enemy's rail runs first.
#pragma once

#include <cstdint>

#include "engine/EnumNames.h"

namespace Kestrun {

enum class E_DIR : int32_t { UNKNOWN = 0, LEFT = 1, RIGHT = 2 };

}  // namespace Kestrun

ENGINE_ENUM_NAMES(Kestrun::E_DIR, {Kestrun::E_DIR::UNKNOWN, "UNKNOWN"}, {Kestrun::E_DIR::LEFT, "LEFT"},
                  {Kestrun::E_DIR::RIGHT, "RIGHT"});

// What a layout marker on the track stands for: a wall on either side, a
// line, or a blank stretch with no floor.
#pragma once

#include <cstdint>

#include "engine/EnumNames.h"

namespace Kestrun {

enum class E_TrackType : int32_t { NONE = 0, WALL_R = 1, WALL_L = 2, LINE = 3, BLANK = 4 };

}  // namespace Kestrun

ENGINE_ENUM_NAMES(Kestrun::E_TrackType, {Kestrun::E_TrackType::NONE, "NONE"},
                  {Kestrun::E_TrackType::WALL_R, "WALL_R"}, {Kestrun::E_TrackType::WALL_L, "WALL_L"},
                  {Kestrun::E_TrackType::LINE, "LINE"}, {Kestrun::E_TrackType::BLANK, "BLANK"});

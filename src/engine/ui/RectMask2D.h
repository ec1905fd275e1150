// Clips its children to its rectangle: they are drawn, and hit, only inside
// it (a scroll view's viewport).
#pragma once

#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine

// Marks one switchable outfit piece of a skin (a hat, a shoulder plate, a
// cape): its scene object is what a grade shows or hides.
#pragma once

#include "engine/Component.h"

namespace Kestrun::Common {

class CharacterSkinPiece : public engine::Component {};

}  // namespace Kestrun::Common

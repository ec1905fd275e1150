// The player's side of the other dimension: the character and the anchor of
// its drag move by the world's offset, so steering goes on around the new
// centre without a jump.
#include "encounters/WaveInfo.h"
#include "engine/Transform.h"
#include "run/Player.h"
#include "run/tesvinExtension.h"

namespace Kestrun {

bool Player::EnterAnotherDimension() {
    if (_isAnotherDimension) return false;
    _isAnotherDimension = true;
    tesvinExtension::AddX(transform(), WaveInfo::anotherDimensionPosX);
    dragStartPosX_Player += WaveInfo::anotherDimensionPosX;
    return true;
}

bool Player::OutAnotherDimension(float worldPosZ) {
    if (!_isAnotherDimension) return false;
    _isAnotherDimension = false;
    tesvinExtension::AddX(transform(), -WaveInfo::anotherDimensionPosX);
    tesvinExtension::SetZ(transform(), worldPosZ);
    dragStartPosX_Player -= WaveInfo::anotherDimensionPosX;
    return true;
}

}  // namespace Kestrun

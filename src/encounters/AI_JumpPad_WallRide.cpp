/*
 * Puts the player into wall-ride mode with the direction set in _jumpDir, then plays the feedback
 * and marks the pad as taken. No result of the move is tested, so the sound, haptic and icon swap
 * follow each touch that finds a player. No camera state is played from here.
 */
#include "encounters/AI_JumpPad_WallRide.h"

#include "engine/Reflect.h"
#include "engine/haptics/HapticPattern.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_JumpPad_WallRide, "Kestrun::AI_JumpPad_WallRide") {
    using A = Kestrun::AI_JumpPad_WallRide;
    type.Base<Kestrun::AI_JumpPad>()
        .Field("_jumpDir", &A::_jumpDir)
        .Field("_skillIconAnimObj", &A::_skillIconAnimObj)
        .Field("_acquireFX", &A::_acquireFX);
}

namespace Kestrun {

void AI_JumpPad_WallRide::Start() {
    AI_JumpPad::Start();
    ShowReady(_skillIconAnimObj, _acquireFX);
}

void AI_JumpPad_WallRide::collisedEvent() {
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    if (!p) return;
    p->EnterWallRideMode(_jumpDir);
    bm->PlaySfx(bm->sfx_jump, 0.6f, 1.f);
    Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
    PlayPadJump();
    ShowAcquired(_skillIconAnimObj, _acquireFX);
}

}  // namespace Kestrun

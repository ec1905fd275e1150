/*
 * Starts the player's Jump_Ilsum on touch and swaps the icon for the effect once the move is
 * accepted. Start runs the base first to subscribe to the touch, then shows the pad as ready.
 */
#include "encounters/AI_JumpPad_Ilsum.h"

#include "engine/Reflect.h"
#include "engine/haptics/HapticPattern.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_JumpPad_Ilsum, "Kestrun::AI_JumpPad_Ilsum") {
    using A = Kestrun::AI_JumpPad_Ilsum;
    type.Base<Kestrun::AI_JumpPad>()
        .Field("_skillIconAnimObj", &A::_skillIconAnimObj)
        .Field("_acquireFX", &A::_acquireFX);
}

namespace Kestrun {

void AI_JumpPad_Ilsum::Start() {
    AI_JumpPad::Start();
    ShowReady(_skillIconAnimObj, _acquireFX);
}

void AI_JumpPad_Ilsum::collisedEvent() {
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    if (!p) return;
    Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
    // When the move is refused the icon stays, so the pad still looks available.
    if (!p->Jump_Ilsum()) return;
    PlayPadJump();
    PlayCameraState("Action_Ilsum");
    ShowAcquired(_skillIconAnimObj, _acquireFX);
}

}  // namespace Kestrun

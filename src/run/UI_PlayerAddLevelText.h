// The pop-up over the player that shows a level change. Changes less than
// 0.2 s apart add up in one number; after a quiet 0.2 s the sum starts again.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/GameTimer.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace Kestrun {

class UI_PlayerAddLevelText : public engine::Component {
  public:
    static constexpr float kAddInWindow = 0.2f;

    engine::Ref<engine::Text> levelDeltaText;
    engine::Ref<engine::Animator> animator;
    GameTimer addInTimer;
    int32_t accLv = 0;

    void Awake() override;
    void Update() override;
    UI_PlayerAddLevelText* ShowLevelUpEffect(int _levelDelta);
    void ResetAcc() { accLv = 0; }

  private:
    bool hooked_ = false;
};

}  // namespace Kestrun

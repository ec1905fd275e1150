// Anything the running character can touch says what it is, so a contact can
// be sorted by kind (enemy, item, track piece) before anyone looks further.
#pragma once

#include "engine/Component.h"
#include "run/BattleEnums.h"

namespace Kestrun {

class BattleObject : public engine::Component {
  public:
    BattleObjectType objectType = BattleObjectType::NONE;
};

}  // namespace Kestrun

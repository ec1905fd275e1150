// Picks the skin the stage boss wears: the skins rotate with the number of
// bosses the user has killed so far.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class BattleBossSkin;

class BattleBossSpawnManager : public engine::Component {
  public:
    std::vector<engine::Ref<BattleBossSkin>> _bossSkinList;

    // The instance; with none, one error line and null.
    static BattleBossSpawnManager* Shared();
    static BattleBossSpawnManager* Find();
    // The skin for a given kill count: a non-negative index into the list.
    static int SkinIndexFor(int bossKillCount, int skinCount);

    BattleBossSkin* GetCurBossSkin() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Kestrun

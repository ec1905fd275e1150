/*
 * Chooses a boss skin from a list by the user's kill count. Awake publishes the component in a
 * static Ref that Shared and Find read, and OnDestroy withdraws it. The choice is worked out anew
 * at each call, so it moves on as soon as the kill count does.
 */
#include "encounters/BattleBossSpawnManager.h"

#include "data/profile/UserData.h"
#include "encounters/BattleBossSkin.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleBossSpawnManager, "Kestrun::BattleBossSpawnManager") {
    type.Field("_bossSkinList", &Kestrun::BattleBossSpawnManager::_bossSkinList);
}

namespace Kestrun {
namespace {
engine::Ref<BattleBossSpawnManager>& Instance() {
    static engine::Ref<BattleBossSpawnManager> shared;
    return shared;
}
}  // namespace

BattleBossSpawnManager* BattleBossSpawnManager::Shared() {
    BattleBossSpawnManager* m = Instance().Get();
    if (!m) engine::Log::Error("BattleBossSpawnManager instance does not exist");
    return m;
}

BattleBossSpawnManager* BattleBossSpawnManager::Find() {
    return Instance().Get();
}

int BattleBossSpawnManager::SkinIndexFor(int bossKillCount, int skinCount) {
    // This also keeps the remainder below from dividing by zero.
    if (skinCount <= 0) return -1;
    const int r = bossKillCount % skinCount;
    // A C++ remainder takes the sign of the dividend: with 4 skins a count of 9 gives 1, while -1
    // gives -1 and becomes 3.
    return r < 0 ? r + skinCount : r;
}

void BattleBossSpawnManager::Awake() {
    Instance() = this;
}

void BattleBossSpawnManager::OnDestroy() {
    // An instance that has since been replaced must not clear its successor's entry.
    if (Instance().Get() == this) Instance() = nullptr;
}

BattleBossSkin* BattleBossSpawnManager::GetCurBossSkin() const {
    if (_bossSkinList.empty()) {
        engine::Log::Error("미리 설정된 보스 스킨이 없습니다! : BattleBossSpawnManager");
        return nullptr;
    }
    // The list is not empty at this point, so the index cannot be -1.
    const int index =
        SkinIndexFor(Kestrun::Common::UserData::BossKillCount(), static_cast<int>(_bossSkinList.size()));
    BattleBossSkin* skin = _bossSkinList[static_cast<size_t>(index)].Get();
    if (!skin)
        engine::Log::Error("미리 설정된 보스 스킨에 Null 이 들어가 있습니다! : BattleBossSpawnManager");
    return skin;
}

}  // namespace Kestrun

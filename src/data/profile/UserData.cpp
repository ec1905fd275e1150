/*
 * Reads and writes single progress values in the engine's settings, with a process-wide cache in
 * front. The skin colour and the boss count go to the settings only while their cache is -1,
 * whereas the upgrade values and their ad stages look for a stored key on every read. Setters of
 * cached values update the cache and then save the settings file at once, so both agree
 * afterwards. The haptics option has no cache.
 */
#include "data/profile/UserData.h"

#include "data/json/LenientValue.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Settings;
using Quillnest::Statics::CharacterColor;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::RemoteConfig;

namespace Kestrun::Common {
namespace {

// For the first two fields -1 means not read yet. For the other four the initial value is what a
// read returns until the key is written: level 1 for the upgrades and -1 for the ad stages.
struct Cache {
    int32_t skinColorId = -1;
    int32_t bossKillCount = -1;
    int32_t upgradeStartLevel = 1;
    int32_t upgradeOfflineReward = 1;
    int32_t upgradeStartLevelAdStage = -1;
    int32_t offlineRewardAdStage = -1;
};

Cache& Cached() {
    static Cache cache;
    return cache;
}

// A stored key wins over the cache; a key that was never written leaves it alone.
int32_t ReadThrough(const char* key, int32_t& cache) {
    // The cached value doubles as the default, so it is kept if no integer comes back.
    if (Settings::HasKey(key)) cache = Settings::GetInt(key, cache);
    return cache;
}

// Written to the settings file at once: progress the player paid for must survive
// a crash or a killed process.
void Store(const char* key, int32_t value) {
    Settings::SetInt(key, value);
    Settings::Save();
}

void WriteThrough(const char* key, int32_t& cache, int32_t value) {
    cache = value;
    Store(key, value);
}

}  // namespace

int32_t UserData::SkinColorId() {
    int32_t& cache = Cached().skinColorId;
    // The lookup order is cache, settings, then configuration. With no stored key and a row value
    // of "3", the first call caches and returns 3, and later calls stop at the cache.
    if (cache == -1) cache = Settings::GetInt(KEY_SKIN_COLOR, -1);
    if (cache == -1) {
        // Only a fallback that came from a loaded configuration row is kept: read
        // before the tables are in, it would otherwise stay 0 for the whole process.
        const RemoteConfig* row = DataBase::Get<RemoteConfig>(RemoteConfig::STARTERPACK_COLOR);
        const int32_t starter = Quillnest::Util::IntValue(row ? row->value : std::string());
        if (!row) return starter;
        cache = starter;
    }
    return cache;
}

void UserData::SetSkinColorId(int32_t value) {
    // Checked before anything is written, so a refused id leaves both the cache and the settings
    // as they were.
    if (!DataBase::Get<CharacterColor>(value)) {
        engine::Log::Error("[UserData.SkinColorId.Set] 지원하지 않는 캐릭터 컬러 입니다. id: " +
                           std::to_string(value));
        return;
    }
    WriteThrough(KEY_SKIN_COLOR, Cached().skinColorId, value);
}

int32_t UserData::BossKillCount() {
    int32_t& cache = Cached().bossKillCount;
    if (cache == -1) cache = Settings::GetInt(KEY_BOSS_KILL, -1);
    // Turns a missing key into 0 and caches it, so later reads no longer ask the settings.
    if (cache == -1) cache = 0;
    return cache;
}

void UserData::SetBossKillCount(int32_t value) {
    WriteThrough(KEY_BOSS_KILL, Cached().bossKillCount, value);
}

int32_t UserData::UpgradeStartLevel() {
    return ReadThrough(KEY_UPGRADE_START_LEVEL, Cached().upgradeStartLevel);
}

void UserData::SetUpgradeStartLevel(int32_t value) {
    WriteThrough(KEY_UPGRADE_START_LEVEL, Cached().upgradeStartLevel, value);
}

int32_t UserData::UpgradeOfflineReward() {
    return ReadThrough(KEY_UPGRADE_OFFLINE_REWARD, Cached().upgradeOfflineReward);
}

void UserData::SetUpgradeOfflineReward(int32_t value) {
    WriteThrough(KEY_UPGRADE_OFFLINE_REWARD, Cached().upgradeOfflineReward, value);
}

int32_t UserData::UpgradeStartLevelAdStage() {
    return ReadThrough(KEY_UPGRADE_START_LEVEL_AD, Cached().upgradeStartLevelAdStage);
}

void UserData::SetUpgradeStartLevelAdStage(int32_t value) {
    WriteThrough(KEY_UPGRADE_START_LEVEL_AD, Cached().upgradeStartLevelAdStage, value);
}

int32_t UserData::OfflineRewardAdStage() {
    return ReadThrough(KEY_UPGRADE_OFFLINE_REWARD_AD, Cached().offlineRewardAdStage);
}

void UserData::SetOfflineRewardAdStage(int32_t value) {
    WriteThrough(KEY_UPGRADE_OFFLINE_REWARD_AD, Cached().offlineRewardAdStage, value);
}

void UserData::ResetCache() {
    // Assigns over the same object, restoring the initial values, while the stored settings stay
    // untouched.
    Cached() = Cache{};
}

bool UserData::Option::Haptic() {
    // Only a stored 1 counts as on; a missing key reads as 0, which is off.
    return Settings::GetInt(KEY_HAPTIC, 0) == 1;
}

void UserData::Option::SetHaptic(bool value) {
    Store(KEY_HAPTIC, value ? 1 : 0);
}

}  // namespace Kestrun::Common

// The game's own progress values kept in the engine's key-value settings: the
// character colour, bosses killed, the two lobby upgrades and the stages at which
// they were last taken by watching a video, and the haptics option. Each value is
// cached for the process after its first read. Main thread only.
#pragma once

#include <cstdint>

namespace Kestrun::Common {

class UserData {
  public:
    // The CharacterColor id the character wears. Until one is chosen, the starter
    // pack's colour from the remote configuration (not written to the settings).
    static int32_t SkinColorId();
    // Only ids of existing CharacterColor rows are taken; others are logged and ignored.
    static void SetSkinColorId(int32_t value);

    static int32_t BossKillCount();  // 0 until a boss was killed
    static void SetBossKillCount(int32_t value);
    static int32_t UpgradeStartLevel();  // also the character's level when a run starts; 1 at first
    static void SetUpgradeStartLevel(int32_t value);
    static int32_t UpgradeOfflineReward();  // 1 at first
    static void SetUpgradeOfflineReward(int32_t value);
    // The stage at which that upgrade was last taken by video; -1 when never.
    static int32_t UpgradeStartLevelAdStage();
    static void SetUpgradeStartLevelAdStage(int32_t value);
    static int32_t OfflineRewardAdStage();
    static void SetOfflineRewardAdStage(int32_t value);

    // Forgets the cached values, so the next reads go to the settings again (after
    // the settings file was reopened, in tests).
    static void ResetCache();

    class Option {
      public:
        static bool Haptic();  // off by default
        static void SetHaptic(bool value);
    };

    // The settings keys; they are part of the saved data and never change.
    static constexpr const char* KEY_SKIN_COLOR = "ud_sci";
    static constexpr const char* KEY_BOSS_KILL = "ud_bki";
    static constexpr const char* KEY_HAPTIC = "ud_ht";
    static constexpr const char* KEY_UPGRADE_START_LEVEL = "UpgradeStartLevel";
    static constexpr const char* KEY_UPGRADE_OFFLINE_REWARD = "UpgradeOfflineReward";
    static constexpr const char* KEY_UPGRADE_START_LEVEL_AD = "UpgradeStartLevelAd";
    static constexpr const char* KEY_UPGRADE_OFFLINE_REWARD_AD = "UpgradeOfflineRewardAd";
};

}  // namespace Kestrun::Common

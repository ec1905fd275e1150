// The run's end-game multiplier and the bonus diamonds the result screen pays:
// floor(end-game constant x best multiplier), and the boss bonus. Both
// constants are remote configuration values.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrun {

class DiaHelper {
  public:
    static constexpr const char* kEndGameConstKey = "BATTLECONFIG_ENDGAME_CONST_VALUE";
    static constexpr const char* kBossKillBonusKey = "BATTLECONFIG_BOSSKILL_BONUS_DIA";

    static int32_t EarnedDiaCount();
    static void EarnedDiaCount(int32_t value);
    static float EndGameMultiplyValue();
    static void EndGameMultiplyValue(float value);
    // The best multiplier of the bars broken so far: only ever raised.
    static void RaiseEndGameMultiplyValue(float value);

    static void ClearEarnedDiaCount();
    static void IncreaseEarnedDiaCount(int amount);
    static int32_t BonusDiaCount();
    static int32_t BonusKillBoss();
    // The formulas themselves, for a given constant text and multiplier.
    static int32_t BonusDiaCountFor(std::string_view constantText, float multiplier);
    static int32_t BonusKillBossFor(std::string_view bonusText);
};

}  // namespace Kestrun

/*
 * Holds the run's diamond count and end-game multiplier in process-wide statics and works out the
 * bonuses from remote configuration text. BonusDiaCount and BonusKillBoss fetch the text and pass
 * it to their For counterparts, which do the arithmetic. Because the statics outlive scene
 * objects, ClearEarnedDiaCount must run between runs or the next one starts with the old values.
 */
#include "encounters/DiaHelper.h"

#include <cmath>
#include <limits>

#include "data/json/LenientValue.h"
#include "data/statics/RemoteConfigExtension.h"

namespace Kestrun {
namespace {
int32_t& Earned() {
    static int32_t value = 0;
    return value;
}
float& Multiplier() {
    static float value = 1.f;
    return value;
}
}  // namespace

int32_t DiaHelper::EarnedDiaCount() {
    return Earned();
}
void DiaHelper::EarnedDiaCount(int32_t value) {
    Earned() = value;
}
float DiaHelper::EndGameMultiplyValue() {
    return Multiplier();
}
void DiaHelper::EndGameMultiplyValue(float value) {
    Multiplier() = value;
}

// The order of calls does not matter: 1.3, then 4.5, then 2 leaves 4.5.
void DiaHelper::RaiseEndGameMultiplyValue(float value) {
    if (value > Multiplier()) Multiplier() = value;
}

void DiaHelper::ClearEarnedDiaCount() {
    Earned() = 0;
    // The neutral multiplier is 1, so a run that raises nothing is still paid the plain constant.
    Multiplier() = 1.f;
}

void DiaHelper::IncreaseEarnedDiaCount(int amount) {
    Earned() += amount;
}

int32_t DiaHelper::BonusDiaCountFor(std::string_view constantText, float multiplier) {
    // Rounds down: a constant of 12 with multiplier 1.3 gives 15.6 and pays 15.
    const double bonus =
        std::floor(static_cast<double>(Quillnest::Util::FloatValue(constantText)) * multiplier);
    // A configuration that would overflow the balance type pays nothing rather
    // than a wrapped-around amount.
    if (!std::isfinite(bonus) || bonus > std::numeric_limits<int32_t>::max() ||
        bonus < std::numeric_limits<int32_t>::min())
        return 0;
    return static_cast<int32_t>(bonus);
}

int32_t DiaHelper::BonusKillBossFor(std::string_view bonusText) {
    return Quillnest::Util::IntValue(bonusText);
}

int32_t DiaHelper::BonusDiaCount() {
    return BonusDiaCountFor(Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(kEndGameConstKey),
                            EndGameMultiplyValue());
}

int32_t DiaHelper::BonusKillBoss() {
    return BonusKillBossFor(
        Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(kBossKillBonusKey));
}

}  // namespace Kestrun

// The run's and the result screen's view of the player's progress: the currency
// (`dia`, the profile's coins) and the current stage number. It keeps nothing of
// its own; both live in the user profile. A scene singleton (Shared()).
#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "kit/MonoSingleton.h"

namespace Kestrun {

class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
  public:
    static constexpr int32_t DIA_MAX = 999999999;  // the currency never shows more digits

    engine::Event<int32_t> OnDiaChange;  // carries the new currency value
    bool isInitialized = false;          // OnAppInitialized has run

    // Straight onto the profile (its coin rule: never below 0); no OnDiaChange.
    int32_t dia() const;
    void dia(int32_t value);
    int32_t curStageNum() const;
    void curStageNum(int32_t value);

    // Each raises OnDiaChange with the new value (and the profile its coin event).
    void SetDia(int32_t amount);  // limited to 0..DIA_MAX
    void AddDia(int32_t amount);  // a negative amount adds nothing; the sum stops at DIA_MAX
    bool CheckDiaEnough(int32_t amount) const;
    // False, changing nothing, when the amount is negative or more than the player
    // has; otherwise spends it and saves at once.
    bool UseDia(int32_t amount);

    void AutoSave();   // LocalSave, then a log line when the save went through
    bool LocalSave();  // writes the profile if it changed

    // Once per process: shows the bottom banner advertisement.
    void OnAppInitialized();
};

}  // namespace Kestrun

/*
 * Passes the currency and the stage number through to User's static profile. SetDia, AddDia and
 * UseDia limit or check the amount, write it with dia(value), then raise OnDiaChange with the
 * value read back, so listeners get what was really stored. Of these only UseDia also saves; after
 * the others the change stays pending in the profile until a save.
 */
#include "data/profile/PlayerDataManager.h"

#include <algorithm>

#include "data/profile/BannerAdRequest.h"
#include "data/profile/User.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

using Quillnest::Core::User;

ENGINE_REGISTER_TYPE(Kestrun::PlayerDataManager, "Kestrun::PlayerDataManager") {}

namespace Kestrun {

int32_t PlayerDataManager::dia() const {
    return User::Coin();
}

void PlayerDataManager::dia(int32_t value) {
    User::SetCoin(value);
}

int32_t PlayerDataManager::curStageNum() const {
    return User::Stage();
}

void PlayerDataManager::curStageNum(int32_t value) {
    User::SetStage(value);
}

void PlayerDataManager::SetDia(int32_t amount) {
    dia(std::clamp(amount, 0, DIA_MAX));
    OnDiaChange.Invoke(dia());
}

void PlayerDataManager::AddDia(int32_t amount) {
    // In 64 bits: a large reward on a large balance must stop at the ceiling, not wrap.
    const int64_t sum = static_cast<int64_t>(std::max(0, amount)) + dia();
    // With a balance of 999999990 and an amount of 50 the sum is 1000000040, so 999999999 is
    // stored.
    dia(static_cast<int32_t>(std::min<int64_t>(DIA_MAX, sum)));
    OnDiaChange.Invoke(dia());
}

bool PlayerDataManager::CheckDiaEnough(int32_t amount) const {
    return dia() >= amount;
}

bool PlayerDataManager::UseDia(int32_t amount) {
    // A negative amount would pass the balance check below and then raise the balance when
    // subtracted.
    if (amount < 0) {
        engine::Log::Warning("[PlayerDataManager.UseDia] 사용할 수 없는 금액입니다: " +
                             std::to_string(amount));
        return false;
    }
    if (dia() < amount) return false;
    dia(dia() - amount);
    OnDiaChange.Invoke(dia());
    AutoSave();
    return true;
}

void PlayerDataManager::AutoSave() {
    // A failed write has logged its own line and stays pending; claiming it was
    // saved would mislead whoever reads the log.
    if (LocalSave()) engine::Log::Info("***AutoSaved!!");
}

bool PlayerDataManager::LocalSave() {
    return User::Save();
}

void PlayerDataManager::OnAppInitialized() {
    if (isInitialized) return;
    // Set before the hooks are checked, so a start without an ads service is not tried again by a
    // later call.
    isInitialized = true;
    const BannerAdRequest::Hooks& ads = BannerAdRequest::Installed();
    if (!ads.loadBanner || !ads.showBanner) {
        engine::Log::Warning(
            "[PlayerDataManager.OnAppInitialized] no ads service installed: no banner shown");
        return;
    }
    ads.loadBanner(BannerAdRequest::BOTTOM);
    ads.showBanner();
}

}  // namespace Kestrun

/*
 * A component that exercises the ad and review code from a scene: Start brings up the services and
 * the banner, then Update asks for one full-screen card and logs its result. The registered fields
 * choose what is shown.
 */
#include "app/ads/AdCardPreview.h"

#include "app/ads/AdManager.h"
#include "app/review/InappReview.h"
#include "engine/Log.h"
#include "engine/Reflect.h"

namespace Quillnest::Ads {

void AdCardPreview::Start() {
    AdManager::Init();
    if (banner) {
        AdManager::LoadBanner(BannerPosiiton::BOTTOM);
        AdManager::ShowBanner();
    }
    if (review) Quillnest::Core::InappReview::Show();
}

void AdCardPreview::Update() {
    // The card is asked for once the service has something loaded, as a game would after a stage.
    if (_asked || card == "none") return;
    if (card == "rewarded") {
        // Leaves _asked unset, so the check repeats each frame until a rewarded ad is ready.
        if (!AdManager::IsRewardedAdReady()) return;
        _asked = true;
        AdManager::ShowRewardedVideo(
            [](AdCode code) {
                engine::Log::Info("[AdCardPreview] rewarded: " + std::string(AdCodeName(code)));
            },
            placement, true, 5.f);
    } else {
        // Any card value other than "none" and "rewarded" lands here, and the request goes out on
        // the first Update without a readiness check.
        _asked = true;
        AdManager::ShowInterstitial(
            [](bool shown) {
                engine::Log::Info(std::string("[AdCardPreview] interstitial: ") + (shown ? "true" : "false"));
            },
            placement, true, 5.f);
    }
}

}  // namespace Quillnest::Ads

ENGINE_REGISTER_TYPE(Quillnest::Ads::AdCardPreview, "Quillnest::Ads::AdCardPreview") {
    type.Field("banner", &Quillnest::Ads::AdCardPreview::banner)
        .Field("card", &Quillnest::Ads::AdCardPreview::card)
        .Field("placement", &Quillnest::Ads::AdCardPreview::placement)
        .Field("review", &Quillnest::Ads::AdCardPreview::review);
}

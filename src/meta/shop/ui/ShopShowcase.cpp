/*
 * Prepares the shop for an unattended display and presses one button in it. Awake writes the
 * category into the shared ShopOpenParam and fills the profile's purse; Update then counts time
 * and clicks the random purchase once.
 */
#include "meta/shop/ui/ShopShowcase.h"

#include "data/profile/User.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "meta/shop/ShopOpenParam.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::ShopShowcase, "Kestrun::Shop::UI::ShopShowcase") {
    using S = Kestrun::Shop::UI::ShopShowcase;
    type.Field("category", &S::category)
        .Field("coins", &S::coins)
        .Field("buyAfterSeconds", &S::buyAfterSeconds);
}

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopMainCategory;

void ShopShowcase::Awake() {
    if (category == "Weapon") {
        ShopOpenParam::MainCategoryEnum = EShopMainCategory::Weapon;
    } else {
        if (category != "Skin")
            engine::Log::Warning("[Shop.ShopShowcase] unknown category \"" + category + "\"; showing skins");
        ShopOpenParam::MainCategoryEnum = EShopMainCategory::Skin;
    }
    if (!Quillnest::Core::User::IsInitialize()) Quillnest::Core::User::Init();
    // With coins at 0 or below, the profile keeps the balance it has.
    if (coins > 0) Quillnest::Core::User::SetCoin(coins);
}

void ShopShowcase::Update() {
    if (pressed_ || buyAfterSeconds < 0.f) return;
    elapsed_ += engine::Time::UnscaledDeltaTime();
    if (elapsed_ < buyAfterSeconds) return;
    // Set before the search, so there is a single attempt even when no button takes the click.
    pressed_ = true;
    // Several buttons may bear this name; the search goes on past those whose Click returns false.
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
        if (button->gameObject()->name() == "BuyRandom" && button->Click()) return;
    engine::Log::Warning("[Shop.ShopShowcase] no random purchase to press");
}

}  // namespace Kestrun::Shop::UI

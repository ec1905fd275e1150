#include "meta/shop/ShopHelper.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "kit/ui/SimpleLoading.h"
#include "meta/shop/ShopOpenParam.h"

namespace Kestrun::Shop {
namespace {

using QuillnestAssets::Loading::SimpleLoading;

// Checked before the cover goes up: a scene that is not there must not leave the
// game under the cover or half-way between scenes.
bool SceneAvailable(const char* scene, const char* operation) {
    if (engine::SceneManager::SceneExists(scene)) return true;
    engine::Log::Error(std::string("[Shop.ShopHelper.") + operation +
                       "] 씬을 찾을 수 없습니다. scene: " + scene);
    return false;
}

}  // namespace

void ShopHelper::ShowShop(Quillnest::Statics::EShopMainCategory mainCategory) {
    if (_isOpenedShop) return;
    if (!SceneAvailable(SHOP_SCENE, "ShowShop")) return;
    _isOpenedShop = true;
    SimpleLoading::Instance().ShowFullScreen(COVER_SECONDS, [mainCategory] {
        ShopOpenParam::MainCategoryEnum = mainCategory;
        ShopOpenParam::DoneCallback = [] { CloseShop(); };
        if (engine::SceneManager::LoadSceneAsync(SHOP_SCENE)) return;
        // The load was refused after all: give the game back.
        _isOpenedShop = false;
        SimpleLoading::Instance().HideFullScreen(COVER_SECONDS, {});
    });
}

void ShopHelper::CloseShop() {
    if (_isClosingShop) return;
    if (!SceneAvailable(GAME_SCENE, "CloseShop")) return;
    _isOpenedShop = false;
    _isClosingShop = true;
    SimpleLoading::Instance().ShowFullScreen(COVER_SECONDS, [] {
        auto load = engine::SceneManager::LoadSceneAsync(GAME_SCENE);
        if (!load) {
            _isClosingShop = false;
            _isOpenedShop = true;
            SimpleLoading::Instance().HideFullScreen(COVER_SECONDS, {});
            return;
        }
        load->OnCompleted([](engine::AsyncOperation&) { _isClosingShop = false; });
    });
}

void ShopHelper::Reset() {
    _isOpenedShop = false;
    _isClosingShop = false;
    ShopOpenParam::DoneCallback = nullptr;
}

}  // namespace Kestrun::Shop

// The banner strip the desktop ad service draws at the bottom (or top) of the
// screen: a small house ad for Kestrun. Drawn with the engine's UI model only.
#pragma once

#include <functional>

#include "app/ads/AdCode.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Quillnest::Ads {

class AdBannerView {
  public:
    static constexpr int SORTING_ORDER = 31000;
    // Canvas units of the overlay (a 1920-unit-high screen): the usual phone banner.
    static constexpr float HEIGHT = 150.f;

    AdBannerView() = default;
    ~AdBannerView();
    AdBannerView(const AdBannerView&) = delete;
    AdBannerView& operator=(const AdBannerView&) = delete;

    std::function<void()> onClick;

    void Show(BannerPosiiton position);
    void Hide();
    void Destroy();
    bool IsShown() const;
    bool PressBanner();

    engine::GameObject* root() const { return _root.Get(); }

  private:
    void Build(BannerPosiiton position);

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Button> _button;
};

}  // namespace Quillnest::Ads

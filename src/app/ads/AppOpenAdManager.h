// The app-open ad: the game shows none, so loading and showing do nothing. Kept
// so scenes that carry the component load as they are.
#pragma once

#include "engine/Component.h"

namespace Quillnest::Ads {

class AppOpenAdManager : public engine::Component {
  public:
    void LoadAd() {}
    void ShowAdIfAvailable() {}
};

}  // namespace Quillnest::Ads

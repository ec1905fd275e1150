// A scene component that puts the ad overlays up on start: the ad manager, the
// bottom banner, and an interstitial or a rewarded video without pacing. For
// looking at the ads (screenshots) and trying the ad modes by hand; it can
// ask for the rating prompt too.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Quillnest::Ads {

class AdCardPreview : public engine::Component {
  public:
    bool banner = true;
    // "interstitial", "rewarded" or "none".
    std::string card = "interstitial";
    std::string placement = "preview";
    // Also asks for the rating prompt, to look at the review card.
    bool review = false;

    void Start() override;
    void Update() override;

  private:
    bool _asked = false;
};

}  // namespace Quillnest::Ads

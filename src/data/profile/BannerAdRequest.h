// How the progress store asks for the bottom banner advertisement. The ads code
// sits above the data layer, so it installs its two calls here at start-up
// rather than being called by name; until then a request is logged and skipped.
#pragma once

#include <functional>

namespace Kestrun::BannerAdRequest {

// The ad manager's banner positions.
inline constexpr int TOP = 0;
inline constexpr int BOTTOM = 1;

struct Hooks {
    std::function<void(int position)> loadBanner;
    std::function<void()> showBanner;
};

// Replaces the installed calls; Hooks{} removes them.
void Install(Hooks hooks);
const Hooks& Installed();

}  // namespace Kestrun::BannerAdRequest

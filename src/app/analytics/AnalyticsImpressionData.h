// The revenue record of one shown ad, as the ad mediation reports it. Any field
// may be missing; the analytics leave a missing one out rather than send null.
#pragma once

#include <optional>
#include <string>

namespace Quillnest::Core {

struct ImpressionData {
    std::optional<std::string> adNetwork;     // the network that filled the ad
    std::optional<std::string> adUnit;        // "rewarded_video", "interstitial", "banner"
    std::optional<std::string> instanceName;  // the network's instance (the ad format)
    std::optional<std::string> placement;
    std::optional<std::string> country;
    std::optional<std::string> precision;  // how the revenue was measured
    std::optional<double> revenue;         // US dollars

    // One line naming every field that is present, for development logs.
    std::string ToString() const;
};

}  // namespace Quillnest::Core

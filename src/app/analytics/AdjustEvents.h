// The attribution event tokens, a settings asset at "Quillnest/AdjustEvents":
// one text field per event, loaded on first use and kept for the process. An
// empty token means the event is not reported.
#pragma once

#include <string>

namespace Quillnest::Core {

class AdjustEvents {
  public:
    static constexpr const char* RESOURCE_PATH = "Quillnest/AdjustEvents";

    std::string first_open;
    std::string level_1_start, level_1_end, level_2_start, level_2_end, level_3_start, level_3_end;
    std::string level_4_end, level_5_end, level_6_end, level_7_end, level_8_end, level_9_end, level_10_end;
    std::string level_20_end, level_30_end, level_40_end, level_50_end, level_60_end, level_70_end,
        level_80_end, level_90_end, level_100_end;
    std::string ad_impression_1, ad_impression_3, ad_impression_5, ad_impression_10, ad_impression_20,
        ad_impression_30, ad_impression_40, ad_impression_50, ad_impression_60, ad_impression_70,
        ad_impression_80, ad_impression_90, ad_impression_100;
    std::string first_visit_shop;
    std::string first_shop_ad_reward;

    // The asset; a missing or unreadable one is logged once and reads as all
    // tokens empty.
    static const AdjustEvents& singleton();
    // Forgets the loaded asset, so the next use loads it again (tests).
    static void Unload();

    // The token for a stage or impression count, or empty when that number has none.
    const std::string& LevelStart(int stage) const;    // stages 1 to 3
    const std::string& LevelEnd(int stage) const;      // 1 to 10, then every ten to 100
    const std::string& AdImpression(int count) const;  // 1, 3, 5, then every ten to 100
};

}  // namespace Quillnest::Core

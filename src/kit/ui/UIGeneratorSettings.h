// Settings of the view-class generator: which field-name tokens map to which
// element types, and which tokens it passes over. Read from the settings asset
// on first use; the lists themselves are editor data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/TokenData.h"

namespace Quillnest::UIv2 {

class UIGeneratorSettings {
  public:
    static constexpr std::string_view RESOURCE_PATH = "UIv2/UIGeneratorSettings";

    std::vector<TokenData> TokenDataList;
    std::vector<std::string> IgnoreTokenList;

    // The settings from RESOURCE_PATH, loaded on first use and kept with the
    // engine's other loaded assets. A missing or unreadable asset is one error
    // line and an empty answer; the next call tries again.
    static std::shared_ptr<UIGeneratorSettings> Instance();

    // The token whose key is `key`, or null.
    const TokenData* FindToken(std::string_view key) const;

    // Builds the settings from the asset's JSON; problems are logged against
    // `name`. Text that is not a JSON object gives null after one log line.
    static std::shared_ptr<UIGeneratorSettings> FromText(std::string_view text, std::string_view name);
};

}  // namespace Quillnest::UIv2

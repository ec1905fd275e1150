// The display colour of each selectable character colour, read from the
// settings asset "CharacterColor/CharacterColorSettings"; the lobby paints its
// colour swatches with it. The colour worn is the material its table row names.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace Kestrun::Common {

class CharacterColorSettings {
  public:
    static constexpr std::string_view RESOURCE_PATH = "CharacterColor/CharacterColorSettings";

    struct Data {
        int CharacterColorId = -1;
        engine::Color MainColor = engine::Color::White();
    };

    std::vector<Data> _dataList;

    // Loads the asset on first use and keeps it; null (with a log line) when
    // it cannot be loaded, and tried again on the next call.
    static std::shared_ptr<CharacterColorSettings> Instance();
    // Forgets the held asset (a test swapping resource roots).
    static void ResetInstance();

    // The first entry's colour for the id; white when none matches.
    engine::Color GetColor(int characterColorId) const;

    static std::shared_ptr<CharacterColorSettings> FromText(std::string_view text, std::string_view name);

  private:
    static std::shared_ptr<CharacterColorSettings> _instance;
};

}  // namespace Kestrun::Common

// The coin counter's elements, reached by their index: the number and the
// flash text drawn over it while coins arrive.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

class CoinHud_Base : public Quillnest::UIv2::UIBase {
  public:
    enum class TMP : int { Coin = 0, FXCoin = 1 };

    std::vector<engine::Ref<engine::Text>> LIST_TMP;

    // The text at `index`, or null when the list has no such entry.
    engine::Text* GetTMP(TMP index) const;
};

}  // namespace Kestrun::Lobby::UI

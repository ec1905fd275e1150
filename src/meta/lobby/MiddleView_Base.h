// The lobby's main-menu elements: the colour change with its wheel of colour
// pieces, and the skin and weapon shop entries.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

class MiddleView_Base : public Quillnest::UIv2::UIBase {
  public:
    struct ChangeColor {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Button> BTN_Self;
        engine::Ref<engine::RectTransform> RTF_ColorTable;
        engine::Ref<engine::Text> TMP_Caption;
        std::vector<engine::Ref<engine::Image>> LIST_IMG_ColorPiece;
    };
    struct MenuEntry {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Button> BTN_Self;
        engine::Ref<engine::Text> TMP_Caption;
    };

    ChangeColor CLS_ChangeColor;
    MenuEntry CLS_Skin;
    MenuEntry CLS_Weapon;
};

}  // namespace Kestrun::Lobby::UI

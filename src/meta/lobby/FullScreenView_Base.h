// The lobby's full-screen elements: the start area and the tutorial hint.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace engine {
// A forward declaration is enough for the Ref below; the registration source includes the full
// type.
class Animator;
}

namespace Kestrun::Lobby::UI {

class FullScreenView_Base : public Quillnest::UIv2::UIBase {
  public:
    // A Ref here may be empty: FullScreenView tests the ones it uses before touching them.
    struct Tutorial {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Animator> Animator;
        engine::Ref<engine::Text> TMP_TutorialMessage;
    };

    engine::Ref<engine::Button> BTN_StartGame;
    Tutorial CLS_Tutorial;
};

}  // namespace Kestrun::Lobby::UI

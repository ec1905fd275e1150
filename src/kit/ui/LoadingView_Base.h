// The loading view's elements: the full-screen blind and the small spinning
// indicator, each with its object and rectangle.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/ui/UIBase.h"

namespace QuillnestAssets::Loading {

class LoadingView_Base : public Quillnest::UIv2::UIBase {
  public:
    struct FullOfScreen {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_Blind;
    };
    struct PartOfScreen {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::RectTransform> RTF_Icon;
    };

    FullOfScreen CLS_FullOfScreen;
    PartOfScreen CLS_PartOfScreen;
};

}  // namespace QuillnestAssets::Loading

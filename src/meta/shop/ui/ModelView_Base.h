// The preview area's elements: the skin and weapon backgrounds and the picture
// the preview is shown in.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/RawImage.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Shop::UI {

class ModelView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::GameObject> GO_Bg_Skin;
    engine::Ref<engine::GameObject> GO_Bg_Weapon;
    engine::Ref<engine::RawImage> RIMG_Model;
};

}  // namespace Kestrun::Shop::UI

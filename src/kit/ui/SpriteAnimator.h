// Shows the sprites of its list one after another on a screen image and a
// world sprite renderer (either or both), at a fixed interval, once or looping.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "kit/ui/SpriteImport.h"

namespace Quillnest::Util {

class SpriteAnimator : public SpriteImport {
  public:
    bool m_SetNativeSize = false;
    bool m_Loop = false;
    bool playOnAwake = false;
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    float m_Interval = 0.1f;  // seconds per sprite

    // Starts over from the first sprite.
    void Play(bool inLoop);

    void OnEnable() override;

  private:
    engine::Routine Co_Sprite(bool inLoop);
};

}  // namespace Quillnest::Util

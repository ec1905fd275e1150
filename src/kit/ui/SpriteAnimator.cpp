/*
 * Steps through the inherited sprite list in a routine started under a fixed name, which lets a
 * new Play replace the one still running. Enabling the component can start it too, using m_Loop,
 * while a direct Play follows its own argument.
 */
#include "kit/ui/SpriteAnimator.h"

#include "engine/Reflect.h"

namespace Quillnest::Util {

void SpriteAnimator::OnEnable() {
    // This applies at each enabling, not just the first.
    if (playOnAwake) Play(m_Loop);
}

void SpriteAnimator::Play(bool inLoop) {
    // Without the stop, two routines would write to the same image in turn.
    StopCoroutine("Co_Sprite");
    StartCoroutine("Co_Sprite", Co_Sprite(inLoop));
}

engine::Routine SpriteAnimator::Co_Sprite(bool inLoop) {
    size_t i = 0;
    while (true) {
        // The size is read again at each step, so the list may shrink during play. With three
        // sprites, i = 3 ends a single run or wraps to 0.
        if (i >= m_Sprites.size()) {
            // Looping over an empty list would spin without ever waiting: end instead.
            if (!inLoop || m_Sprites.empty()) co_return;
            i = 0;
        }
        if (engine::Image* image = m_Image.Get()) {
            image->sprite = m_Sprites[i];
            if (m_SetNativeSize) image->SetNativeSize();
        }
        if (engine::SpriteRenderer* renderer = m_Renderer.Get()) renderer->sprite = m_Sprites[i];
        co_await engine::WaitForSeconds{m_Interval};
        ++i;
    }
}

}  // namespace Quillnest::Util

ENGINE_REGISTER_TYPE(Quillnest::Util::SpriteAnimator, "Quillnest::Util::SpriteAnimator") {
    type.Base<Quillnest::Util::SpriteImport>()
        .Field("m_SetNativeSize", &Quillnest::Util::SpriteAnimator::m_SetNativeSize)
        .Field("m_Loop", &Quillnest::Util::SpriteAnimator::m_Loop)
        .Field("playOnAwake", &Quillnest::Util::SpriteAnimator::playOnAwake)
        .Field("m_Image", &Quillnest::Util::SpriteAnimator::m_Image)
        .Field("m_Renderer", &Quillnest::Util::SpriteAnimator::m_Renderer)
        .Field("m_Interval", &Quillnest::Util::SpriteAnimator::m_Interval);
}

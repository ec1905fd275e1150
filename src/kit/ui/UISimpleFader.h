// Fades a branch of UI in and out, and shows or hides it, at the events of an
// animator state: clips pose transforms only, so a pop-up's clip scales it
// while its state's events drive the fade. Put it beside the Animator (events
// go to the animator's own object) and point it at the part to fade.
//
//   "Appear"     the part is activated, fully transparent
//   "FadeIn"     fade to opaque over the event's float, in seconds
//   "FadeOut"    fade to transparent over the event's float, in seconds
//   "Disappear"  the part goes transparent and is deactivated
//
// Other events are left to other components. A missing, negative or
// non-finite duration fades at once.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/ui/CanvasGroup.h"

namespace Quillnest::UI {

class UISimpleFader : public engine::Component {
  public:
    static constexpr const char* APPEAR_EVENT = "Appear";
    static constexpr const char* FADE_IN_EVENT = "FadeIn";
    static constexpr const char* FADE_OUT_EVENT = "FadeOut";
    static constexpr const char* DISAPPEAR_EVENT = "Disappear";

    // Editor-set content.
    engine::Ref<engine::GameObject> _target;  // shown and hidden
    engine::Ref<engine::CanvasGroup> _group;  // its alpha fades
    // Pop-ups keep fading while the game is paused or slowed.
    bool _unscaledTime = true;

    bool IsFading() const { return _fading; }

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
    void Update() override;

  private:
    void FadeTo(float alpha, float seconds);
    void SetAlpha(float alpha);

    bool _fading = false;
    float _from = 0.f, _to = 0.f;
    float _duration = 0.f, _timer = 0.f;
};

}  // namespace Quillnest::UI

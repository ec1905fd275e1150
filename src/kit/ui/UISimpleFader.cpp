/*
 * Drives one alpha value from animator events: an event starts or cancels a fade, and Update
 * carries it on frame by frame until its time is up. _fading is the switch between the two.
 */
#include "kit/ui/UISimpleFader.h"

#include <algorithm>
#include <cmath>

#include "engine/Reflect.h"
#include "engine/Time.h"

namespace Quillnest::UI {

void UISimpleFader::OnAnimationEvent(const engine::AnimationEvent& event) {
    const float seconds = event.floatParameter.value_or(0.f);
    if (event.name == APPEAR_EVENT) {
        // Ends a running fade, or the next Update would overwrite the alpha set here. The alpha
        // goes to 0 before activation so the part does not appear at its old opacity.
        _fading = false;
        SetAlpha(0.f);
        if (engine::GameObject* target = _target.Get()) target->SetActive(true);
    } else if (event.name == FADE_IN_EVENT) {
        FadeTo(1.f, seconds);
    } else if (event.name == FADE_OUT_EVENT) {
        FadeTo(0.f, seconds);
    } else if (event.name == DISAPPEAR_EVENT) {
        _fading = false;
        SetAlpha(0.f);
        if (engine::GameObject* target = _target.Get()) target->SetActive(false);
    }
}

void UISimpleFader::FadeTo(float alpha, float seconds) {
    const engine::CanvasGroup* group = _group.Get();
    // Starts from the current alpha, so a fade reversed midway does not jump. From 0.4 to 1 over 2
    // seconds, 0.5 seconds in gives 0.4 + 0.6 * 0.25 = 0.55.
    _from = group ? group->alpha : alpha;
    _to = alpha;
    _timer = 0.f;
    _duration = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    _fading = _duration > 0.f;
    if (!_fading) SetAlpha(alpha);
}

void UISimpleFader::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = _group.Get()) group->alpha = alpha;
}

void UISimpleFader::Update() {
    if (!_fading) return;
    _timer += _unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // _duration is above 0 whenever _fading is set; the cap keeps a long last frame from
    // overshooting.
    const float t = std::min(_timer / _duration, 1.f);
    SetAlpha(_from + (_to - _from) * t);
    if (t >= 1.f) _fading = false;
}

}  // namespace Quillnest::UI

ENGINE_REGISTER_TYPE(Quillnest::UI::UISimpleFader, "Quillnest::UI::UISimpleFader") {
    type.Field("_target", &Quillnest::UI::UISimpleFader::_target)
        .Field("_group", &Quillnest::UI::UISimpleFader::_group)
        .Field("_unscaledTime", &Quillnest::UI::UISimpleFader::_unscaledTime);
}

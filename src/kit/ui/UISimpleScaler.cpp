/*
 * Start records the object's own scale and the span from minimum to maximum; Update reads the
 * curve at the elapsed fraction of the pulse and multiplies the recorded scale by the result.
 */
#include "kit/ui/UISimpleScaler.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Quillnest::UI {

void UISimpleScaler::Start() {
    _timer = 0.f;
    _curScale = MinScale();
    _scaleDist = MaxScale() - MinScale();
    _orgScale = transform()->localScale();
}

void UISimpleScaler::Update() {
    float t = 0.f;
    if (_scalingDuration > 0.f) {
        t = _timer / _scalingDuration;
    } else if (!_reportedDuration) {
        // A pulse of no length cannot be timed; hold the curve's start instead of dividing by 0.
        _reportedDuration = true;
        engine::Log::Error("[UISimpleScaler.Update] _scalingDuration 가 0 이하입니다. name: " + name());
    }
    // With minimum 1, maximum 1.2 and a curve value of 0.5 the factor is 1.1. It multiplies the
    // recorded scale, not the current one, so factors do not pile up.
    _curScale = _scaleCurve.Evaluate(t) * _scaleDist + MinScale();
    transform()->SetLocalScale(_curScale * _orgScale);
    if (_scalingDuration <= 0.f) return;
    _timer += engine::Time::DeltaTime();
    // Subtracting instead of resetting to 0 keeps the remainder: 1.03 in a 1 second pulse goes on
    // at 0.03.
    if (_timer > _scalingDuration) _timer -= _scalingDuration;
}

}  // namespace Quillnest::UI

ENGINE_REGISTER_TYPE(Quillnest::UI::UISimpleScaler, "Quillnest::UI::UISimpleScaler") {
    type.Field("_scaleCurve", &Quillnest::UI::UISimpleScaler::_scaleCurve)
        .Field("_minScale", &Quillnest::UI::UISimpleScaler::_minScale)
        .Field("_maxScale", &Quillnest::UI::UISimpleScaler::_maxScale)
        .Field("_scalingDuration", &Quillnest::UI::UISimpleScaler::_scalingDuration);
}

#include "kit/scroll/SnapScrollView.h"

#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "kit/scroll/SnapItemNormals.h"

namespace Quillnest::UI {

void SnapScrollView::Init() {
    if (_isInited) return;
    _isInited = true;
    // An item sized by the layout group has its width only once the layout ran.
    if (engine::RectTransform* c = content.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    const engine::RectTransform* item = RTF_Item.Get();
    if (!item) engine::Log::Error("[SnapScrollView.Init] 아이템의 RectTransform이 지정되지 않았습니다.");
    _itemWidth = item ? item->rect().width : 0.f;
    _padding = (viewBounds().width - _itemWidth) * 0.5f;
    const engine::HorizontalLayoutGroup* layout = HLG_Contents.Get();
    _spacing = layout ? layout->spacing : 0.f;
    // The event lives on this very component, so the listener cannot outlive it.
    onValueChanged.Subscribe([this](glm::vec2 position) { OnScrollValueChanged(position); });
}

void SnapScrollView::ResetItemNormals() {
    if (!_isInited) Init();
    _itemNormlas.clear();
    engine::RectTransform* c = content.Get();
    if (!c) {
        engine::Log::Error("[SnapScrollView.ResetItemNormals] 콘텐츠가 지정되지 않았습니다.");
        return;
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    const float contentWidth = c->rect().width;
    const float viewportWidth = viewBounds().width;
    _itemNormlas = ComputeItemNormals(contentWidth, viewportWidth, _itemWidth, _spacing, _padding);
    if (_itemNormlas.empty() && contentWidth - _padding > 0.f) {
        // Only broken widths get here: a zero or negative item step, or one so
        // small that the content would hold absurdly many items.
        engine::Log::Error("[SnapScrollView.ResetItemNormals] 아이템 위치를 계산할 수 없습니다. itemWidth: " +
                           std::to_string(_itemWidth) + ", spacing: " + std::to_string(_spacing) +
                           ", contentWidth: " + std::to_string(contentWidth));
    }
}

void SnapScrollView::SetItemIndex(int32_t index) {
    if (index == _itemIndex) return;
    _itemIndex = index;
    OnChangeItemIndexEvent.Invoke(index);
}

void SnapScrollView::GoItemPos(int32_t itemIndex, bool immediate) {
    if (itemIndex < 0 || itemIndex >= TotalItemCount()) {
        engine::Log::Warning("[SnapScrollView.GoItemPos] 해당 인덱스의 아이템이 없습니다. index: " +
                             std::to_string(itemIndex) + ", count: " + std::to_string(TotalItemCount()));
        return;
    }
    // A jump takes over: a settle or an earlier jump still running would pull
    // the content back toward their own item.
    StopCoroutine(_coSnap);
    _coSnap = {};
    StopCoroutine(_coGoItem);
    _coGoItem = {};
    const float target = _itemNormlas[static_cast<size_t>(itemIndex)];
    if (immediate) {
        _isOnDrag = true;
        MoveTo(target);
        EndJump();
        SetItemIndex(itemIndex);
        return;
    }
    // The move starts from where the current item sits; an index left over
    // from a longer item list has no such place, so it starts from here.
    const bool knownCurrent = _itemIndex >= 0 && _itemIndex < TotalItemCount();
    const float begin =
        knownCurrent ? _itemNormlas[static_cast<size_t>(_itemIndex)] : horizontalNormalizedPosition();
    _coGoItem = StartCoroutine(Co_GoItemPos(begin, target, itemIndex));
}

engine::Routine SnapScrollView::Co_GoItemPos(float begin, float target, int32_t itemIndex) {
    // Counts as a drag, so the scrolling it causes does not start a settle.
    _isOnDrag = true;
    float timer = 0.f;
    while (timer < kGoItemDuration) {
        MoveTo(begin + _curve.Evaluate(timer / kGoItemDuration) * (target - begin));
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    MoveTo(target);
    EndJump();
    _coGoItem = {};
    SetItemIndex(itemIndex);
}

void SnapScrollView::OnBeginDrag(engine::PointerEventData& event) {
    if (DragLock) return;
    OnBeginScrollEvent.Invoke();
    _isOnDrag = true;
    _dragBegun = true;
    StopCoroutine(_coSnap);
    _coSnap = {};
    // The finger takes over from a jump as well as from a settle.
    StopCoroutine(_coGoItem);
    _coGoItem = {};
    ScrollRect::OnBeginDrag(event);
}

void SnapScrollView::OnEndDrag(engine::PointerEventData& event) {
    // A drag that began while locked never reached the scroll view. One that
    // began before the lock is ended all the same: left open, the view would
    // count as dragged for good and never settle again.
    if (!_dragBegun) return;
    _dragBegun = false;
    _isOnDrag = false;
    ScrollRect::OnEndDrag(event);
    const float v = velocity.x;
    if (-_snapThreshold <= v && v < _snapThreshold) StartSnap();
}

void SnapScrollView::OnDisable() {
    ScrollRect::OnDisable();
    _isOnDrag = false;
    _dragBegun = false;
    _ownMovePending = false;
    // Disabling the component alone leaves its routines running; a disabled view
    // must not go on moving its content, untracked, behind the handles' back.
    StopCoroutine(_coSnap);
    _coSnap = {};
    StopCoroutine(_coGoItem);
    _coGoItem = {};
}

void SnapScrollView::OnScrollValueChanged(glm::vec2 /*position*/) {
    if (_ownMovePending) {
        _ownMovePending = false;
        const engine::RectTransform* c = content.Get();
        if (c && c->anchoredPosition == _ownMovePosition) return;
    }
    if (_coSnap.IsRunning() || _isOnDrag) return;
    const float v = velocity.x;
    if (-_snapLimitVelocity <= v && v <= _snapLimitVelocity) StartSnap();
}

void SnapScrollView::StartSnap() {
    _coSnap = StartCoroutine(Co_Snap());
}

void SnapScrollView::MoveTo(float normalizedPosition) {
    const engine::RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 before = c->anchoredPosition;
    SetHorizontalNormalizedPosition(normalizedPosition);
    if (c->anchoredPosition != before) {
        _ownMovePending = true;
        _ownMovePosition = c->anchoredPosition;
    }
}

engine::Routine SnapScrollView::Co_Snap() {
    const float from = horizontalNormalizedPosition();
    const int32_t nearest = NearestItemIndex(_itemNormlas, from);
    if (nearest < 0) {
        _coSnap = {};
        co_return;  // no items to settle on
    }
    SetItemIndex(nearest);
    const float target = _itemNormlas[static_cast<size_t>(nearest)];
    float timer = 0.f;
    while (timer < _snapLimitDuration) {
        MoveTo(from + _curve.Evaluate(timer / _snapLimitDuration) * (target - from));
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    MoveTo(target);
    _coSnap = {};
    OnEndedScrollEvent.Invoke();
}

}  // namespace Quillnest::UI

ENGINE_REGISTER_TYPE(Quillnest::UI::SnapScrollView, "Quillnest::UI::SnapScrollView") {
    type.Base<engine::ScrollRect>()
        .Field("HLG_Contents", &Quillnest::UI::SnapScrollView::HLG_Contents)
        .Field("RTF_Item", &Quillnest::UI::SnapScrollView::RTF_Item)
        .Field("_curve", &Quillnest::UI::SnapScrollView::_curve)
        .Field("_snapLimitVelocity", &Quillnest::UI::SnapScrollView::_snapLimitVelocity)
        .Field("_snapLimitDuration", &Quillnest::UI::SnapScrollView::_snapLimitDuration)
        .Field("_snapThreshold", &Quillnest::UI::SnapScrollView::_snapThreshold)
        .Field("DragLock", &Quillnest::UI::SnapScrollView::DragLock);
}

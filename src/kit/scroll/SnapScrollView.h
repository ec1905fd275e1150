// A horizontal scroll view of equal-width items that settles on the nearest
// item, along an easing curve, when the player lets go slowly or the free
// scrolling slows down. It reports the start of a drag, the end of a settle
// and each change of the current item; code can also move it to an item. For
// paging screens built as content: a horizontal layout group of items padded
// so that the first and last item can sit in the middle of the view.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quillnest::UI {

class SnapScrollView : public engine::ScrollRect {
  public:
    // Seconds a move to an item by GoItemPos takes.
    static constexpr float kGoItemDuration = 0.25f;

    // Editor-set content.
    engine::Ref<engine::HorizontalLayoutGroup> HLG_Contents;  // its spacing is read
    engine::Ref<engine::RectTransform> RTF_Item;              // any item; its width is every item's
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    // Free scrolling at most this fast (content units per second, either way)
    // settles on an item.
    float _snapLimitVelocity = 200.f;
    float _snapLimitDuration = 0.2f;  // seconds a settle takes
    // A release slower than this settles at once; a faster one glides first.
    float _snapThreshold = 10.f;

    // While set, drags that begin are ignored; one already under way ends normally.
    bool DragLock = false;

    engine::Event<> OnBeginScrollEvent;             // the player began a drag
    engine::Event<> OnEndedScrollEvent;             // a settle reached its item
    engine::Event<int32_t> OnChangeItemIndexEvent;  // the current item changed

    // Measures the item width, the padding and the spacing and starts
    // listening to scrolling. Once; later calls do nothing.
    void Init();
    // Re-reads where the items are; call after filling the content. Runs Init
    // first if it has not run.
    void ResetItemNormals();
    // Moves to an item, at once or over kGoItemDuration; it takes over from a
    // settle or an earlier move. An index outside the items is logged and ignored.
    void GoItemPos(int32_t itemIndex, bool immediate);
    // Makes `index` the current item, announcing it when it changed.
    void SetItemIndex(int32_t index);

    bool IsInited() const { return _isInited; }
    int32_t ItemIndex() const { return _itemIndex; }
    int32_t TotalItemCount() const { return static_cast<int32_t>(_itemNormlas.size()); }
    // The normalised horizontal scroll position that shows each item.
    const std::vector<float>& ItemNormals() const { return _itemNormlas; }
    float ItemWidth() const { return _itemWidth; }
    float Spacing() const { return _spacing; }
    float Padding() const { return _padding; }
    bool IsSnapping() const { return _coSnap.IsRunning(); }
    bool IsMovingToItem() const { return _coGoItem.IsRunning(); }

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    // Routines end with the view; their holds on the drag state must end too.
    void OnDisable() override;

  private:
    void OnScrollValueChanged(glm::vec2 position);
    void StartSnap();
    // Sets the scroll position, noting when that moved the content: the scroll
    // view reports the move back as a value change later in the frame, and the
    // view's own moves must not be taken for free scrolling to settle.
    void MoveTo(float normalizedPosition);
    // A jump holds _isOnDrag only for itself: a drag the player still holds keeps it.
    void EndJump() { _isOnDrag = _dragBegun; }
    engine::Routine Co_Snap();
    engine::Routine Co_GoItemPos(float begin, float target, int32_t itemIndex);

    bool _isInited = false;
    int32_t _itemIndex = 0;
    float _itemWidth = 0.f, _spacing = 0.f, _padding = 0.f;
    std::vector<float> _itemNormlas;  // spelled as the view's data has always named it
    // Set while the player drags and while the view jumps to an item.
    bool _isOnDrag = false;
    bool _dragBegun = false;  // the player's drag was let through (not locked out)
    // The view's latest move of the content, until the scroll view reports it.
    bool _ownMovePending = false;
    glm::vec2 _ownMovePosition{0.f};
    engine::RoutineHandle _coSnap;
    engine::RoutineHandle _coGoItem;
};

}  // namespace Quillnest::UI

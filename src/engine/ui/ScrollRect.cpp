/*
 * Moves a content rectangle behind a viewport by changing its anchoredPosition. Edges, offsets and
 * normalised positions are all worked out from two boxes in the viewport's local space, viewBounds
 * and contentBounds. While a drag runs, the pointer handlers place the content and LateUpdate
 * measures its speed; after release, LateUpdate uses that speed to glide or spring back.
 * LateUpdate also compares the geometry with the previous frame's and reports changes through
 * onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// How far a drag past the edge shows: it follows less and less the further it
// goes, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by zero for a view without size. Otherwise, a pull of 100 in a view of 200
    // shows as about 43.
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring toward `target` (the editor engine's SmoothDamp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of e^-x. From 0 toward 10 at rest, with smoothTime 0.1 and dt
    // 0.02, x is 0.4 and this is about 0.67; the step then ends near 0.62 with a speed of about
    // 54.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        // The speed becomes zero here, but the division still needs a dt other than zero, which
        // LateUpdate checks before calling.
        speed = (output - target) / dt;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() {
    RectTransform* view = viewRect();
    return view ? view->rect() : Rect();
}

Rect ScrollRect::contentBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return Rect();
    const auto corners = c->GetWorldCorners();
    // The view need not be in the content's own parent chain, so its Transforms are brought up to
    // date before its matrix is read.
    view->SyncTransforms();
    const glm::mat4 toView = view->transform()->worldToLocalMatrix();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Taking the extremes of all four corners gives an upright box even when the content is
    // rotated relative to the view.
    for (const auto& w : corners) {
        const glm::vec2 p(toView * glm::vec4(w, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view is treated as the view's size, grown
    // around the content's pivot, so it rests where its pivot says.
    const Rect vb = view->rect();
    for (int axis = 0; axis < 2; ++axis) {
        const float missing = vb.size()[axis] - (hi[axis] - lo[axis]);
        if (missing > 0.f) {
            // Content 100 high in a view of 300 lacks 200. With a pivot y of 1 all of it is added
            // below, so the content rests at the top; with 0.5 each side gets 100.
            lo[axis] -= missing * c->pivot[axis];
            hi[axis] += missing * (1.f - c->pivot[axis]);
        }
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

float ScrollRect::NormalizedOnAxis(int axis) {
    const Rect vb = viewBounds(), cb = contentBounds();
    const float hidden = cb.size()[axis] - vb.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) return vb.min()[axis] > cb.min()[axis] + 0.001f ? 1.f : 0.f;
    // With a view from 0 to 200 and content from -300 to 200, 300 is hidden and the result is 1,
    // the top edge. It is not clamped, so content pulled past an edge reads below 0 or above 1.
    return (vb.min()[axis] - cb.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    const Rect vb = viewBounds(), cb = contentBounds();
    const float hidden = cb.size()[axis] - vb.size()[axis];
    const float wantedMin = vb.min()[axis] - value * hidden;
    glm::vec2 pos = c->anchoredPosition;
    pos[axis] += wantedMin - cb.min()[axis];
    // Tiny differences are ignored, so setting the present value again does not stop a glide. A
    // real move clears the speed on this axis only.
    if (std::abs(pos[axis] - c->anchoredPosition[axis]) > 0.01f) {
        c->anchoredPosition = pos;
        velocity[axis] = 0.f;
    }
}

glm::vec2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedOnAxis(0, value.x);
    SetNormalizedOnAxis(1, value.y);
}
float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(0, value);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(1, value);
}

// Tests the content as if it had already moved by `delta`, without moving it. With a view from 0
// to 200 and content from -300 to 200, a delta of -50 leaves a gap of 50 at the top, so the offset
// is +50. Locked axes and unrestricted movement give 0.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect vb = viewBounds(), cb = contentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = cb.min()[axis] + delta[axis];
        const float hi = cb.max()[axis] + delta[axis];
        const float maxOffset = vb.max()[axis] - hi;
        const float minOffset = vb.min()[axis] - lo;
        if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
        else if (minOffset < -0.001f)
            offset[axis] = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present value, so callers can compute both axes without checking.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

glm::vec2 ScrollRect::LocalCursor(glm::vec2 screen) {
    glm::vec2 local(0.f);
    if (RectTransform* view = viewRect()) view->ScreenPointToLocalPoint(screen, local);
    return local;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    if (event.button != 0) return;
    velocity = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (event.button != 0 || !isActiveAndEnabled() || !content) return;
    // The start point is kept in the view's space, which does not move along with the content
    // being dragged.
    pointerStartLocal_ = LocalCursor(event.position);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_ || event.button != 0 || !isActiveAndEnabled() || !content) return;
    const glm::vec2 delta = LocalCursor(event.position) - pointerStartLocal_;
    // Always measured from the start of the drag, not added frame by frame, so errors do not pile
    // up and the content returns with the pointer.
    glm::vec2 position = contentStartPosition_ + delta;
    // Keep a drag within the edges (clamped) or let it stretch past them (elastic).
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect vb = viewBounds();
        // The offset has already put the content at the edge; this lets part of the pull show
        // again. A pull 50 past the edge of a 200 view shows about 24.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.f) position[axis] -= RubberDelta(offset[axis], vb.size()[axis]);
    }
    SetContentAnchoredPosition(position);
    onDrag.Invoke();
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    if (event.button != 0 || !dragging_) return;
    // The velocity is left as it is, for LateUpdate to glide on.
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnDisable() {
    // Later OnDrag calls are ignored until a new drag begins, and onEndDrag is not raised for the
    // one cut off here.
    dragging_ = false;
    velocity = glm::vec2(0.f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    if (dt > 0.f && !dragging_ && (offset != glm::vec2(0.f) || velocity != glm::vec2(0.f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes over only on an axis that is past its edge; the other may still
            // glide. It starts from the glide speed, so the two join smoothly.
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to the power dt makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 is 135 after one second, however many frames
                // that took.
                velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
                if (std::abs(velocity[axis]) < 1.f) velocity[axis] = 0.f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.f) {
        // The release speed is a smoothed measure of the last frames of dragging.
        const glm::vec2 frameVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // At dt 0.02 each frame contributes a fifth: from rest, a frame at 500 gives 100. The cap
        // stops frames longer than 0.1 s from overshooting the measured speed. This must run
        // before prevPosition_ is updated below.
        velocity = velocity + (frameVelocity - velocity) * std::min(1.f, dt * 10.f);
    }
    const Rect vb = viewBounds(), cb = contentBounds();
    // The boxes are measured again after the move. A resized view or content counts as a change
    // too, while the first pass only records the state and raises no event.
    if (!hasPrevious_ || vb != prevViewBounds_ || cb != prevContentBounds_ ||
        c->anchoredPosition != prevPosition_) {
        if (hasPrevious_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = vb;
        prevContentBounds_ = cb;
        prevPosition_ = c->anchoredPosition;
        hasPrevious_ = true;
    }
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::MovementType, {engine::MovementType::Unrestricted, "Unrestricted"},
                  {engine::MovementType::Elastic, "Elastic"}, {engine::MovementType::Clamped, "Clamped"});

// Makes the settings and the velocity available by name; the events and the drag state are not
// registered.
ENGINE_REGISTER_TYPE(engine::ScrollRect, "engine::ScrollRect") {
    type.Field("content", &engine::ScrollRect::content)
        .Field("viewport", &engine::ScrollRect::viewport)
        .Field("horizontal", &engine::ScrollRect::horizontal)
        .Field("vertical", &engine::ScrollRect::vertical)
        .Field("movementType", &engine::ScrollRect::movementType)
        .Field("elasticity", &engine::ScrollRect::elasticity)
        .Field("inertia", &engine::ScrollRect::inertia)
        .Field("decelerationRate", &engine::ScrollRect::decelerationRate)
        .Field("velocity", &engine::ScrollRect::velocity);
}

/*
 * Computes UI rectangles from anchors, pivot and size, and writes the resulting positions into the
 * Transforms so that world matrices follow the layout. rect() works on demand up the parent chain,
 * while the sync methods write: SyncTransforms covers one element and its ancestors, SyncBranch
 * and SyncRootCanvas a whole branch, handing each rectangle down. The last synced position is
 * remembered, so a Transform moved by other code feeds back into anchoredPosition. World corners,
 * screen rectangles and point conversion sync before they read a matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Bit for bit, so a value written back unchanged is known as such (a -0 stays
// a -0, a NaN is never "the same").
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) && !std::isnan(a);
}
bool Same(const glm::vec3& a, const glm::vec3& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Same(const glm::quat& a, const glm::quat& b) {
    return Same(a.w, b.w) && Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform() ? transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* parent = parentRectTransform()) return parent->rect();
    return Rect(0, 0, 0, 0);
}

Rect RectTransform::rect() const {
    const Canvas* own = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    // Only a root overlay canvas is sized by the screen; a nested or world-space one goes by its
    // anchors and sizeDelta.
    const bool overlayRoot = own && own->isRootCanvas() && own->renderMode == RenderMode::ScreenSpaceOverlay;
    if (overlayRoot) return RectWithin(nullptr, own);
    if (RectTransform* parent = parentRectTransform()) {
        const Rect p = parent->rect();
        return RectWithin(&p, nullptr);
    }
    return RectWithin(nullptr, nullptr);
}

Rect RectTransform::RectWithin(const Rect* parentRect, const Canvas* overlayRoot) const {
    glm::vec2 size = sizeDelta;
    if (overlayRoot) {
        // An overlay canvas covers the screen, measured in its own scaled units.
        size = overlayRoot->screenSize() / overlayRoot->scaleFactor();
    } else if (parentRect) {
        // Anchors 0 and 1 with a sizeDelta of -20 in a parent 300 wide give 280; with equal
        // anchors sizeDelta is the size itself.
        size = (anchorMax - anchorMin) * parentRect->size() + sizeDelta;
    }
    // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

glm::vec2 RectTransform::localPivotPosition() const {
    RectTransform* parent = parentRectTransform();
    if (!parent) return anchoredPosition;
    return PivotWithin(parent->rect());
}

glm::vec2 RectTransform::PivotWithin(const Rect& p) const {
    const glm::vec2 lo = p.min() + anchorMin * p.size();
    const glm::vec2 hi = p.min() + anchorMax * p.size();
    // In a parent running from -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50; pivot 0.5 and
    // an anchoredPosition of 10 then put the pivot at 10.
    return lo + (hi - lo) * pivot + anchoredPosition;
}

void RectTransform::SyncOwn() {
    Canvas* own = gameObject()->GetComponent<Canvas>();
    if (own && own->isRootCanvas()) {
        PlaceRootCanvas(*own);
        return;  // a world-space canvas is placed by its own Transform
    }
    RectTransform* parent = parentRectTransform();
    if (!parent) return;
    PlaceWithin(parent->rect());
}

void RectTransform::PlaceRootCanvas(const Canvas& own) {
    if (own.renderMode != RenderMode::ScreenSpaceOverlay) return;
    // Overlay world space is screen pixels: the canvas root sits at the
    // screen's centre and its scale turns canvas units into pixels.
    Transform* t = transform();
    const float s = own.scaleFactor();
    // The rectangle spans the whole screen, so its pivot sits at pivot * screen.
    const glm::vec2 pivotPixels = own.screenSize() * pivot;
    // Writing a pose unchanged would only throw away the world poses cached
    // below it, which every frame's sync of a still canvas would do.
    const glm::vec3 position(pivotPixels.x, pivotPixels.y, 0.f);
    const glm::quat rotation(1, 0, 0, 0);
    // Only x and y carry the canvas scale; depth stays as it is.
    const glm::vec3 scale(s, s, 1.f);
    if (!Same(t->localPosition(), position)) t->SetLocalPosition(position);
    if (!Same(t->localRotation(), rotation)) t->SetLocalRotation(rotation);
    if (!Same(t->localScale(), scale)) t->SetLocalScale(scale);
}

void RectTransform::PlaceWithin(const Rect& parentRect) {
    Transform* t = transform();
    glm::vec3 local = t->localPosition();
    // Code that moved the Transform since the last sync meant to move the element.
    if (synced_) anchoredPosition += glm::vec2(local) - syncedPosition_;
    // Comes after the shift above, so an outside move survives: synced at 50 and moved to 60,
    // anchoredPosition gains 10 and p comes out at 60.
    const glm::vec2 p = PivotWithin(parentRect);
    // Layout owns x and y only; z keeps whatever the Transform holds.
    if (!Same(local.x, p.x) || !Same(local.y, p.y)) {
        local.x = p.x;
        local.y = p.y;
        t->SetLocalPosition(local);
    }
    syncedPosition_ = p;
    // Before the first sync there is nothing to compare with, so the Transform's own x and y are
    // overwritten by the anchored place.
    synced_ = true;
}

void RectTransform::SyncTransforms() {
    std::vector<RectTransform*> chain;
    // The chain ends at the first ancestor without a RectTransform; Transforms above that are left
    // alone.
    for (RectTransform* r = this; r; r = r->parentRectTransform()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncOwn();
}

// Hands each rectangle down the recursion, which spares every element the walk up its parents that
// rect() would make.
void RectTransform::SyncChildren(Transform& t, const Rect* parentRect, bool insideCanvas) {
    for (size_t i = 0; i < t.childCount(); ++i) {
        Transform& child = *t.GetChild(i);
        GameObject* go = child.gameObject();
        // Below a canvas no canvas is a root one, so there is no need to look;
        // above none, a canvas is one.
        const Canvas* own = insideCanvas ? nullptr : go->GetComponent<Canvas>();
        const bool childrenInsideCanvas = insideCanvas || own;
        RectTransform* r = go->GetComponent<RectTransform>();
        if (!r) {
            // A plain Transform breaks the chain: its children get no parent rectangle, so they
            // keep their own positions, just as parentRectTransform() finds nothing for them.
            SyncChildren(child, nullptr, childrenInsideCanvas);
            continue;
        }
        const Rect rect = r->SyncWithin(parentRect, own);
        SyncChildren(child, &rect, childrenInsideCanvas);
    }
}

// Places this element and returns its rectangle for the children, matching SyncOwn and rect() but
// without looking up the parent or canvas again.
Rect RectTransform::SyncWithin(const Rect* parentRect, const Canvas* rootCanvas) {
    if (rootCanvas) {
        PlaceRootCanvas(*rootCanvas);
        return RectWithin(parentRect,
                          rootCanvas->renderMode == RenderMode::ScreenSpaceOverlay ? rootCanvas : nullptr);
    }
    if (parentRect) PlaceWithin(*parentRect);
    return RectWithin(parentRect, nullptr);
}

void RectTransform::SyncBranch(RectTransform* root) {
    if (!root) return;
    const Canvas* own = root->gameObject()->GetComponent<Canvas>();
    // The last argument describes the children's surroundings, so a canvas on the root itself
    // counts; it also saves the search upwards.
    SyncBranch(root, own && own->isRootCanvas() ? own : nullptr, own || root->canvas());
}

// The caller vouches that `canvas` is a root canvas on this object; nothing here checks it.
void RectTransform::SyncRootCanvas(RectTransform* root, const Canvas& canvas) {
    if (root) SyncBranch(root, &canvas, true);
}

void RectTransform::SyncBranch(RectTransform* root, const Canvas* rootCanvas, bool insideCanvas) {
    RectTransform* parent = root->parentRectTransform();
    Rect parentRect(0, 0, 0, 0);
    if (parent) {
        // World poses in the branch build on the ancestors, so those are brought up to date first.
        parent->SyncTransforms();
        parentRect = parent->rect();
    }
    const Rect rootRect = root->SyncWithin(parent ? &parentRect : nullptr, rootCanvas);
    SyncChildren(*root->transform(), &rootRect, insideCanvas);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    // Corners run lower-left, upper-left, upper-right, lower-right.
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    SyncTransforms();
    auto corners = GetLocalCorners();
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.f));
    return corners;
}

// The result is the upright box around the four corners, so a turned element gets a box larger
// than itself: a 100-pixel square at 45 degrees gives about 141 x 141.
Rect RectTransform::screenRect() {
    auto corners = GetWorldCorners();
    Canvas* c = canvas();
    const bool world = c && c->rootCanvas()->renderMode == RenderMode::WorldSpace;
    Camera* cam = world ? Camera::main() : nullptr;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& w : corners) {
        // Overlay world space is already in pixels, so without a camera the corners are used as
        // they stand.
        const glm::vec2 p = cam ? glm::vec2(cam->WorldToScreenPoint(w)) : glm::vec2(w);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) {
    SyncTransforms();
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    // For an overlay, the ray runs straight along z through the pixel, because world x and y are
    // screen pixels there.
    glm::vec3 origin(screenPoint, -1.f), direction(0, 0, 1);
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        const Ray ray = cam->ScreenPointToRay(glm::vec3(screenPoint, 0.f));
        origin = ray.origin;
        direction = ray.direction;
    }
    // Meet the rectangle's plane, then read the point in local space, so
    // rotated and scaled elements are hit where they are drawn.
    const glm::vec3 planePoint(toWorld[3]);
    // The w of 0 leaves out the translation, so this is the local z axis as a direction.
    glm::vec3 normal(toWorld * glm::vec4(0, 0, 1, 0));
    if (glm::dot(normal, normal) < 1e-12f) return false;  // scaled flat to nothing
    normal = glm::normalize(normal);
    const float denom = glm::dot(normal, direction);
    // The element is seen edge-on: the ray runs along its plane, and the division below would blow
    // up.
    if (std::abs(denom) < 1e-6f) return false;
    // From z -1 towards a plane at z 4, facing the ray squarely, the factor is 5 and the hit lies
    // at z 4.
    const glm::vec3 hit = origin + direction * (glm::dot(planePoint - origin, normal) / denom);
    const glm::mat4 toLocal = glm::inverse(toWorld);
    local = glm::vec2(toLocal * glm::vec4(hit, 1.f));
    // A zero x or y scale leaves no inverse, and the result is not finite. `local` has been
    // written by now even when this returns false, so it means something only after true.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const float parentSize = parentRectTransform() ? parentRect().size()[axis] : 0.f;
    // Solves RectWithin's formula for sizeDelta: a size of 280 under anchors 0 and 1 in a parent
    // of 300 gives -20. The anchors stay, so a stretched element still follows later changes of
    // its parent.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

}  // namespace engine

// Only the layout inputs are registered; the remembered sync position is not among them.
ENGINE_REGISTER_TYPE(engine::RectTransform, "engine::RectTransform") {
    type.Field("anchorMin", &engine::RectTransform::anchorMin)
        .Field("anchorMax", &engine::RectTransform::anchorMax)
        .Field("pivot", &engine::RectTransform::pivot)
        .Field("anchoredPosition", &engine::RectTransform::anchoredPosition)
        .Field("sizeDelta", &engine::RectTransform::sizeDelta);
}

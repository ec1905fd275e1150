/*
 * Flattens what the active root canvases show into plain lists of draws and clips. Collect sorts
 * the roots, leaves out world canvases that lie nearer than the camera's near plane, and has a
 * Collector walk each remaining tree, parents before children. The collector hands a clip index
 * down the recursion and turns fills, masks and text layout into screen pixels. The query methods
 * then read the finished lists.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Reads the enum in rows of three as Text::Layout does; a change in the enumerators' order affects
// both.
float HorizontalShare(TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
}

std::vector<Canvas*> RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::ActiveCanvases())
        if (c->isRootCanvas()) roots.push_back(c);
    // The sort is stable, so canvases with an equal sortingOrder keep the order in which
    // ActiveCanvases gave them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// The picture an image shows and the part of its rectangle it covers: a
// horizontal or vertical fill shows that share of both.
void PlaceImage(const Image& image, Rect& screen, UiDraw& draw) {
    // Without a sprite the texture stays empty and the quad is drawn flat; a fill still trims its
    // rectangle.
    if (image.sprite) {
        draw.texture = image.sprite->texture;
        draw.pixels = image.sprite->rect;
    }
    if (image.type != ImageType::Filled) return;
    const float amount = std::clamp(image.fillAmount, 0.f, 1.f);
    const bool fromFar = image.fillOrigin == 1;  // right or top
    if (image.fillMethod == FillMethod::Horizontal) {
        // An image 200 wide at fillAmount 0.25 has a cut of 150, which leaves 50; filling from the
        // right also moves x by 150. The sprite's pixels lose the same share, so the picture is
        // cropped rather than squeezed.
        const float cut = screen.width * (1.f - amount), cutPixels = draw.pixels.width * (1.f - amount);
        screen.width -= cut;
        draw.pixels.width -= cutPixels;
        if (fromFar) {
            screen.x += cut;
            draw.pixels.x += cutPixels;
        }
    } else if (image.fillMethod == FillMethod::Vertical) {
        const float cut = screen.height * (1.f - amount), cutPixels = draw.pixels.height * (1.f - amount);
        screen.height -= cut;
        draw.pixels.height -= cutPixels;
        if (fromFar) {
            screen.y += cut;
            draw.pixels.y += cutPixels;
        }
    }
}

// Appends to a frame it holds by reference, so that frame must outlive it.
class Collector {
  public:
    explicit Collector(UiFrame& frame) : frame_(frame) {}

    // clip is the index of the mask area in force, or -1. It is passed by value, so a mask found
    // here changes it for the descendants but not for siblings. An inactive object ends the walk
    // for its whole subtree, while one without a RectTransform draws nothing itself and still has
    // its children visited.
    void Visit(Transform* t, int clip) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        auto* rt = go->GetComponent<RectTransform>();
        if (rt) {
            if (auto* image = go->GetComponent<Image>(); image && image->enabled())
                AddImage(*image, *rt, clip);
            if (auto* raw = go->GetComponent<RawImage>(); raw && raw->enabled()) AddRawImage(*raw, *rt, clip);
            if (auto* text = go->GetComponent<Text>(); text && text->enabled() && !text->text.empty())
                AddText(*text, *rt, clip);
            // A mask clips what is under it, not itself.
            if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
                Rect area = rt->screenRect();
                // Storing the overlap with the enclosing area lets a draw carry a single index
                // however deep the masks nest. Masks spanning x 0 to 100 and, inside it, 50 to 200
                // store 50 to 100 for the inner one.
                if (clip >= 0) area = Intersect(area, frame_.clips[static_cast<size_t>(clip)]);
                frame_.clips.push_back(area);
                clip = static_cast<int>(frame_.clips.size()) - 1;
            }
        }
        for (size_t i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), clip);
    }

  private:
    // The reference points into the draws vector and may dangle after the next Add, so finish one
    // draw before starting another.
    UiDraw& Add(UiDraw::Kind kind, const GameObject& go, const Rect& screen, int clip) {
        UiDraw& d = frame_.draws.emplace_back();
        d.kind = kind;
        d.object = go.name();
        d.screen = screen;
        d.clip = clip;
        d.groupAlpha = CanvasGroup::EffectiveAlpha(&go);
        return d;
    }

    void AddImage(const Image& image, RectTransform& rt, int clip) {
        Rect screen = rt.screenRect();
        UiDraw& d = Add(UiDraw::Kind::Quad, *image.gameObject(), screen, clip);
        d.color = image.drawnColor();
        PlaceImage(image, screen, d);
        // PlaceImage trimmed the local copy, so it must replace the full rectangle that Add
        // stored.
        d.screen = screen;
    }

    void AddRawImage(const RawImage& image, RectTransform& rt, int clip) {
        UiDraw& d = Add(UiDraw::Kind::Quad, *image.gameObject(), rt.screenRect(), clip);
        d.color = image.drawnColor();
        d.renderTexture = image.texture;
        d.pixels = image.TexturePixels();
    }

    void AddText(const Text& text, RectTransform& rt, int clip) {
        const Rect local = rt.rect();
        const Rect screen = rt.screenRect();
        // Guards the division below; an element without area adds no draw.
        if (local.width <= 0.f || local.height <= 0.f) return;
        UiDraw& d = Add(UiDraw::Kind::Text, *text.gameObject(), screen, clip);
        d.text = text.text;
        d.color = text.drawnColor();
        d.alignment = HorizontalShare(text.alignment);
        // The width ratio serves both axes and the font size. A local width of 200 shown over 300
        // pixels gives 1.5: size 20 becomes 30, and a run 10 units from the left edge lands 15
        // pixels in.
        const float scale = screen.width / local.width;
        for (const PlacedTextRun& p : text.Layout()) {
            UiTextRun run;
            run.text = p.run.text;
            run.position = {screen.xMin() + (p.position.x - local.xMin()) * scale,
                            screen.yMin() + (p.position.y - local.yMin()) * scale};
            run.width = p.width * scale;
            run.size = std::max(1.f, p.run.size * scale);
            run.color = p.run.color;
            // Layout builds the runs without any canvas-group fade, so it is applied here.
            run.color.a *= d.groupAlpha;
            run.bold = p.run.bold;
            d.runs.push_back(std::move(run));
        }
    }

    UiFrame& frame_;
};

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles apart give a negative extent, clamped to zero: x ranges 0 to 10 and 20 to 30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

UiFrame UiFrame::Collect() {
    UiFrame frame;
    Collector collector(frame);
    for (Canvas* canvas : RootCanvasesInOrder()) {
        // A world canvas behind the camera would project mirrored onto the
        // screen (a label over something already passed), and one nearer than
        // the near plane blown up over the whole screen; neither is seen, as
        // the meshes there are clipped.
        if (canvas->renderMode == RenderMode::WorldSpace) {
            // Only the canvas's own position is tested, so a canvas is kept or dropped whole.
            // Without a main camera it is kept.
            Camera* cam = Camera::main();
            if (cam && cam->WorldToScreenPoint(canvas->transform()->position()).z < cam->nearClipPlane)
                continue;
        }
        collector.Visit(canvas->transform(), -1);
    }
    return frame;
}

Rect UiFrame::VisibleRect(const UiDraw& draw) const {
    // An index outside the clip list counts as not clipped.
    if (draw.clip < 0 || static_cast<size_t>(draw.clip) >= clips.size()) return draw.screen;
    return Intersect(draw.screen, clips[static_cast<size_t>(draw.clip)]);
}

bool UiFrame::IsVisible(const UiDraw& draw) const {
    const Rect r = VisibleRect(draw);
    return r.width > 0.f && r.height > 0.f && draw.color.a > 0.f;
}

// The pointers lead into draws, so they last only while the frame lives and that vector is
// unchanged.
std::vector<const UiDraw*> UiFrame::Texts() const {
    std::vector<const UiDraw*> out;
    for (const UiDraw& d : draws)
        if (d.kind == UiDraw::Kind::Text) out.push_back(&d);
    return out;
}

// When names repeat, the first in draw order wins; for an object with both an image and a text
// that is the image.
const UiDraw* UiFrame::Find(const std::string& object) const {
    for (const UiDraw& d : draws)
        if (d.object == object) return &d;
    return nullptr;
}

}  // namespace engine

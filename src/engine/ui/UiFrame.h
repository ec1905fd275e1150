// Everything the canvases show this frame, gathered as plain data in draw
// order: the root canvases by sorting order, each tree depth first. Images are
// quads (a sprite's pixels of a texture, or flat), texts are runs placed in
// screen pixels; each carries the clip rectangle of the RectMask2D areas above
// it and the canvas-group alpha it was faded by. The front end draws a UiFrame
// and nothing else, so what a screen shows can be checked headless.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

// One run of a text, in screen pixels (origin bottom-left): the run's top-left
// corner where the model's layout put it, its width by the model's glyph
// advances, and its font size.
class RenderTexture;

struct UiTextRun {
    std::string text;
    glm::vec2 position{0.f};
    float width = 0.f;
    float size = 0.f;
    Color color;  // canvas-group alpha included
    bool bold = false;
};

struct UiDraw {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    std::string object;  // the drawing object's name, for tests and logs
    Rect screen;         // the element's rectangle in screen pixels
    // -1: not clipped; else an index into UiFrame::clips.
    int clip = -1;
    float groupAlpha = 1.f;  // product of the canvas groups above

    // Quads: `texture` is a resource path ("" draws flat) and `pixels` the
    // sprite's part of it, origin bottom-left; `color` is the tint.
    std::string texture;
    Rect pixels;
    Color color;
    // A raw image's picture instead of a resource; `pixels` is its part of it.
    std::shared_ptr<const RenderTexture> renderTexture;

    // Texts: the whole string, its runs, and the horizontal share of the
    // alignment (0 left, 0.5 centre, 1 right) runs are placed by.
    std::string text;
    std::vector<UiTextRun> runs;
    float alignment = 0.f;
};

struct UiFrame {
    std::vector<UiDraw> draws;
    std::vector<Rect> clips;  // screen pixels

    // The enabled canvases of the current engine.
    static UiFrame Collect();

    // The part of the element left after its clip (empty width or height when
    // nothing of it shows).
    Rect VisibleRect(const UiDraw& draw) const;
    bool IsVisible(const UiDraw& draw) const;
    // The texts drawn, in order (tests ask "what does the screen say").
    std::vector<const UiDraw*> Texts() const;
    const UiDraw* Find(const std::string& object) const;
};

// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine

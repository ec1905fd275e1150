// A text element: a string with optional rich-text markup, drawn in the
// element's rectangle with an alignment. Sizes come from the glyph advance
// model; with auto-sizing the font shrinks (down to fontSizeMin) or grows (up
// to fontSizeMax) to the largest size at which the text fits the rectangle.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One run placed in the element's rectangle; `position` is the run's top-left
// corner in the element's local space.
struct PlacedTextRun {
    TextRun run;
    glm::vec2 position{0.f};
    float width = 0.f;
};

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 36.f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool enableAutoSizing = false;
    float fontSizeMin = 18.f;
    float fontSizeMax = 72.f;
    // Extra space between lines, as a share of the font size.
    float lineSpacing = 0.f;

    void SetText(std::string value) { text = std::move(value); }

    // Runs of the text at the base size `size` (markup read only with richText).
    std::vector<TextRun> Runs(float size) const;
    std::vector<TextRun> Runs() const { return Runs(fontSize); }

    // Size of the text laid out on its own lines at a base size.
    glm::vec2 MeasureAt(float size) const;
    float preferredWidth() const { return MeasureAt(fontSize).x; }
    float preferredHeight() const { return MeasureAt(fontSize).y; }
    glm::vec2 preferredSize() const override { return MeasureAt(fontSize); }

    // The size drawn: fontSize, or the auto-sized one.
    float fontSizeUsed() const;
    // Lines of runs placed in the rectangle by the alignment, at fontSizeUsed().
    std::vector<PlacedTextRun> Layout() const;
};

}  // namespace engine

/*
 * Breaks a text into lines of styled runs, measures them and places them in the element's
 * rectangle. Runs come at a base size, SplitLines cuts them at newlines, and both MeasureAt and
 * Layout add up the resulting lines, so auto-sizing judges the same lines that are later placed.
 * Only newline characters break a line; nothing wraps at the rectangle's width.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Reflect.h"
#include "engine/ui/GlyphAdvance.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Line {
    std::vector<TextRun> runs;
    float width = 0.f;
    float height = 0.f;  // tallest run
};

std::vector<Line> SplitLines(const std::vector<TextRun>& runs, float baseSize, float lineSpacing) {
    // Starting with one line means that text without a newline, or no runs at all, still yields a
    // line.
    std::vector<Line> lines(1);
    auto add = [&](const TextRun& r, std::string piece) {
        if (piece.empty()) return;
        TextRun part = r;
        part.text = std::move(piece);
        lines.back().width += MeasureLine(part.text, part.size, part.bold);
        lines.back().height = std::max(lines.back().height, part.size * (kLineHeightRatio + lineSpacing));
        lines.back().runs.push_back(std::move(part));
    };
    for (const TextRun& r : runs) {
        size_t start = 0;
        // A run "a\nb" adds "a" to the current line, opens a new one and leaves "b" for the call
        // after the loop. With "a\n" that last piece is empty and dropped, but the new line stays.
        for (size_t nl = r.text.find('\n'); nl != std::string::npos; nl = r.text.find('\n', start)) {
            add(r, r.text.substr(start, nl - start));
            lines.emplace_back();
            start = nl + 1;
        }
        add(r, r.text.substr(start));
    }
    // An empty line still takes a line of the base size.
    for (Line& l : lines)
        if (l.height == 0.f) l.height = baseSize * (kLineHeightRatio + lineSpacing);
    return lines;
}

}  // namespace

std::vector<TextRun> Text::Runs(float size) const {
    if (richText) return ParseRichText(text, color, size);
    if (text.empty()) return {};
    return {TextRun{text, color, size, false}};
}

glm::vec2 Text::MeasureAt(float size) const {
    // SplitLines returns at least one line, so without this an empty text would measure one line
    // high.
    if (text.empty()) return glm::vec2(0.f);
    glm::vec2 total(0.f);
    for (const Line& l : SplitLines(Runs(size), size, lineSpacing)) {
        total.x = std::max(total.x, l.width);
        total.y += l.height;
    }
    return total;
}

float Text::fontSizeUsed() const {
    if (!enableAutoSizing) return fontSize;
    const RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    const glm::vec2 box = rt->rect().size();
    const float lo = std::min(fontSizeMin, fontSizeMax);
    const float hi = std::max(fontSizeMin, fontSizeMax);
    auto fits = [&](float s) {
        const glm::vec2 m = MeasureAt(s);
        // The small tolerance keeps rounding error from refusing a text that fills the box
        // exactly.
        return m.x <= box.x + 1e-3f && m.y <= box.y + 1e-3f;
    };
    if (fits(hi)) return hi;
    if (!fits(lo)) return lo;  // never below the minimum, even if it overflows
    // Widths grow with the size, so halving the interval finds the largest fit.
    float good = lo, bad = hi;
    // good is a size that fits and bad one that does not, so stopping after any step leaves a
    // usable size. From 18 to 72 the gap of 54 drops below 0.01 after 13 halvings; the limit of 24
    // bounds wider ranges.
    for (int i = 0; i < 24 && bad - good > 0.01f; ++i) {
        const float mid = (good + bad) * 0.5f;
        (fits(mid) ? good : bad) = mid;
    }
    // Rounds down, say 23.457 to 23.45, because rounding up could pass the largest size that
    // fitted.
    return std::floor(good * 100.f) / 100.f;
}

std::vector<PlacedTextRun> Text::Layout() const {
    std::vector<PlacedTextRun> out;
    const RectTransform* rt = rectTransform();
    const Rect box = rt ? rt->rect() : Rect();
    const float size = fontSizeUsed();
    const std::vector<Line> lines = SplitLines(Runs(size), size, lineSpacing);
    float total = 0.f;
    for (const Line& l : lines) total += l.height;
    // Relies on the enumerators standing in rows of three, top row first. Right is 5: 5 % 3 = 2
    // gives hShare 1, and 5 / 3 = 1 gives vShare 0.5.
    const int a = static_cast<int>(alignment);
    const float hShare = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float vShare = static_cast<float>(a / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    // y grows upwards, so lines start at the top edge and step down. A box 100 high with 40 of
    // text, centred, starts 30 below the top; text taller than the box starts above it unless
    // aligned to the top.
    float y = box.yMax() - (box.height - total) * vShare;
    for (const Line& l : lines) {
        float x = box.xMin() + (box.width - l.width) * hShare;
        for (const TextRun& r : l.runs) {
            const float w = MeasureLine(r.text, r.size, r.bold);
            out.push_back({r, {x, y}, w});
            x += w;
        }
        y -= l.height;
    }
    return out;
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAlignment, {engine::TextAlignment::TopLeft, "TopLeft"},
                  {engine::TextAlignment::Top, "Top"}, {engine::TextAlignment::TopRight, "TopRight"},
                  {engine::TextAlignment::Left, "Left"}, {engine::TextAlignment::Center, "Center"},
                  {engine::TextAlignment::Right, "Right"}, {engine::TextAlignment::BottomLeft, "BottomLeft"},
                  {engine::TextAlignment::Bottom, "Bottom"},
                  {engine::TextAlignment::BottomRight, "BottomRight"});

ENGINE_REGISTER_TYPE(engine::Text, "engine::Text") {
    type.Base<engine::Graphic>()
        .Field("text", &engine::Text::text)
        .Field("fontSize", &engine::Text::fontSize)
        .Field("alignment", &engine::Text::alignment)
        .Field("richText", &engine::Text::richText)
        .Field("enableAutoSizing", &engine::Text::enableAutoSizing)
        .Field("fontSizeMin", &engine::Text::fontSizeMin)
        .Field("fontSizeMax", &engine::Text::fontSizeMax)
        .Field("lineSpacing", &engine::Text::lineSpacing);
}

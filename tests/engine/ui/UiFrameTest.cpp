// What a screen shows, read from the UI frame without a renderer: which texts,
// where, whether a mask cuts them, how faded, and which sprite each image draws.
#include <gtest/gtest.h>

#include <ostream>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

namespace engine {
// Rectangles print as numbers when a comparison fails.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine

namespace {

using engine::Color;
using engine::Rect;
using engine::UiDraw;
using engine::UiFrame;

// Tests build a small tree, step a frame so that layout is applied, and then collect a UiFrame to
// read by object name. A collected frame is a snapshot, so after a change they step and collect
// again.
class UiFrameTest : public testing_support::UITest {
  protected:
    engine::Text* MakeText(engine::Component* parent, const std::string& name, const std::string& text,
                           glm::vec2 position, glm::vec2 size = {400, 100}) {
        auto* t = MakeRect(parent, name, size, position)->gameObject()->AddComponent<engine::Text>();
        t->text = text;
        return t;
    }
};

// A scroll list: a masked viewport of 400x300 at the screen's centre, rows
// 100 high going down from its top. Rows inside show, a row across the edge is
// cut, rows below are hidden; a label outside the viewport is untouched.
TEST_F(UiFrameTest, AMaskClipsTheRowsOfAScrollListAndNothingOutsideIt) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* viewport = MakeRect(canvas, "Viewport", {400, 300});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The content is centred in the viewport, so until it is scrolled a row's y means the same in
    // both spaces.
    engine::RectTransform* content = MakeRect(viewport, "Content", {400, 600});
    struct Row {
        const char* name;
        float y;  // centre, in the viewport's space
        bool visible;
        // Visible but only in part. The viewport spans -150 to 150: Row2 spans -150 to -50 and
        // just fits, Row3 spans -210 to -110 and loses its lower 60, and Row4 ends at -250, well
        // below.
        bool cut;
    } rows[] = {
        {"Row0", 100, true, false}, {"Row1", 0, true, false},     {"Row2", -100, true, false},
        {"Row3", -160, true, true}, {"Row4", -300, false, false},
    };
    for (const Row& r : rows) MakeText(content, r.name, r.name, {0, r.y});
    MakeText(canvas, "Title", "상점", {0, 600});
    Step();

    const UiFrame frame = UiFrame::Collect();
    ASSERT_EQ(frame.clips.size(), 1u);
    // The viewport's lower left corner is (540 - 200, 960 - 150) = (340, 810).
    EXPECT_EQ(frame.clips[0], Rect(340, 810, 400, 300)) << "the viewport on the 1080x1920 screen";
    for (const Row& r : rows) {
        const UiDraw* d = frame.Find(r.name);
        // Hidden rows are still listed in the frame. Being clipped away changes what IsVisible
        // answers, not whether Find returns the draw.
        ASSERT_NE(d, nullptr) << r.name;
        EXPECT_EQ(d->clip, 0) << r.name;
        EXPECT_EQ(frame.IsVisible(*d), r.visible) << r.name;
        const Rect shown = frame.VisibleRect(*d);
        // A hidden row's visible part also differs from its full rectangle, so visibility is
        // tested first to keep such a row from counting as cut.
        EXPECT_EQ(r.visible && !(shown == d->screen), r.cut) << r.name;
    }
    const UiDraw* title = frame.Find("Title");
    ASSERT_NE(title, nullptr);
    // An index of -1 means that no mask applies. The title hangs directly under the canvas, beside
    // the viewport.
    EXPECT_EQ(title->clip, -1);
    EXPECT_EQ(title->text, "상점");
    EXPECT_TRUE(frame.IsVisible(*title));
    ASSERT_FALSE(title->runs.empty());
    // The title's centre is at 960 + 600 = 1560, and half of its height of 100 puts the top edge
    // at 1610.
    EXPECT_NEAR(title->runs[0].position.y, 1560.f + 50.f, 0.5f) << "a top-left text starts at its top edge";

    // Scrolling the content up by two rows brings Row4 in and cuts Row0 away.
    content->anchoredPosition = {0, 200};
    // After the move Row0 is centred at 300 and starts at 250, above the viewport's top of 150.
    // Row4 comes to -300 + 200 = -100, which lies fully inside.
    Step();
    const UiFrame scrolled = UiFrame::Collect();
    EXPECT_FALSE(scrolled.IsVisible(*scrolled.Find("Row0")));
    EXPECT_TRUE(scrolled.IsVisible(*scrolled.Find("Row4")));
}

// On screen the outer mask covers x 340 to 740 and y 760 to 1160, the inner one x 540 to 940 and y
// 960 to 1360. They share the 200x200 square at (540, 960).
TEST_F(UiFrameTest, NestedMasksClipToTheirOverlap) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* outer = MakeRect(canvas, "Outer", {400, 400});
    outer->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* inner = MakeRect(outer, "Inner", {400, 400}, {200, 200});
    inner->gameObject()->AddComponent<engine::RectMask2D>();
    // The offset undoes the inner mask's own, so the picture is centred at (540, 960), on the
    // corner of the shared square. A quarter of it, 50x50, remains visible.
    MakeRect(inner, "Picture", {100, 100}, {-200, -200})->gameObject()->AddComponent<engine::Image>();
    Step();
    const UiFrame frame = UiFrame::Collect();
    ASSERT_EQ(frame.clips.size(), 2u);
    const UiDraw* picture = frame.Find("Picture");
    ASSERT_NE(picture, nullptr);
    // The clip index is signed to allow -1 for no mask, hence the cast. The entry it points to
    // already holds the overlap, so a reader need not walk the outer masks.
    EXPECT_EQ(frame.clips[static_cast<size_t>(picture->clip)], Rect(540, 960, 200, 200));
    EXPECT_EQ(frame.VisibleRect(*picture), Rect(540, 960, 50, 50));
}

TEST_F(UiFrameTest, CanvasGroupsFadeTextsAndImagesAndOrderFollowsTheCanvases) {
    engine::Canvas* back = MakeCanvas("Back", 0);
    engine::Canvas* front = MakeCanvas("Front", 5);
    // The group sits on the same object as the popup's image, so it fades that image as well as
    // the label below it: 0.8 x 0.5 = 0.4.
    auto* group = MakeRect(front, "Popup", {600, 600})->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    auto* inner = group->gameObject()->AddComponent<engine::Image>();
    inner->color = Color(1, 1, 1, 0.8f);
    engine::Text* label = MakeText(group, "Label", "<color=#ff0000>확인</color> OK", {0, 0});
    label->color = Color(1, 1, 1, 1);
    // This text is made after the popup and its label but has to be drawn before them, because its
    // canvas has the lower sorting order.
    MakeText(back, "Behind", "뒤", {0, 0});
    auto* gone = MakeText(front, "Hidden", "x", {0, 300});
    gone->gameObject()->SetActive(false);
    Step();

    const UiFrame frame = UiFrame::Collect();
    std::vector<std::string> order;
    // Canvases without a graphic of their own leave no entry, so the list holds just the images
    // and texts that draw.
    for (const UiDraw& d : frame.draws) order.push_back(d.object);
    EXPECT_EQ(order, (std::vector<std::string>{"Behind", "Popup", "Label"}))
        << "lower sorting order first, then the tree depth first; inactive objects draw nothing";
    const UiDraw* popup = frame.Find("Popup");
    EXPECT_FLOAT_EQ(popup->groupAlpha, 0.5f);
    EXPECT_FLOAT_EQ(popup->color.a, 0.4f);
    const UiDraw* text = frame.Find("Label");
    EXPECT_FLOAT_EQ(text->groupAlpha, 0.5f);
    // The colour tag splits the label into a red run and the " OK" after it. The group's alpha has
    // to reach both, including the run whose colour came from the markup.
    ASSERT_EQ(text->runs.size(), 2u);
    EXPECT_EQ(text->runs[0].text, "확인");
    EXPECT_FLOAT_EQ(text->runs[0].color.r, 1.f);
    EXPECT_FLOAT_EQ(text->runs[0].color.g, 0.f);
    for (const engine::UiTextRun& run : text->runs) EXPECT_FLOAT_EQ(run.color.a, 0.5f);

    // The label stays in the frame at alpha 0, so Find still returns it and it is IsVisible that
    // reports the difference.
    group->alpha = 0.f;
    Step();
    const UiFrame faded = UiFrame::Collect();
    EXPECT_FALSE(faded.IsVisible(*faded.Find("Label"))) << "a group at alpha 0 shows nothing";
}

TEST_F(UiFrameTest, ImagesDrawTheirSpritesPixelsAndFillsCutBoth) {
    engine::Canvas* canvas = MakeCanvas();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = "Sprites/Atlas";
    sprite->rect = Rect(64, 32, 100, 50);
    auto* icon = MakeRect(canvas, "Icon", {200, 100})->gameObject()->AddComponent<engine::Image>();
    icon->sprite = sprite;
    auto* bar = MakeRect(canvas, "Bar", {200, 100}, {0, 300})->gameObject()->AddComponent<engine::Image>();
    bar->sprite = sprite;
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    // A quarter of the 200 wide bar leaves 50 on screen, and the same quarter of the sprite's 100
    // pixels leaves 25. Cutting both by one fraction shows part of the picture at its normal
    // scale; cutting only the screen side would squeeze the whole sprite into the bar.
    bar->fillAmount = 0.25f;
    MakeRect(canvas, "Flat", {10, 10}, {0, -300})->gameObject()->AddComponent<engine::Image>();
    Step();

    const UiFrame frame = UiFrame::Collect();
    const UiDraw* i = frame.Find("Icon");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->kind, UiDraw::Kind::Quad);
    EXPECT_EQ(i->texture, "Sprites/Atlas");
    EXPECT_EQ(i->pixels, sprite->rect);
    // An image 200x100 at the screen's centre starts at (540 - 100, 960 - 50) = (440, 910). The
    // bar is 300 higher, so it starts at y 1210.
    EXPECT_EQ(i->screen, Rect(440, 910, 200, 100));
    const UiDraw* b = frame.Find("Bar");
    EXPECT_EQ(b->screen, Rect(440, 1210, 50, 100)) << "a quarter from the left";
    EXPECT_EQ(b->pixels, Rect(64, 32, 25, 50));
    // An image without a sprite still makes a draw, and its empty texture name is what marks it as
    // plain colour.
    const UiDraw* flat = frame.Find("Flat");
    EXPECT_TRUE(flat->texture.empty()) << "no sprite: a flat quad";
}

}  // namespace

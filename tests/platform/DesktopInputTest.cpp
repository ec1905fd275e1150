// The window's own event pump, offscreen: SDL mouse events pushed at window
// pixels press a UI button and drag the game's pointer, arriving in the
// engine's coordinates (drawable pixels, origin bottom-left). Skipped when no
// GL context can be made. The mapping itself, high-DPI scale included, is
// checked without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopSession.h"
#include "platform/SdlInput.h"
#include "support/EngineFixture.h"

namespace {

// Pointer input is checked at two levels. The table tests call the coordinate mappings directly.
// The DesktopInput fixture opens a hidden window with one UI button and a PointerProbe, and its
// tests push events into SDL's queue; each Frame pumps that queue into the engine and then steps
// once, so the probe gains one sample per Frame. Presses and releases go into separate frames, and
// the click count together with the samples shows whether the UI or the game got the pointer.
TEST(WindowToScreenPixels, FlipsRowsAndScalesByTheDrawableSize) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window, drawable;
        glm::vec2 expected;
    } cases[] = {
        {{0, 0}, {320, 240}, {320, 240}, {0, 239}},      // top-left pixel is the top row, not past it
        {{319, 239}, {320, 240}, {320, 240}, {319, 0}},  // bottom-right pixel is row 0
        {{160, 59}, {320, 240}, {320, 240}, {160, 180}},
        {{160, 59}, {320, 240}, {640, 480}, {320, 361}},   // high-DPI x2: the drawable pixel under the point
        {{10, 0}, {100, 100}, {150, 150}, {15, 149}},      // x1.5
        {{-20, 250}, {320, 240}, {320, 240}, {-20, -11}},  // a drag held outside the window keeps going
    };
    for (const Case& c : cases) {
        // The point is scaled first and flipped afterwards, in drawable rows. For (160, 59) on a
        // doubled drawable: x is 160 * 2 = 320, y is 480 - 1 - 59 * 2 = 361. Nothing is clamped,
        // so row 250 of 240 gives 239 - 250 = -11.
        const glm::vec2 got = platform::WindowToScreenPixels(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

// Unlike the mouse mapping, this one clamps. A finger at (1, 1) would land on (320, -1) and is
// brought back to (319, 0), while (0.5, 0.25) gives x = 160 and y = 239 - 60 = 179.
TEST(FingerToScreenPixels, StaysOnTheScreen) {
    struct Case {
        glm::vec2 normalized, expected;
    } cases[] = {{{0, 0}, {0, 239}}, {{1, 1}, {319, 0}}, {{0.5f, 0.25f}, {160, 179}}};
    for (const Case& c : cases) {
        const glm::vec2 got = platform::FingerToScreenPixels(c.normalized, {320, 240});
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.normalized.x << "," << c.normalized.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.normalized.x << "," << c.normalized.y;
    }
}

// What the game sees of the primary pointer each frame.
class PointerProbe : public engine::Component {
  public:
    struct Sample {
        bool held;
        glm::vec2 position;
    };
    std::vector<Sample> samples;
    void Update() override {
        // Button and position are read in the same Update, so a sample describes one moment of one
        // frame.
        samples.push_back({engine::Input::GetMouseButton(0), glm::vec2(engine::Input::mousePosition())});
    }
};

class DesktopInput : public testing_support::EngineTest {
  protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        EngineTest::SetUp();
        // The last argument 0 keeps a driver already named in the environment. It has to be set
        // before the window opens, when SDL picks its video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        session_ = std::make_unique<platform::DesktopSession>(*engine_);
        platform::SdlWindow::Options options;
        options.hidden = true;
        options.width = kWidth;
        options.height = kHeight;
        if (!session_->Open(options, false)) GTEST_SKIP() << "no GL context here";
        // The pixel numbers in the tests hold only for a 320 x 240 drawable with no scaling.
        if (session_->drawableSize() != glm::ivec2(kWidth, kHeight))
            GTEST_SKIP() << "the offscreen window has another size";

        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* button = engine::GameObject::Create("Button");
        button->transform()->SetParent(canvas->transform(), false);
        auto* rt = button->AddComponent<engine::RectTransform>();
        // Around the centre (160, 180) this covers columns 110 to 210 and screen rows 155 to 205.
        rt->sizeDelta = {100, 50};
        rt->anchoredPosition = {0, 60};  // centred at screen (160, 180): window row 240 - 1 - 180 = 59
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.Subscribe([this] { ++clicks_; });
        probe_ = engine::GameObject::Create("Probe")->AddComponent<PointerProbe>();
        engine::EventSystem::current();
        // The probe takes a sample in this frame too. Clearing it afterwards makes samples[0] the
        // test's own first Frame, which the drag test's count of 4 relies on.
        Frame();
        // Nothing left over from opening the window.
        probe_->samples.clear();
    }
    void TearDown() override {
        // The session was built on the engine, so it goes before the base fixture tears down.
        session_.reset();
        EngineTest::TearDown();
    }

    static void PushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so the local may go out of scope. A result of 1
        // means queued; 0 means an event filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // Marks the left button as held during the motion, as in a real drag.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Frame() {
        // Pumping comes before the step so that events pushed just now are seen in this very
        // frame.
        ASSERT_TRUE(session_->PumpEvents());
        session_->Step(1.0 / 60.0);
    }

    std::unique_ptr<platform::DesktopSession> session_;
    PointerProbe* probe_ = nullptr;
    int clicks_ = 0;
};

TEST_F(DesktopInput, ClickAtTheButtonsWindowPixelsPressesItAndNotTheGame) {
    PushButton(SDL_MOUSEBUTTONDOWN, 160, 59);
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, 160, 59);
    Frame();
    EXPECT_EQ(clicks_, 1);
    for (const auto& s : probe_->samples) EXPECT_FALSE(s.held) << "the UI took the pointer";

    // Just above the button's top edge (screen row 205, window row 34): no click.
    PushButton(SDL_MOUSEBUTTONDOWN, 160, 33);
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, 160, 33);
    Frame();
    // Window row 33 is screen row 239 - 33 = 206, one past the top edge, so the count stays at the
    // 1 from the first click.
    EXPECT_EQ(clicks_, 1);
}

TEST_F(DesktopInput, DragOverEmptyScreenReachesTheGameInBottomLeftPixels) {
    PushButton(SDL_MOUSEBUTTONDOWN, 40, 200);
    Frame();
    PushMotion(120, 200);
    Frame();
    PushMotion(200, 230);
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, 200, 230);
    Frame();
    ASSERT_EQ(probe_->samples.size(), 4u);
    // Window rows 200 and 230 become 239 - 200 = 39 and 239 - 230 = 9. The release frame keeps the
    // last position and only drops the button.
    struct Expected {
        bool held;
        glm::vec2 position;
    } expected[] = {{true, {40, 39}}, {true, {120, 39}}, {true, {200, 9}}, {false, {200, 9}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(probe_->samples[i].held, expected[i].held) << "frame " << i;
        EXPECT_FLOAT_EQ(probe_->samples[i].position.x, expected[i].position.x) << "frame " << i;
        EXPECT_FLOAT_EQ(probe_->samples[i].position.y, expected[i].position.y) << "frame " << i;
    }
    // The drag stays in rows 39 and below, clear of the button, which starts at row 155.
    EXPECT_EQ(clicks_, 0);
}

}  // namespace

// The primary pointer over frames: press, hold, drag and release with their
// positions, one-frame flags, same-frame taps, and claiming by the UI.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/FrameOrder.h"
#include "engine/input/InputFixture.h"

namespace engine_input_test {
namespace {

using engine::Input;

// The probe records one sample per Step, so the sample index is the frame number: 0 idle, 1 press,
// 2 drag, 3 hold, 4 release, 5 idle. A Step added or removed here shifts every later row of the
// expected table.
TEST_F(InputTest, PointerPressHoldDragAndReleaseAcrossFrames) {
    PointerProbe* probe = AddProbe();
    Step();  // the probe starts; nothing pressed yet
    device().PressPointer({100, 200});
    Step();
    device().MovePointer({150, 250});
    Step();
    // No event is queued for this frame, so the button must stay held and the position must stay
    // where the drag left it.
    Step();
    device().ReleasePointer({160, 260});
    Step();
    Step();

    // An ASSERT, because the loop below indexes six samples and must not run past a shorter
    // vector.
    ASSERT_EQ(probe->samples.size(), 6u);
    struct Expect {
        bool down, held, up;
        glm::vec2 at;
    };
    const Expect expected[] = {
        {false, false, false, {0, 0}},    {true, true, false, {100, 200}},  {false, true, false, {150, 250}},
        {false, true, false, {150, 250}}, {false, false, true, {160, 260}}, {false, false, false, {160, 260}},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(probe->samples[i].down, expected[i].down);
        EXPECT_EQ(probe->samples[i].held, expected[i].held);
        EXPECT_EQ(probe->samples[i].up, expected[i].up);
        EXPECT_EQ(probe->samples[i].position, glm::vec3(expected[i].at, 0));
    }
}

// Device calls queue events, while the Input getters read the state of the last poll. Until the
// next Step the press changes neither the button nor the position.
TEST_F(InputTest, InjectedEventsWaitForTheNextInputPhase) {
    Step();
    device().PressPointer({10, 20});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0.f));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// A press and its release never land in the same frame, so two queued taps need four frames to
// play out. The first press shows in sample 1 and its release in sample 2, at the release position
// (6, 6). Five Steps leave one frame to spare.
TEST_F(InputTest, TapWithinOneFrameIsPressThenReleaseOnTheNextFrame) {
    PointerProbe* probe = AddProbe();
    Step();
    device().PressPointer({5, 5});
    device().ReleasePointer({6, 6});
    device().PressPointer({7, 7});  // a second tap queued behind the first
    device().ReleasePointer({8, 8});
    Step(5);
    ASSERT_EQ(probe->samples.size(), 6u);
    int downs = 0, ups = 0;
    for (const auto& s : probe->samples) {
        EXPECT_FALSE(s.down && s.up) << "a frame must not both press and release";
        // The flags add up as 0 or 1, so the totals count frames in which a press or release was
        // seen.
        downs += s.down;
        ups += s.up;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_TRUE(probe->samples[1].down);
    EXPECT_TRUE(probe->samples[2].up);
    EXPECT_EQ(probe->samples[2].position, glm::vec3(6, 6, 0));
    EXPECT_FALSE(probe->samples.back().held);
}

TEST_F(InputTest, SecondaryButtonsAreSeparateFromThePrimary) {
    device().PressPointer({1, 1}, 1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Reading a button that does not exist gives false, and the error is expected in the log
    // without another Step.
    EXPECT_FALSE(Input::GetMouseButton(7));
    device().PressPointer({1, 1}, 7);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no such mouse button: 7"));
}

// The UI event system claims the pointer in the Input phase, after the poll;
// game code in Update must then see no press at all, while the UI still can.
TEST_F(InputTest, ClaimedPointerIsHiddenFromGameCodeForThatFrameOnly) {
    PointerProbe* probe = AddProbe();
    // The system lambda captures both flags by reference, so the test can switch claiming on and
    // off between Steps and read back what the system saw.
    bool claimThisFrame = false;
    bool uiSawDown = false;
    device();  // the device polls first, the "UI" runs after it
    engine_->AddSystem(engine::FramePhase::Input, [&] {
        if (!claimThisFrame) return;
        // Read from the device and not through Input, because a claim only affects what the Input
        // getters report.
        uiSawDown = device().ButtonDown(0);
        Input::ClaimPointer();
    });
    Step();
    device().PressPointer({300, 400});
    claimThisFrame = true;
    Step();
    EXPECT_TRUE(uiSawDown);
    // The claim outlasts the Step that made it, so the getters below still hide the button when
    // called between frames.
    EXPECT_TRUE(Input::IsPointerClaimed());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 400, 0)) << "position is not hidden";

    claimThisFrame = false;
    // Nobody withdraws the claim; it lapses with the new frame. The pointer is still down, so
    // sample 2 reads held, but the hidden press is not delivered late as a down.
    Step();
    EXPECT_FALSE(Input::IsPointerClaimed());
    ASSERT_EQ(probe->samples.size(), 3u);
    EXPECT_FALSE(probe->samples[1].down);
    EXPECT_FALSE(probe->samples[1].held);
    EXPECT_FALSE(probe->samples[2].down) << "the press happened in the claimed frame";
    EXPECT_TRUE(probe->samples[2].held);
}

TEST_F(InputTest, ClaimedReleaseFrameHidesTheRelease) {
    device().PressPointer({1, 1});
    Step();
    device().ReleasePointer({1, 1});
    Step();
    ASSERT_TRUE(Input::GetMouseButtonUp(0));
    // Claimed outside any frame this time: the getter that returned true just above turns false at
    // once, while the device keeps its own up flag.
    Input::ClaimPointer();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(device().ButtonUp(0));
}

// One call covers the button, the key and the finger. It takes effect at the next Step, where
// button and key give ordinary up flags, but the finger reads Canceled, not Ended.
TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    device().PressPointer({1, 1});
    device().PressKey(engine::KeyCode::RightArrow);
    device().BeginTouch(4, {2, 2});
    Step();
    device().ReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(engine::KeyCode::RightArrow));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    // A canceled finger is listed for one frame, like an ended one, and then disappears.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndRefusesNonsense) {
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::screenHeight(), 1920);
    // The size applies at once, with no Step needed, unlike pointer and key events.
    device().SetScreenSize(1920, 1080);
    EXPECT_EQ(Input::screenWidth(), 1920);
    EXPECT_EQ(Input::screenHeight(), 1080);
    // A single zero side is enough to have the size refused, and the earlier width of 1920 stays.
    device().SetScreenSize(0, 500);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "screen size must be positive"));
    EXPECT_EQ(Input::screenWidth(), 1920);
}

// Uses plain TEST, so no fixture creates an engine. The ASSERT makes sure that none is current,
// since the getters would otherwise read a live device instead of their defaults. The default
// width is the same 1080 that a fresh engine reports.
TEST(InputWithoutEngine, ReadsAsNothingPressed) {
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(engine::KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::screenWidth(), 1080);
}

}  // namespace
}  // namespace engine_input_test

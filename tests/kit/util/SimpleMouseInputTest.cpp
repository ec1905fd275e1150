// Pointer polling into press, move and release calls, against injected input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDevice.h"
#include "kit/util/SimpleMouseInput.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::SimpleMouseInput;

// Turns pointer activity into a list of text entries, so a test can compare both the order and the
// positions of the handler calls. Input injected into the device takes effect in the next frame,
// and the poll that follows the step reports it. A press must be seen by a poll before moves or a
// release are reported, and ReleaseMouse ends that state early.
class SimpleMouseInputTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        mouse.Init([this](const glm::vec3& p) { calls.push_back("down " + Text(p)); },
                   [this](const glm::vec3& p) { calls.push_back("move " + Text(p)); },
                   [this](const glm::vec3& p) { calls.push_back("up " + Text(p)); });
    }
    // Cuts the coordinates to whole numbers and leaves out z, so the tests inject whole positions.
    static std::string Text(const glm::vec3& p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    engine::InputDevice& device() { return engine_->Service<engine::InputDevice>(); }
    // A frame, then the owner's poll (as its Update would do).
    void Frame() {
        // The step has to come first: it brings the injected input into the current frame, where
        // the poll can see it.
        Step();
        mouse.Poll();
    }

    SimpleMouseInput mouse;
    std::vector<std::string> calls;
};

TEST_F(SimpleMouseInputTest, PressMoveReleaseWithPositions) {
    Frame();
    device().PressPointer({100, 50});
    Frame();
    device().MovePointer({140, 60});
    Frame();
    Frame();
    device().ReleasePointer({150, 70});
    Frame();
    Frame();
    // Six frames give four entries. The idle first and last frames add nothing, while the frame in
    // which the pointer is held still repeats the move at 140,60.
    EXPECT_EQ(calls, (std::vector<std::string>{"down 100,50", "move 140,60", "move 140,60", "up 150,70"}));
    EXPECT_FALSE(mouse.IsPressed);
    EXPECT_EQ(mouse.LastMousePosition, glm::vec3(150, 70, 0));
}

TEST_F(SimpleMouseInputTest, HeldWithoutASeenPressDoesNothing) {
    device().PressPointer({10, 10});
    // The press is reported for this frame alone, so later polls find a pointer that is held but
    // was never seen going down.
    Step();  // the press frame goes by unpolled
    device().MovePointer({20, 20});
    Frame();
    Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(mouse.LastMousePosition, glm::vec3(0.f)) << "unchanged";
}

TEST_F(SimpleMouseInputTest, ReleaseMouseSilencesTheRestOfThePress) {
    device().PressPointer({1, 1});
    Frame();
    // The pointer stays down on the device; only the poller forgets the press, so both the held
    // frame and the release pass silently until a new press.
    mouse.ReleaseMouse();
    Frame();
    device().ReleasePointer({2, 2});
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"down 1,1"});
    device().PressPointer({3, 3});
    Frame();
    EXPECT_EQ(calls.back(), "down 3,3");
}

TEST_F(SimpleMouseInputTest, FingerDragWorksLikeTheMouse) {
    device().BeginTouch(0, {500, 900});
    Frame();
    device().MoveTouch(0, {620, 905});
    Frame();
    device().EndTouch(0, {640, 910});
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down 500,900", "move 620,905", "up 640,910"}));
}

TEST_F(SimpleMouseInputTest, MissingHandlersAreSkipped) {
    SimpleMouseInput onlyUp;
    int ups = 0;
    // The press must still set IsPressed without a handler for it, or the later release would not
    // be reported.
    onlyUp.Init(nullptr, nullptr, [&](const glm::vec3&) { ++ups; });
    device().PressPointer({1, 1});
    Step();
    onlyUp.Poll();
    EXPECT_TRUE(onlyUp.IsPressed);
    device().ReleasePointer({1, 1});
    Step();
    onlyUp.Poll();
    EXPECT_EQ(ups, 1);
}

}  // namespace

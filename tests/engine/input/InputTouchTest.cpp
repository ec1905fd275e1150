// Fingers: phases frame by frame, the first finger as the primary pointer,
// further fingers, and multi-touch switched off.
#include <gtest/gtest.h>

#include "engine/input/InputFixture.h"

namespace engine_input_test {
namespace {

using engine::Input;
using engine::TouchPhase;

// GetTouch takes an index into the current touches, not a finger id: finger 3 is alone, so it sits
// at index 0. The probe follows along with one sample per Step: 1 begins, 2 moves, 3 rests, 4 ends
// and 5 is empty.
TEST_F(InputTest, FirstFingerIsThePrimaryPointer) {
    PointerProbe* probe = AddProbe();
    Step();
    device().BeginTouch(3, {200, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    device().MoveTouch(3, {260, 310});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is taken against the previous frame: (260, 310) minus (200, 300) gives (60, 10).
    // It falls back to zero in the next frame without movement.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(60, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // The end carries its own position, and the pointer's release must be reported there and not
    // at the last move.
    device().EndTouch(3, {270, 320});
    Step();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended finger is shown for its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    ASSERT_EQ(probe->samples.size(), 6u);
    EXPECT_TRUE(probe->samples[1].down);
    EXPECT_EQ(probe->samples[1].position, glm::vec3(200, 300, 0));
    EXPECT_TRUE(probe->samples[2].held);
    EXPECT_EQ(probe->samples[2].position, glm::vec3(260, 310, 0));
    EXPECT_TRUE(probe->samples[4].up);
    EXPECT_EQ(probe->samples[4].position, glm::vec3(270, 320, 0));
    EXPECT_FALSE(probe->samples[5].held);
}

TEST_F(InputTest, SecondFingerDoesNotMoveOrPressThePointer) {
    device().BeginTouch(0, {100, 100});
    Step();
    device().BeginTouch(1, {900, 900});
    // Begin and move of finger 1 arrive in one frame. The phase keeps the more important news,
    // Began, while the position is already the latest one. The pointer stays with finger 0 at
    // (100, 100).
    device().MoveTouch(1, {950, 950});
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 100, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began) << "moved in its first frame still reads Began";
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(950, 950));

    // Lifting the primary releases the pointer even while another finger stays.
    device().EndTouch(0, {100, 100});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    device().EndTouch(1, {950, 950});
    // The first of the two Steps shows the finger as ended, the second drops it. Finger 1 never
    // takes over as primary after finger 0 lifts, so no new press may appear.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

// As with a tapped key, the end waits one frame behind the begin, so both phases and both pointer
// edges can be observed.
TEST_F(InputTest, FingerDownAndUpBetweenFramesStillBegins) {
    device().BeginTouch(2, {10, 10});
    device().EndTouch(2, {12, 12});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    // Set before any finger lands, so finger 1 is turned away when it begins.
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    device().BeginTouch(0, {1, 1});
    device().BeginTouch(1, {2, 2});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Later events of the refused finger must be ignored too. Finger 0 therefore stays the only
    // touch and reads Stationary, untouched by the move to (5, 5).
    device().MoveTouch(1, {5, 5});
    device().EndTouch(1, {5, 5});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, CanceledPrimaryReleasesWhereItLastWas) {
    device().BeginTouch(0, {40, 50});
    Step();
    // Cancelling passes no position, so the pointer goes up at the last one known, (40, 50).
    device().CancelTouch(0);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(40, 50, 0));
}

TEST_F(InputTest, TouchOutOfRangeIsLoggedAndEmpty) {
    Step();
    // An index out of range returns an empty touch. Its id is -1 because 0 is a valid finger id.
    const engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Input.GetTouch] touch index 0 is out of range"));
    device().BeginTouch(0, {1, 1});
    // Beginning a finger that is already down adds no second touch; it only leaves a warning.
    device().BeginTouch(0, {1, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "finger 0 is already down"));
}

}  // namespace
}  // namespace engine_input_test

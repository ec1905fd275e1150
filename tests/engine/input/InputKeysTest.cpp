// Keys that went down or up this frame, and the Horizontal axis they drive,
// raw and smoothed.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/input/InputFixture.h"

namespace engine_input_test {
namespace {

using engine::Input;
using engine::KeyCode;

// Keys share one engine, so each pass ends with the key released and its up flag gone before the
// next key begins. A key takes four frames: pressed, still held, released, idle.
TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::UpArrow, KeyCode::A,
                        KeyCode::F1, KeyCode::F12, KeyCode::Alpha0, KeyCode::Alpha9}) {
        SCOPED_TRACE(static_cast<int>(key));
        device().PressKey(key);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        Step();
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        device().ReleaseKey(key);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(key));
        EXPECT_FALSE(Input::GetKey(key));
        Step();
        EXPECT_FALSE(Input::GetKeyUp(key));
    }
    // Checked after the last key's round, so a flag left behind by an earlier key would show up
    // here.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

// Both events are queued before a single Step. The release is held over to the next frame, so game
// code gets the down first and the up one frame later; handling both in one frame could hide the
// press.
TEST_F(InputTest, KeyTappedBetweenTwoFramesIsStillSeenDown) {
    device().PressKey(KeyCode::Escape);
    device().ReleaseKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, InvalidKeyCodesAreRefused) {
    device().PressKey(KeyCode::None);
    // Each refused press logs its own line, so None and 9999 together give a count of two. Reading
    // a code outside the range gives false.
    device().PressKey(static_cast<KeyCode>(9999));
    Step();
    EXPECT_EQ(CountLogged("[InputDevice.PressKey] no such key"), 2u);
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

// The raw axis depends on which directions are held, not on how many keys hold them: D with the
// right arrow gives 1, not 2, and one key from each side cancels to 0.
TEST_F(InputTest, HorizontalRawAxisFromArrowsAndAD) {
    struct Case {
        const char* name;
        std::initializer_list<KeyCode> held;
        float raw;
    };
    const Case cases[] = {
        {"none", {}, 0.f},
        {"right", {KeyCode::RightArrow}, 1.f},
        {"D", {KeyCode::D}, 1.f},
        {"left", {KeyCode::LeftArrow}, -1.f},
        {"A", {KeyCode::A}, -1.f},
        {"both arrows", {KeyCode::LeftArrow, KeyCode::RightArrow}, 0.f},
        {"A and right", {KeyCode::A, KeyCode::RightArrow}, 0.f},
        {"D and right", {KeyCode::D, KeyCode::RightArrow}, 1.f},
        {"W only", {KeyCode::W}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (KeyCode k : c.held) device().PressKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw);
        // The release only shows after the next Step. Without that Step, keys from one case would
        // leak into the next and change its sum.
        device().ReleaseAll();
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    }
}

TEST_F(InputTest, HorizontalAxisEasesInFallsBackAndSnapsOnReversal) {
    // One frame moves the axis by 0.05, so ten frames reach 0.5 and four frames of falling back go
    // from 1 to 0.8.
    const float step = 3.f / 60.f;  // 3 units per second at 60 frames per second
    device().PressKey(KeyCode::RightArrow);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), step, 1e-5f);
    Step(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * step, 1e-4f);
    // Thirty frames at 0.05 would add up to 1.5, so an exact 1 shows that the value is clamped.
    Step(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "never past full";

    device().ReleaseKey(KeyCode::RightArrow);
    Step(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f - 4 * step, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);

    // Reversing while still leaning right starts again from rest.
    device().PressKey(KeyCode::A);
    // The axis stood at 0.8. Easing from there would give 0.75, but reversal drops it to 0 first,
    // so one frame later it reads -0.05.
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -step, 1e-5f);
    device().ReleaseKey(KeyCode::A);
    // One frame is enough to return from -0.05. The other frames show that the value stays at 0
    // and does not swing past it.
    Step(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "comes to rest exactly";
}

TEST_F(InputTest, VerticalAxisUsesUpDownAndWS) {
    device().PressKey(KeyCode::W);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
}

// GetAxis and GetAxisRaw both ask for the same unknown name, and the two reads share one log line.
TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    Step();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.f);
    EXPECT_EQ(CountLogged("no input axis named \"Jump\""), 1u);
}

}  // namespace
}  // namespace engine_input_test

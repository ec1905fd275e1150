// A game controller's rumble as the engine's vibration output, against SDL's
// virtual controllers: what reaches the motors, what a stop sends, and what
// happens when the controller goes away.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/haptics/RumbleTable.h"
#include "platform/SdlHaptics.h"

using engine::HapticPattern;
using engine::HapticsSystem;
using engine::Rumble;

namespace {

using Motors = std::pair<Uint16, Uint16>;

// One virtual controller; every rumble the driver is asked for lands in `sent`.
class VirtualController {
  public:
    explicit VirtualController(bool canRumble, const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        desc.userdata = this;
        if (canRumble) desc.Rumble = &VirtualController::OnRumble;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) instance_ = SDL_JoystickGetDeviceInstanceID(index_);
    }
    ~VirtualController() { Detach(); }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool attached() const { return instance_ >= 0; }
    void Detach() {
        if (instance_ < 0) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        instance_ = -1;
    }

    std::vector<Motors> sent;

  private:
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualController*>(self)->sent.emplace_back(low, high);
        return 0;
    }
    int index_ = -1;
    SDL_JoystickID instance_ = -1;
};

Motors MotorsOf(const Rumble& r) {
    return {r.low, r.high};
}

}  // namespace

class SdlHapticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is connected";
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        if (engine_) platform::RemoveControllerRumble(*engine_);
        engine_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        engine::Log::SetConsoleOutput(true);
    }
    HapticsSystem& haptics() { return engine_->Service<HapticsSystem>(); }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SdlHapticsTest, WithoutARumblingControllerTheRecorderStays) {
    platform::InstallControllerRumble(*engine_);
    EXPECT_NE(haptics().recording(), nullptr) << "no controller";
    VirtualController silent(false);
    ASSERT_TRUE(silent.attached()) << SDL_GetError();
    platform::InstallControllerRumble(*engine_);
    EXPECT_NE(haptics().recording(), nullptr) << "a controller without motors";
}

TEST_F(SdlHapticsTest, PatternsAndContinuousVibrationReachTheMotors) {
    VirtualController pad(true);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    platform::InstallControllerRumble(*engine_);
    ASSERT_EQ(haptics().recording(), nullptr);
    engine::HapticsBackend& out = haptics().backend();

    out.PlayPattern(HapticPattern::HeavyImpact);
    out.PlayPattern(HapticPattern::None);  // feels like nothing, stops nothing
    out.PlayPattern(HapticPattern::SoftImpact);
    out.StopContinuous();  // no continuous vibration runs: the pulse plays out
    out.PlayContinuous(0.4f, 0.6f, 1.5f);
    out.StopContinuous();
    out.PlayContinuous(0.4f, 0.4f, 0.5f);
    out.StopAll();
    const std::vector<Motors> expected = {
        MotorsOf(engine::RumbleForPattern(HapticPattern::HeavyImpact)),
        MotorsOf(engine::RumbleForPattern(HapticPattern::SoftImpact)),
        MotorsOf(engine::RumbleForContinuous(0.4f, 0.6f, 1.5f)),
        {0, 0},
        MotorsOf(engine::RumbleForContinuous(0.4f, 0.4f, 0.5f)),
        {0, 0},
    };
    EXPECT_EQ(pad.sent, expected);
}

TEST_F(SdlHapticsTest, AContinuousVibrationOfNoStrengthStillReplacesTheRunningOne) {
    VirtualController pad(true);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    platform::InstallControllerRumble(*engine_);
    haptics().backend().PlayContinuous(1.f, 0.f, 2.f);
    haptics().backend().PlayContinuous(0.f, 0.f, 2.f);
    ASSERT_EQ(pad.sent.size(), 2u);
    EXPECT_EQ(pad.sent.back(), Motors(0, 0));
}

TEST_F(SdlHapticsTest, RemovingTheRumbleStopsItAndPutsTheRecorderBack) {
    VirtualController pad(true);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    platform::InstallControllerRumble(*engine_);
    haptics().backend().PlayContinuous(0.4f, 0.6f, 30.f);
    platform::RemoveControllerRumble(*engine_);
    EXPECT_NE(haptics().recording(), nullptr);
    ASSERT_FALSE(pad.sent.empty());
    EXPECT_EQ(pad.sent.back(), Motors(0, 0)) << "a long vibration must not outlive the window";
}

TEST_F(SdlHapticsTest, AnUnpluggedControllerGivesWayToTheNextOne) {
    auto first = std::make_unique<VirtualController>(true, "First Pad");
    ASSERT_TRUE(first->attached()) << SDL_GetError();
    platform::InstallControllerRumble(*engine_);
    first->Detach();
    SDL_GameControllerUpdate();
    haptics().backend().PlayPattern(HapticPattern::HeavyImpact);  // nobody to rumble: dropped
    EXPECT_TRUE(first->sent.empty());

    VirtualController second(true, "Second Pad");
    ASSERT_TRUE(second.attached()) << SDL_GetError();
    haptics().backend().PlayPattern(HapticPattern::MediumImpact);
    EXPECT_EQ(second.sent,
              std::vector<Motors>{MotorsOf(engine::RumbleForPattern(HapticPattern::MediumImpact))});
    EXPECT_EQ(dynamic_cast<platform::SdlHaptics&>(haptics().backend()).controllerName(), "Second Pad");
}

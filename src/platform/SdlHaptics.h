// Vibration on the desktop: a connected game controller's rumble, through
// SDL. Each pattern and continuous vibration becomes one rumble of matching
// strength and length (the table is engine/haptics/RumbleTable.h). When the
// controller is unplugged, the next request looks for another one; with none,
// requests are dropped until one comes back.
#pragma once

#include <memory>
#include <string>

#include "engine/haptics/HapticsBackend.h"

typedef struct _SDL_GameController SDL_GameController;

namespace engine {
class Engine;
struct Rumble;
}  // namespace engine

namespace platform {

class SdlHaptics final : public engine::HapticsBackend {
  public:
    // The first connected controller that can rumble, or null when there is none
    // (or the controller subsystem cannot start).
    static std::unique_ptr<SdlHaptics> OpenFirstController();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void PlayPattern(engine::HapticPattern pattern) override;
    void PlayContinuous(float intensity, float sharpness, float seconds) override;
    void StopContinuous() override;
    void StopAll() override;

    const std::string& controllerName() const { return name_; }

  private:
    SdlHaptics() = default;
    // Keeps an attached controller open; false when none can rumble.
    bool EnsureController();
    void Send(const engine::Rumble& rumble);
    void Silence();

    bool subsystemStarted_ = false;
    SDL_GameController* controller_ = nullptr;
    std::string name_;
    bool continuousRumbling_ = false;  // the rumble now running is the continuous one
};

// Puts a controller's rumble in as the engine's vibration output when one is
// connected; otherwise the engine keeps its recorder.
void InstallControllerRumble(engine::Engine& engine);
// Puts the recorder back if the rumble is installed (before SDL shuts down).
void RemoveControllerRumble(engine::Engine& engine);

}  // namespace platform

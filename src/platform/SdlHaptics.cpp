/*
 * Drives one game controller's rumble motors for the engine's vibration requests. Requests that
 * reach the motors first make sure an attached controller is open, replacing one that has gone
 * away, and then send a single timed rumble. A flag remembers whether the latest rumble was the
 * continuous one, so that stopping it does not cut off a pattern.
 */
#include "platform/SdlHaptics.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RumbleTable.h"

namespace platform {

namespace {

// Hands back an open controller that the caller must close. Those without rumble are closed again
// on the way, and name changes only on success.
SDL_GameController* OpenRumbleController(std::string& name) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            const char* n = SDL_GameControllerName(c);
            name = n ? n : "controller";
            return c;
        }
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::OpenFirstController() {
    std::unique_ptr<SdlHaptics> haptics(new SdlHaptics());
    // Our own reference on the subsystem, so the window closing it cannot pull
    // the controller away underneath us.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Info(std::string("[SdlHaptics] no game controller support: ") + SDL_GetError());
        return nullptr;
    }
    haptics->subsystemStarted_ = true;
    // Returning null destroys the half-built object, whose destructor gives back the subsystem
    // reference taken above.
    if (!haptics->EnsureController()) return nullptr;
    return haptics;
}

SdlHaptics::~SdlHaptics() {
    if (controller_) {
        // An unplugged controller is only closed, since it can no longer take a rumble.
        if (SDL_GameControllerGetAttached(controller_)) Silence();
        SDL_GameControllerClose(controller_);
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlHaptics::EnsureController() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        engine::Log::Info("[SdlHaptics] controller '" + name_ + "' went away");
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        // The vibration ended with the old controller, so StopContinuous must not act on its
        // replacement.
        continuousRumbling_ = false;
    }
    controller_ = OpenRumbleController(name_);
    if (controller_) engine::Log::Info("[SdlHaptics] vibration through the rumble of '" + name_ + "'");
    return controller_ != nullptr;
}

// Needs an open controller, which callers get from EnsureController or check themselves. SDL
// replaces a running rumble with the new one.
void SdlHaptics::Send(const engine::Rumble& rumble) {
    if (SDL_GameControllerRumble(controller_, rumble.low, rumble.high, rumble.ms) != 0)
        engine::Log::Warning(std::string("[SdlHaptics] rumble refused: ") + SDL_GetError());
}

void SdlHaptics::Silence() {
    // An empty rumble has zero strength, and sending it cancels the one running.
    Send({});
    continuousRumbling_ = false;
}

void SdlHaptics::PlayPattern(engine::HapticPattern pattern) {
    const engine::Rumble rumble = engine::RumbleForPattern(pattern);
    if (rumble.ms == 0 || !EnsureController()) return;  // None feels like nothing and stops nothing
    Send(rumble);
    // The pattern has replaced any continuous vibration, so StopContinuous should now leave the
    // motors alone.
    continuousRumbling_ = false;
}

void SdlHaptics::PlayContinuous(float intensity, float sharpness, float seconds) {
    if (!EnsureController()) return;
    const engine::Rumble rumble = engine::RumbleForContinuous(intensity, sharpness, seconds);
    if (rumble.ms == 0) {  // a continuous vibration replaces what runs, even one of no strength
        Silence();
        return;
    }
    Send(rumble);
    continuousRumbling_ = true;
}

// The flag is not cleared when the vibration's time runs out, so a late stop merely sends one more
// zero rumble.
void SdlHaptics::StopContinuous() {
    if (continuousRumbling_ && EnsureController()) Silence();
}

void SdlHaptics::StopAll() {
    if (EnsureController()) Silence();
}

// The backend is replaced only when a controller was opened; ownership then passes to the haptics
// system.
void InstallControllerRumble(engine::Engine& engine) {
    if (std::unique_ptr<SdlHaptics> rumble = SdlHaptics::OpenFirstController())
        engine.Service<engine::HapticsSystem>().SetBackend(std::move(rumble));
}

void RemoveControllerRumble(engine::Engine& engine) {
    engine::HapticsSystem* haptics = engine.FindService<engine::HapticsSystem>();
    // The cast leaves a backend of another kind in place.
    if (haptics && dynamic_cast<SdlHaptics*>(&haptics->backend())) haptics->SetBackend(nullptr);
}

}  // namespace platform

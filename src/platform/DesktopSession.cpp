/*
 * Ties one window to the engine for as long as the session lives. Open builds the window,
 * renderer, interface, sound and input in the order they depend on each other, and the destructor
 * unhooks them. In between, a frame goes through PumpEvents, Step and Draw, then either Present
 * for the window or EndOffscreen for a picture begun with BeginOffscreen.
 */
#include "platform/DesktopSession.h"

#include <SDL.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputDevice.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiFrame.h"
#include "platform/OpenAlBackend.h"
#include "platform/SdlHaptics.h"
#include "platform/SdlInput.h"
#include "platform/UiRenderer.h"

namespace platform {

namespace {
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}
}  // namespace

DesktopSession::DesktopSession(engine::Engine& engine) : engine_(engine) {}

// backendInstalled_ is still false if Open stopped early, and then the engine's graphics backend
// is left as it was.
DesktopSession::~DesktopSession() {
    // The renderer goes with the session; a later frame must not reach it.
    if (backendInstalled_) engine::Graphics::SetBackend(nullptr);
    RemoveControllerRumble(engine_);
    // GL objects go while the window's context still exists.
    input_.reset();
    ui_.reset();
}

// The renderer needs the window's GL context, and the interface draws with the renderer's
// textures. A false return comes before anything is registered with the engine.
bool DesktopSession::Open(const SdlWindow::Options& options, bool withSound) {
    if (!window_.Open(options)) return false;
    if (!renderer_.Init(window_.isEs())) return false;
    ui_ = std::make_unique<UiRenderer>();
    ui_->Init(window_.glslVersion(),
              {engine::Settings::GetString("ui_font"), engine::Settings::GetString("ui_cjk_font")},
              &renderer_.textures());
    engine::Graphics::SetBackend(&renderer_);
    backendInstalled_ = true;
    if (withSound) engine_.Service<engine::AudioSystem>().SetBackend(std::make_unique<OpenAlBackend>());
    InstallControllerRumble(engine_);
    input_ = std::make_unique<SdlInput>(engine_.Service<engine::InputDevice>());
    // The engine's cameras project with the screen size; give it the real one
    // before the first frame, not after the first event.
    const glm::ivec2 size = window_.drawableSize();
    engine_.Service<engine::InputDevice>().SetScreenSize(size.x, size.y);
    return true;
}

// Empties the whole queue even after a quit event, and only then reports it by returning false.
bool DesktopSession::PumpEvents() {
    engine::InputDevice& device = engine_.Service<engine::InputDevice>();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key releases made while another window has the focus do not arrive here, so held
                // keys would otherwise stay down.
                device.ReleaseAll();
                engine_.SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine_.SetPaused(false);
            }
        }
        // Repeats are left out, or holding the key would flip the mode over and over. The toggle
        // press is not passed on as game input.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && IsFullscreenToggle(e.key)) {
            window_.ToggleFullscreen();
            continue;
        }
        if (input_) input_->Handle(e, window_.windowSize(), window_.drawableSize());
    }
    const glm::ivec2 size = window_.drawableSize();
    // Sent on every pump, so a resize or fullscreen switch reaches the engine before its next
    // step.
    device.SetScreenSize(size.x, size.y);
    return open;
}

void DesktopSession::Step(double seconds) {
    engine_.Step(seconds);
}

void DesktopSession::Draw(float deltaSeconds) {
    const glm::ivec2 size = window_.drawableSize();
    renderer_.SetWindowSize(size.x, size.y);
    if (const engine::Camera* camera = engine::Camera::main()) {
        renderer_.Render(*camera, nullptr);
    } else {
        // Without a camera the target is still cleared, so the interface is not drawn over old
        // pixels.
        renderer_.Clear(size.x, size.y);
    }
    if (ui_) ui_->Draw(engine::UiFrame::Collect(), size.x, size.y, deltaSeconds);
}

bool DesktopSession::BeginOffscreen() {
    const glm::ivec2 size = window_.drawableSize();
    return renderer_.BeginOffscreen(size.x, size.y);
}

void DesktopSession::Present() {
    window_.Swap();
    pacer_.FrameSubmitted();
}

void DesktopSession::Finish() {
    // Blocks until GL has completed the commands issued so far.
    glFinish();
}

std::vector<uint8_t> DesktopSession::EndOffscreen() {
    return renderer_.EndOffscreen();
}

}  // namespace platform

// One open desktop front end around an engine: the window and its GL
// context, the scene and UI renderers, sound out, and the SDL event pump that
// feeds the engine's input. RunDesktop drives it frame by frame; tests and
// the front-end benchmark drive the same pieces directly (push SDL events,
// pump, step, draw offscreen) so what they measure is what the player gets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/FramePacer.h"
#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

namespace engine {
class Engine;
}

namespace platform {

class SdlInput;
class UiRenderer;

class DesktopSession {
  public:
    explicit DesktopSession(engine::Engine& engine);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Window, renderers and sound; false (logged) when no GL context can be
    // made. `withSound` false keeps the engine's current audio back end.
    bool Open(const SdlWindow::Options& options, bool withSound = true);

    // Hands every pending SDL event to the engine's input (window points to
    // drawable pixels) and tells the engine the drawable size. False once the
    // window has been asked to close.
    bool PumpEvents();
    // One engine frame of `seconds`.
    void Step(double seconds);
    // The scene through the main camera, then the UI, into whatever target is
    // bound: the window, or the offscreen buffer between the two calls below.
    void Draw(float deltaSeconds);

    // Frames drawn into an offscreen buffer of the drawable size.
    bool BeginOffscreen();
    // RGBA8, bottom row first, of what was drawn since BeginOffscreen.
    std::vector<uint8_t> EndOffscreen();

    // Shows the frame, keeping the driver at most one frame behind.
    void Present();
    // Waits until the GPU has drawn everything asked of it, so a benchmark
    // times whole frames rather than queued commands.
    void Finish();
    SdlWindow& window() { return window_; }
    GlRenderer& renderer() { return renderer_; }
    glm::ivec2 drawableSize() const { return window_.drawableSize(); }

  private:
    engine::Engine& engine_;
    SdlWindow window_;
    GlRenderer renderer_;
    FramePacer pacer_;
    std::unique_ptr<UiRenderer> ui_;  // behind a pointer: ImGui stays out of this header
    std::unique_ptr<SdlInput> input_;
    bool backendInstalled_ = false;
};

}  // namespace platform

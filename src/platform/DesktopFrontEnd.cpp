#include "platform/DesktopFrontEnd.h"

#include <SDL.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputDevice.h"
#include "engine/render/Graphics.h"
#include "platform/GlRenderer.h"
#include "platform/OpenAlBackend.h"
#include "platform/PngFile.h"
#include "platform/SdlInput.h"
#include "platform/SdlWindow.h"
#include "platform/UiRenderer.h"

namespace platform {

namespace {

constexpr double kFixedFrameSeconds = 1.0 / 60.0;

double SecondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}

// Keeps the renderer installed for exactly as long as the loop runs.
struct BackendScope {
    explicit BackendScope(engine::RenderBackend* backend) { engine::Graphics::SetBackend(backend); }
    ~BackendScope() { engine::Graphics::SetBackend(nullptr); }
};

}  // namespace

void InstallDesktopFrontEnd() {
    InstallPngEncoder();
    engine::SetFrontEndRunner(RunDesktop);
}

int RunDesktop(engine::Engine& engine, const engine::FrontEndRequest& request) {
    const bool capture = !request.screenshot.empty();
    SdlWindow window;
    SdlWindow::Options options;
    options.title = request.windowTitle;
    options.hidden = capture;
    if (!window.Open(options)) return -1;

    GlRenderer renderer;
    if (!renderer.Init(window.isEs())) return -1;
    UiRenderer ui;
    ui.Init(window.glslVersion(), engine::Settings::GetString("ui_font"));
    BackendScope backendScope(&renderer);
    engine.Service<engine::AudioSystem>().SetBackend(std::make_unique<OpenAlBackend>());

    engine::InputDevice& device = engine.Service<engine::InputDevice>();
    SdlInput input(device);
    // A capture steps the fixed headless frame so the same seed gives the
    // same picture; a played window follows the wall clock.
    const double start = SecondsNow();
    if (!capture) engine.SetRealClock([start] { return SecondsNow() - start; });

    int ran = 0;
    bool running = true;
    double last = SecondsNow();
    while (running && (request.frames < 0 || ran < request.frames) && !engine.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    device.ReleaseAll();
                    engine.SetPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    engine.SetPaused(false);
                }
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat && IsFullscreenToggle(e.key)) {
                window.ToggleFullscreen();
                continue;
            }
            input.Handle(e, window.windowSize(), window.drawableSize());
        }
        const glm::ivec2 size = window.drawableSize();
        device.SetScreenSize(size.x, size.y);

        const double now = SecondsNow();
        engine.Step(capture ? kFixedFrameSeconds : now - last);
        last = now;
        ++ran;

        const bool lastCaptureFrame = capture && (request.frames < 0 || ran >= request.frames);
        if (capture && !lastCaptureFrame) continue;  // nobody sees the frames before the picture
        if (lastCaptureFrame && !renderer.BeginOffscreen(size.x, size.y)) break;
        renderer.SetWindowSize(size.x, size.y);
        if (const engine::Camera* camera = engine::Camera::main()) {
            renderer.Render(*camera, nullptr);
        } else {
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        ui.Draw(size.x, size.y, static_cast<float>(capture ? kFixedFrameSeconds : now - last));
        if (lastCaptureFrame) {
            const std::vector<uint8_t> pixels = renderer.EndOffscreen();
            if (WritePng(request.screenshot, pixels, size.x, size.y))
                engine::Log::Info("[DesktopFrontEnd] screenshot " + request.screenshot);
            break;
        }
        window.Swap();
    }
    // The engine outlives the window; later frames (none here) would be headless.
    engine.SetRealClock({});
    return ran;
}

}  // namespace platform

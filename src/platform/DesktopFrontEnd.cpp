#include "platform/DesktopFrontEnd.h"

#include <SDL.h>

#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/FrameCapture.h"
#include "platform/web/CurlWebClient.h"
#include "platform/DesktopSession.h"
#include "platform/FrameRateCap.h"
#include "platform/PngFile.h"
#include "platform/VideoChoice.h"

namespace platform {

namespace {

constexpr double kFixedFrameSeconds = 1.0 / 60.0;

double SecondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool IsOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
}

}  // namespace

void InstallDesktopFrontEnd() {
    InstallPngEncoder();
    InstallCurlWebClient();
    engine::SetFrontEndRunner(RunDesktop);
}

int RunDesktop(engine::Engine& engine, const engine::FrontEndRequest& request) {
    const bool capture = !request.screenshot.empty();
    const VideoChoice video = ChooseVideo(VideoEnvironment::Current(), capture);
    if (video == VideoChoice::Headless) {
        engine::Log::Warning(NoDisplayMessage());
        return -1;
    }
    DesktopSession session(engine);
    SdlWindow::Options options;
    options.title = request.windowTitle;
    options.hidden = capture;
    options.offscreen = video == VideoChoice::Offscreen;
    if (request.windowWidth > 0 && request.windowHeight > 0) {
        options.width = request.windowWidth;
        options.height = request.windowHeight;
    }
    if (!session.Open(options)) {
        engine::Log::Warning("[DesktopFrontEnd] no window could be opened; running headless");
        return -1;
    }
    // Only a played window is paced; offscreen frames nobody watches run as
    // fast as they are drawn.
    const bool paced = !capture && !options.offscreen && !IsOffscreenDriver();
    FrameRateCap cap(session.window().vsync());

    // A capture steps the fixed headless frame so the same seed gives the
    // same picture; a played window follows the wall clock.
    const double start = SecondsNow();
    if (!capture) engine.SetRealClock([start] { return SecondsNow() - start; });

    // Screenshots taken while the game runs draw the current frame again
    // offscreen, the scene and the interface, as the window shows it.
    engine::SetFrameGrabber([&session]() -> std::optional<engine::FramePixels> {
        if (!session.BeginOffscreen()) return std::nullopt;
        session.Draw(0.f);
        engine::FramePixels frame;
        frame.rgba = session.EndOffscreen();
        frame.width = session.drawableSize().x;
        frame.height = session.drawableSize().y;
        return frame;
    });

    int ran = 0;
    double last = SecondsNow();
    while ((request.frames < 0 || ran < request.frames) && !engine.quitRequested()) {
        if (!session.PumpEvents()) break;
        const double now = SecondsNow();
        const double delta = capture ? kFixedFrameSeconds : now - last;
        last = now;
        session.Step(delta);
        ++ran;

        const bool lastCaptureFrame = capture && (request.frames < 0 || ran >= request.frames);
        if (capture && !lastCaptureFrame) continue;  // nobody sees the frames before the picture
        if (lastCaptureFrame && !session.BeginOffscreen()) break;
        session.Draw(static_cast<float>(delta));
        if (lastCaptureFrame) {
            const glm::ivec2 size = session.drawableSize();
            if (WritePng(request.screenshot, session.EndOffscreen(), size.x, size.y))
                engine::Log::Info("[DesktopFrontEnd] screenshot " + request.screenshot);
            break;
        }
        session.Present();
        if (paced) {
            const double wait = cap.SecondsToWait(SecondsNow());
            if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // The engine outlives the window; later frames (none here) would be headless.
    engine::SetFrameGrabber({});
    engine.SetRealClock({});
    return ran;
}

}  // namespace platform

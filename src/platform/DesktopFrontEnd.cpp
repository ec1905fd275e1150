#include "platform/DesktopFrontEnd.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/DesktopSession.h"
#include "platform/PngFile.h"

namespace platform {

namespace {

constexpr double kFixedFrameSeconds = 1.0 / 60.0;

double SecondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void InstallDesktopFrontEnd() {
    InstallPngEncoder();
    engine::SetFrontEndRunner(RunDesktop);
}

int RunDesktop(engine::Engine& engine, const engine::FrontEndRequest& request) {
    const bool capture = !request.screenshot.empty();
    DesktopSession session(engine);
    SdlWindow::Options options;
    options.title = request.windowTitle;
    options.hidden = capture;
    if (!session.Open(options)) return -1;

    // A capture steps the fixed headless frame so the same seed gives the
    // same picture; a played window follows the wall clock.
    const double start = SecondsNow();
    if (!capture) engine.SetRealClock([start] { return SecondsNow() - start; });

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
    }
    // The engine outlives the window; later frames (none here) would be headless.
    engine.SetRealClock({});
    return ran;
}

}  // namespace platform

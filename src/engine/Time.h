// The engine's clocks, read by game code: scaled and unscaled frame delta, scaled
// engine time, real time since start, the engine time scale and the frame count.
// The clocks belong to the current engine; with none running they read as at
// start and the setters do nothing.
#pragma once

namespace engine {

// The clocks of one engine, advanced by Engine::Step.
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 1.f / 60.f;
    double scaledTime = 0, unscaledTime = 0, realtime = 0;
    int frameCount = 0, targetFrameRate = -1;
    bool inFixedStep = false;
};

class Time {
  public:
    // Scaled seconds of this frame (FixedDeltaTime inside a fixed step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since the engine started.
    static double ScaledTime();
    static double UnscaledTime();
    // Wall-clock seconds since start; in headless runs the sum of the fixed steps,
    // so seeded runs replay exactly.
    static double RealtimeSinceStartup();

    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0

    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static bool InFixedStep();

    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Longest frame the scaled clock accepts; longer stalls are clipped.
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;
};

}  // namespace engine

// Time and frame counters of the run. Game time is scaled by TimeScale();
// unscaled time is wall-clock in a window and exactly 1/60 s per frame headless.
#pragma once

namespace ec {

struct TimeState {
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    long long frameCount = 0;
    long long physicsSteps = 0;
    bool inPhysicsStep = false;
    double fixedTime = 0.0;
};

class Time {
public:
    // A headless frame, and the pace a window aims at.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The physics step: exact in double for the clocks, as a float for the hooks.
    static constexpr double kFixedStep = 0.02;
    static constexpr float kFixedDeltaTime = static_cast<float>(kFixedStep);
    // Times summed in double from these steps land within this of the exact
    // value, so a comparison of accumulated time allows it (0.02 has no exact
    // binary form).
    static constexpr double kTimeEpsilon = 1e-9;
    static constexpr int kMaxPhysicsStepsPerFrame = 5;

    // Seconds of the current frame (or of the physics step, inside one).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double UnscaledTime();
    static long long FrameCount();
    static long long PhysicsStepCount();
    static float TimeScale();
    static void SetTimeScale(float s);

    static TimeState& State();

    // Whether `elapsed` seconds (summed in double) have reached `length`.
    // Lengths are floats from code and assets (1/3 s is a hair over 20 frames
    // as a float), so within a millionth of a second, and within the float's
    // rounding of a long length, counts as reached: a length of N/60 s ends on
    // frame N.
    static constexpr bool Reached(double elapsed, double length) { return elapsed + 1e-6 + length * 1e-7 >= length; }
};

}  // namespace ec

#pragma once
// The frame clock. Game time follows the time scale (0 freezes it); unscaled
// time always runs. Read it through the static Time facade, which reads the
// current engine's clock.
namespace engine {

struct Clock {
    float deltaTime = 0.0f;          // scaled duration of this frame
    float unscaledDeltaTime = 0.0f;  // real duration of this frame
    double time = 0.0;               // game time since start, scaled
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;    // physics step
    double fixedTime = 0.0;
    long frameCount = 0;
    int targetFrameRate = -1;        // -1: the platform's default
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine

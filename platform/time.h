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
    float timeScale = 1.0f;          // the scale the game set
    unsigned holds = 0;              // reasons the game clock is frozen (Time::Hold)
    float EffectiveScale() const { return holds ? 0.0f : timeScale; }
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
    // The scale that applies: 0 while any hold is on.
    static float timeScale();
    static void SetTimeScale(float scale);
    // Holds freeze the game clock for independent reasons (a pause menu, the
    // game hidden by another screen): it runs again, at the scale set, only
    // when every hold is released. `reason` is one bit, chosen by the caller.
    static void Hold(unsigned reason);
    static void Release(unsigned reason);
    static bool IsHeld(unsigned reason);
    static float fixedDeltaTime();
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine

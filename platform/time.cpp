/*
 * Each accessor fetches the current engine's Clock anew, so nothing is cached here and a change
 * shows on the next read.
 */
#include "platform/time.h"

#include "platform/engine.h"

namespace engine {

namespace {
Clock& C() { return Engine::Get().clock(); }
}  // namespace

// Code run inside a physics step gets the step's length instead of the frame's.
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::timeScale() { return C().EffectiveScale(); }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float s) { C().timeScale = s < 0.0f ? 0.0f : s; }
void Time::Hold(unsigned reason) { C().holds |= reason; }
void Time::Release(unsigned reason) { C().holds &= ~reason; }
bool Time::IsHeld(unsigned reason) { return (C().holds & reason) != 0; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
long Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }

}  // namespace engine

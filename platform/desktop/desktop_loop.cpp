/*
 * Drives the game on the desktop one frame at a time until something ends the run. Each frame
 * polls SDL events, chooses a time step, feeds scripted input, steps the engine and renders, then
 * saves pictures if asked, waits for the pacer and presents. runTime_ adds up the steps given to
 * the engine, not wall time, and times the script, screenshot, recording and time limit. Failures
 * gather in problems_ and decide the exit code.
 */
#include "platform/desktop/desktop_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/engine.h"
#include "platform/services/services.h"
#include "platform/ui.h"

namespace engine::desktop {

DesktopLoop::DesktopLoop(Engine& engine, DesktopWindow& window, SceneRenderer& renderer, LoopOptions options)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      options_(std::move(options)),
      pacer_(SDL_GetPerformanceFrequency()) {
    // Reads the member because the options parameter has been moved from by now.
    if (options_.script) player_.emplace(*options_.script);
}

int DesktopLoop::Run() {
    while (Frame()) {
    }
    if (player_) problems_.insert(problems_.begin(), player_->problems().begin(), player_->problems().end());
    return problems_.empty() ? 0 : 1;
}

void DesktopLoop::PollEvents() {
    // Before the first picture the viewport is not known yet: take the one the
    // window's size gives.
    if (!frames_) Canvas::SetScreenSize(glm::vec2(window_.outputSize()));  // the first frame's anchors
    Viewport vp = frames_ ? renderer_.viewport() : Viewport::Letterbox(glm::vec2(window_.outputSize()));
    glm::vec2 perUnit = window_.outputPerWindowUnit();
    // SDL composes text (accents, other scripts) only while the game takes text.
    const bool typing = engine_.input().typingText;
    // Switches SDL only when its state differs from what the game wants, not on each frame.
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) typing ? SDL_StartTextInput() : SDL_StopTextInput();
    for (SDL_Event ev; SDL_PollEvent(&ev);) {
        // Sees each event first and consumes none; the handlers after it each stop the event from
        // going further.
        ReportVisibility(ev);
        if (WindowKey(ev)) continue;
        if (gamepads_ && gamepads_->Handle(ev, engine_)) continue;
        translator_.Handle(ev, engine_, vp, perUnit, glm::vec2(window_.outputSize()));
    }
}

void DesktopLoop::ReportVisibility(const SDL_Event& ev) {
    if (!options_.reportVisibility || ev.type != SDL_WINDOWEVENT) return;
    auto* social = dynamic_cast<DesktopSocial*>(Services::Get().social.get());
    if (!social) return;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        // Losing focus counts as hidden even if the window is still visible.
        case SDL_WINDOWEVENT_FOCUS_LOST: social->SetGameShown(false); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: social->SetGameShown(true); break;
        default: break;
    }
}

bool DesktopLoop::WindowKey(const SDL_Event& ev) {
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
    const SDL_Keycode k = ev.key.keysym.sym;
    const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
    if (k != SDLK_F11 && !(alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) return false;
    // Key repeats are swallowed without toggling, or holding the key would flip fullscreen back
    // and forth.
    if (ev.type == SDL_KEYDOWN && !ev.key.repeat) window_.SetFullscreen(!window_.fullscreen());
    return true;
}

double DesktopLoop::NextStep() {
    uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier tick to measure from and takes the fixed step. Later,
    // kMaxStep caps the step after a stall, so game time falls behind instead of jumping.
    double real = lastTick_ ? double(now - lastTick_) / double(SDL_GetPerformanceFrequency()) : kFixedStep;
    lastTick_ = now;
    return options_.fixedStep ? kFixedStep : std::min(real, kMaxStep);
}

bool DesktopLoop::Frame() {
    PollEvents();
    double dt = NextStep();
    double until = runTime_ + dt;
    // Input due by the end of this step must arrive before the engine runs it.
    if (player_) player_->Feed(engine_, until);
    engine_.Step(static_cast<float>(dt));
    runTime_ = until;
    ++frames_;
    renderer_.Render(engine_);
    constexpr double kSlack = 1e-6;
    if (!options_.screenshotPath.empty() && !screenshotTaken_ && runTime_ + kSlack >= options_.screenshotAt)
        TakeScreenshot();
    if (!options_.recordDir.empty()) RecordFrames();
    // Decided before pacing, so the last frame is presented without a wait.
    const bool over = Over();
    if (options_.pace && !over) Pace();
    if (options_.presentWindow) window_.Present();
    return !over;
}

// The picture waits for its deadline before it is presented, so that pictures
// reach the screen at steady intervals however long each took to make.
void DesktopLoop::Pace() {
    // Nanoseconds per counter tick: at 10 MHz it is 100, so a wait of 50000 ticks sleeps 5 ms.
    const double perTick = 1e9 / double(SDL_GetPerformanceFrequency());
    pacer_.Wait(
        engine_.clock().targetFrameRate, [] { return SDL_GetPerformanceCounter(); },
        [perTick](uint64_t ticks) {
            if (ticks == 0) return std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<int64_t>(double(ticks) * perTick)));
        });
}

void DesktopLoop::TakeScreenshot() {
    // Set before saving, so a failed save is not retried and still ends the run through Over.
    screenshotTaken_ = true;
    std::string error;
    if (!window_.SavePng(options_.screenshotPath, error)) problems_.push_back(error);
}

// Each recorded picture k (from 1) shows the game at k / fps seconds: the
// last one stepped by then, repeated when the rate is above 60.
void DesktopLoop::RecordFrames() {
    constexpr double kSlack = 1e-6;
    const double every = 1.0 / std::max(1, options_.recordFps);
    // At 120 pictures per second and a run time of 1/60 s, pictures 1 (0.0083 s) and 2 (0.0167 s)
    // are written now and 3 (0.025 s) waits. The slack absorbs rounding in the summed steps.
    while (!recordFailed_ && double(recorded_ + 1) * every <= runTime_ + kSlack) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06ld.png", recorded_ + 1);
        std::string error;
        if (!window_.SavePngNew(options_.recordDir + name, 1, error)) {
            // One failure stops recording for good, but the game plays on.
            recordFailed_ = true;
            problems_.push_back("recording stopped: " + error);
            return;
        }
        ++recorded_;
    }
}

bool DesktopLoop::Over() const {
    constexpr double kSlack = 1e-6;
    // A negative limit means none. The check follows the frame, so maxFrames of 0 still runs one.
    return engine_.quitRequested() || screenshotTaken_ || (options_.maxFrames >= 0 && frames_ >= options_.maxFrames) ||
           (options_.maxSeconds >= 0 && runTime_ + kSlack >= options_.maxSeconds);
}

}  // namespace engine::desktop

#pragma once
// The window's frame loop: SDL events to engine input, the scripted input
// due, one engine step, the picture, the screenshot when its time comes, and
// a wait that presents the picture at the engine's target frame rate (60
// when unset).
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/gamepads.h"
#include "platform/desktop/input_script.h"
#include "platform/desktop/input_translator.h"
#include "platform/desktop/scene_renderer.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

struct LoopOptions {
    std::optional<InputScript> script;
    std::string screenshotPath;  // empty: none
    double screenshotAt = 0.0;   // seconds of the run
    bool fixedStep = false;      // 1/60 s a frame instead of the real frame time
    bool pace = true;            // wait to present at the frame rate
    long maxFrames = -1;         // -1: no limit
    double maxSeconds = -1.0;
    // Recording: every picture of the run as DIR/frame_000001.png... at
    // `recordFps` pictures per second of game time (needs fixedStep, so that
    // writing files never changes the game's timing).
    std::string recordDir;  // empty: none
    int recordFps = 60;
    // Tell the social service when the window is minimised or loses focus
    // (off for scripted runs, which must replay the same way).
    bool reportVisibility = true;
    // Present through SDL's window (off when the renderer has a presenter of
    // its own: the browser's canvas).
    bool presentWindow = true;
};

class DesktopLoop {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    // Longest real frame time passed to the engine, so that a stall (a
    // dragged window, a debugger) does not jump the game ahead.
    static constexpr double kMaxStep = 0.1;

    DesktopLoop(Engine& engine, DesktopWindow& window, SceneRenderer& renderer, LoopOptions options);

    // Frames until the scene quits, the window closes, the screenshot is
    // written or a limit is reached. Returns 0, or 1 when the screenshot
    // could not be written or script events could not be played.
    int Run();
    // One frame; false when the run is over.
    bool Frame();
    // Controllers whose events the loop feeds to the engine (none: ignored).
    void SetGamepads(Gamepads* pads) { gamepads_ = pads; }

    double runTime() const { return runTime_; }  // seconds stepped so far
    long frames() const { return frames_; }
    bool screenshotTaken() const { return screenshotTaken_; }
    long recordedFrames() const { return recorded_; }
    // Script events that could not be played and a failed screenshot.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void PollEvents();
    void ReportVisibility(const SDL_Event& ev);
    // F11 and Alt+Return: the window's own keys, not the game's.
    bool WindowKey(const SDL_Event& ev);
    double NextStep();
    void Pace();
    void TakeScreenshot();
    void RecordFrames();
    bool Over() const;

    Engine& engine_;
    DesktopWindow& window_;
    SceneRenderer& renderer_;
    LoopOptions options_;
    std::optional<ScriptPlayer> player_;
    InputTranslator translator_;
    Gamepads* gamepads_ = nullptr;
    FramePacer pacer_;
    uint64_t lastTick_ = 0;
    double runTime_ = 0.0;
    long frames_ = 0;
    bool screenshotTaken_ = false;
    long recorded_ = 0;
    bool recordFailed_ = false;
    std::vector<std::string> problems_;
};

}  // namespace engine::desktop

#include "assembly/game_identity.h"
#include "app/desktop_main.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <iostream>

#include "platform/screen_capture.h"

#include "app/desktop_devices.h"
#include "platform/desktop/desktop_loop.h"
#include "platform/desktop/window_placement.h"

using namespace engine::desktop;

namespace {
// Scripts and screenshots step a fixed 1/60 s a frame so that they replay
// the same way on any machine; a screenshot run does not wait for real time.
LoopOptions LoopOptionsFrom(const AppOptions& o) {
    LoopOptions lo;
    lo.screenshotPath = o.screenshot;
    lo.screenshotAt = std::max(0.0, o.screenshotAt);
    // A recording steps fixed frames too: writing pictures takes time that
    // must not reach the game.
    lo.fixedStep = !o.inputScript.empty() || !o.screenshot.empty() || !o.recordDir.empty();
    lo.recordDir = o.recordDir;
    lo.recordFps = o.recordFps;
    lo.pace = o.screenshot.empty();
    lo.reportVisibility = !lo.fixedStep;
    lo.maxFrames = o.frames;
    lo.maxSeconds = o.seconds;
    return lo;
}

// Scripted and screenshot runs always open the same window, so that they
// replay alike; a player's runs open where the last one closed.
bool RemembersPlacement(const AppOptions& o) {
    return o.inputScript.empty() && o.screenshot.empty() && o.recordDir.empty();
}

WindowOptions WindowOptionsFrom(const AppOptions& o) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.title = game::kWindowTitle;
    if (!RemembersPlacement(o)) return wo;
    if (std::optional<WindowPlacement> saved = LoadPlacement()) {
        ApplyPlacement(*saved, wo);
        if (o.sizeGiven) wo.width = o.width, wo.height = o.height;
    }
    return wo;
}

}  // namespace

int RunDesktop(Runtime& runtime, const AppOptions& options) {
    LoopOptions lo = LoopOptionsFrom(options);
    if (!options.inputScript.empty()) {
        InputScript script = LoadInputScript(options.inputScript);
        if (!script.ok()) {
            std::cerr << "quizstudio: " << options.inputScript << ": " << script.error << "\n";
            return 2;
        }
        lo.script = std::move(script);
    }
    if (!options.recordDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.recordDir, ec);
        if (ec) {
            std::cerr << "quizstudio: cannot make " << options.recordDir << ": " << ec.message() << "\n";
            return 2;
        }
    }
    int status = 1;
    // Video first: a saved position is checked against the connected screens.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    try {
        DesktopDevices devices;
        DesktopWindow window(WindowOptionsFrom(options));
        SceneRenderer renderer(window.renderer());
        // Screenshots and recordings show the full picture even in motion.
        renderer.SetHalfResolutionMotion(options.screenshot.empty() && options.recordDir.empty());
        engine::ScreenCapture::SetWriter([&window](const std::filesystem::path& path, int superSize, std::string& error) {
            return window.SavePngNew(path.string(), superSize, error);
        });
        DesktopLoop loop(runtime.engine(), window, renderer, std::move(lo));
        loop.SetGamepads(&devices.pads());
        status = loop.Run();
        for (const std::string& p : loop.problems()) std::cerr << "quizstudio: " << p << "\n";
        if (RemembersPlacement(options)) SavePlacement(window.placement());
    } catch (const std::exception& e) {
        std::cerr << "quizstudio: " << e.what() << "\n";
    }
    engine::ScreenCapture::SetWriter(nullptr);  // the window is gone
    runtime.engine().Quit();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

void ShowStartupProblem(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, game::kWindowTitle, text.c_str(), nullptr);
}

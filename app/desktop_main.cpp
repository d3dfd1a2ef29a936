#include "app/game_identity.h"
#include "app/desktop_main.h"

#include <filesystem>
#include <iostream>

#include "platform/screen_capture.h"

#include "platform/desktop/desktop_loop.h"
#include "platform/desktop/mixer_sound.h"
#include "platform/services/services.h"
#include "services/sound_manager.h"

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
    lo.maxFrames = o.frames;
    lo.maxSeconds = o.seconds;
    return lo;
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
    // Sound starts with the window; without a device the run goes on silent.
    engine::Services::Get().sound = std::make_unique<MixerSound>();
    SoundManager::ApplySettings();
    try {
        DesktopWindow window({options.width, options.height, game::kWindowTitle});
        SceneRenderer renderer(window.renderer());
        // Screenshots and recordings show the full picture even in motion.
        renderer.SetHalfResolutionMotion(options.screenshot.empty() && options.recordDir.empty());
        engine::ScreenCapture::SetWriter([&window](const std::filesystem::path& path, int superSize, std::string& error) {
            return window.SavePngNew(path.string(), superSize, error);
        });
        DesktopLoop loop(runtime.engine(), window, renderer, std::move(lo));
        status = loop.Run();
        for (const std::string& p : loop.problems()) std::cerr << "quizstudio: " << p << "\n";
    } catch (const std::exception& e) {
        std::cerr << "quizstudio: " << e.what() << "\n";
    }
    engine::ScreenCapture::SetWriter(nullptr);  // the window is gone
    runtime.engine().Quit();
    engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
    return status;
}

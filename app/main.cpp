// quizstudio: the game's entry point and designer commands.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/app_options.h"
#include "app/desktop_main.h"
#include "app/game_scene.h"
#include "app/prefs_command.h"
#include "app/runtime.h"

namespace {
void AddCommonOptions(CLI::App& app, AppOptions& o) {
    app.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/quizstudio)");
    app.add_option("--content", o.contentDir, "Folder of the designer content");
    app.add_option("--seed", o.seed, "Seed of the shared random generator (default: from the clock)");
}

int RunGame(const AppOptions& o) {
    Runtime runtime(o);
    runtime.engine().SetSceneDefinition(GameScene(runtime.contentDir()));
    runtime.engine().LoadScene();
    if (!o.headless) return RunDesktop(runtime, o);
    long frames = o.frames;
    if (frames < 0 && o.seconds >= 0) frames = static_cast<long>(o.seconds * 60.0 + 0.5);
    runtime.RunHeadless(frames);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quiz Studio: a TV-studio trivia game"};
    app.require_subcommand(0, 1);
    AppOptions o;
    AddCommonOptions(app, o);
    app.add_flag("--headless", o.headless, "Run without a window on a simulated clock");
    auto* secs = app.add_option("--seconds", o.seconds, "Seconds to run, then quit (headless: simulated)");
    app.add_option("--frames", o.frames, "Frames to run, then quit")->excludes(secs);
    app.add_option("--input-script", o.inputScript, "Window: replay the timed input events of FILE")
        ->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Window: write a PNG of the window to FILE, then quit");
    app.add_option("--at", o.screenshotAt, "Window: seconds of the run at which to take the screenshot (default 0)")
        ->needs(shot);
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);

    auto* prefs = app.add_subcommand("prefs", "Read and edit the saved preferences");
    std::string action;
    std::vector<std::string> prefArgs;
    bool forceString = false;
    prefs->add_option("action", action, "list | get KEY | set KEY VALUE | delete KEY | reset")->required();
    prefs->add_option("args", prefArgs);
    prefs->add_flag("--string", forceString, "set: store the value as a string even if it is a number");
    prefs->add_option("--data-dir", o.dataDir, "Folder of the saved game");

    CLI11_PARSE(app, argc, argv);
    if (prefs->parsed())
        return RunPrefsCommand(Runtime::DataDir(o), action, prefArgs, forceString, std::cout, std::cerr);
    return RunGame(o);
}

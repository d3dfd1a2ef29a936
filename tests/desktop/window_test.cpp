// Window conventions: F11 and Alt+Return toggle full screen without reaching
// the game, and the window's place is remembered in the data folder.
#include <sys/wait.h>

#include <cstdio>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop_fixture.h"
#include "platform/data_folder.h"
#include "platform/desktop/desktop_loop.h"
#include "platform/desktop/window_placement.h"
#include "platform/log_capture.h"
#include "platform/temp_dir.h"

using namespace engine;
using namespace engine::desktop;

namespace {

// Counts the keys that reach the scene.
class KeyProbe : public Behaviour<KeyProbe> {
public:
    // GetKeyDown is added as 0 or 1, so each field counts the frames in which the scene saw that
    // key go down. A key the loop keeps for itself adds nothing.
    int returns = 0, f11s = 0;
    void Update() override {
        returns += Input::GetKeyDown(KeyCode::Return);
        f11s += Input::GetKeyDown(KeyCode::F11);
    }
};

// The event only waits in SDL's queue; the next loop.Frame() takes it out. Several keys pushed
// before one Frame are therefore handled in that same frame, in the order pushed.
void PushKey(SDL_Keycode key, Uint16 mod, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&ev);
}

TEST(WindowKeys, F11AndAltReturnToggleFullScreenAndStayOutOfTheGame) {
    Engine e;
    KeyProbe* probe = nullptr;
    // The lambda runs when the scene is built, so probe is null until LoadScene has been called.
    e.SetSceneDefinition([&](Engine& en) { probe = &en.CreateObject("Probe").AddComponent<KeyProbe>(); });
    e.LoadScene();
    desktop_test::Offscreen screen;
    LoopOptions o;
    o.fixedStep = true;
    o.pace = false;
    DesktopLoop loop(e, screen.window(), screen.renderer(), o);
    ASSERT_FALSE(screen.window().fullscreen());
    // Taken while still windowed, to compare with the place reported in full screen.
    const WindowPlacement before = screen.window().placement();

    // Press and release go into one frame: if the release toggled as well, the window would be
    // back in its windowed state by the check below.
    PushKey(SDLK_F11, KMOD_NONE, true);
    PushKey(SDLK_F11, KMOD_NONE, false);
    loop.Frame();
    EXPECT_TRUE(screen.window().fullscreen());
    // Full screen, the remembered place is still the windowed one.
    EXPECT_EQ(screen.window().placement().size, before.size);
    EXPECT_TRUE(screen.window().placement().fullscreen);

    // The other shortcut undoes what F11 did, which shows that both work on one state rather than
    // each keeping its own.
    PushKey(SDLK_RETURN, KMOD_LALT, true);
    PushKey(SDLK_RETURN, KMOD_LALT, false);
    loop.Frame();
    EXPECT_FALSE(screen.window().fullscreen());

    // The second Return of the test but the first the probe may see. Had Alt+Return leaked into
    // the game, returns would be 2 here.
    PushKey(SDLK_RETURN, KMOD_NONE, true);  // a plain Return is the game's
    loop.Frame();
    EXPECT_EQ(probe->returns, 1);
    EXPECT_EQ(probe->f11s, 0);
}

TEST(WindowPlacementFile, RoundTripsAndRefusesDamagedFiles) {
    // fullscreen is true so that a flag lost on the way through the JSON text shows up as a
    // failure.
    WindowPlacement p{{120, 80}, {600, 900}, true};
    std::string problem;
    auto back = ParsePlacement(PlacementJson(p), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->position, p.position);
    EXPECT_EQ(back->size, p.size);
    EXPECT_TRUE(back->fullscreen);

    // Each text is wrong in one way, and the message is compared whole, so it has to name the
    // right member and the right reason.
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "not a JSON object"},
        {"{\"x\": 1, \"y\": 2, \"width\": 600", "not a JSON object"},  // cut short by a crash of an old writer
        {"[1, 2]", "not a JSON object"},
        {R"({"x": 1, "y": 2, "width": "600", "height": 900})", "'width' should be a whole number"},
        {R"({"x": 1.5, "y": 2, "width": 600, "height": 900})", "'x' should be a whole number"},
        {R"({"x": 1, "y": 99999999999, "width": 600, "height": 900})", "'y' is out of range"},
        // Found while writing the window.json fuzzer's check: 2^64 - 1 read as -1, a place that fits.
        {R"({"x": 18446744073709551615, "y": 2, "width": 600, "height": 900})", "'x' is out of range"},
        {R"({"x": 1, "y": 2, "width": 0, "height": 900})", "the size is out of range"},
        {R"({"x": 1, "y": 2, "width": 600, "height": 100000})", "the size is out of range"},
    };
    for (const Case& c : cases) {
        // Cleared each time, or a message left by the case before could pass for this one's.
        problem.clear();
        EXPECT_FALSE(ParsePlacement(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(WindowPlacementFile, DamagedFileIsReportedOnceAndThePlaceOffEveryScreenIsDropped) {
    TempDir dir;
    // From here window.json is read and written in the temporary folder, not in the user's own.
    DataFolder::SetPath(dir.path());
    WriteFile(dir / "window.json", "{ nonsense");
    // The capture has to exist before LoadPlacement, which writes the message it counts.
    LogCapture log;
    EXPECT_FALSE(LoadPlacement());
    EXPECT_EQ(log.Count("window.json: not a JSON object; the window opens at its default place"), 1);

    // Saving over the damaged file is enough to recover: the next load gives a place again.
    ASSERT_TRUE(SavePlacement({{10, 20}, {400, 700}, false}));
    auto saved = LoadPlacement();
    ASSERT_TRUE(saved);
    // Whether a place is on a screen can only be told while SDL's video part runs, since SDL lists
    // no displays without it. The quit at the end of the test pairs with this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowOptions o;
    ApplyPlacement(*saved, o);
    EXPECT_EQ(o.width, 400);
    EXPECT_EQ(o.height, 700);
    ASSERT_TRUE(o.position);
    EXPECT_EQ(*o.position, glm::ivec2(10, 20));
    // o still holds the position 10, 20 from the call before, so this one has to clear it; leaving
    // it untouched would fail the check.
    ApplyPlacement({{-50000, 40000}, {400, 700}, false}, o);  // a screen since unplugged
    EXPECT_FALSE(o.position);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- the game binary ------------------------------------------------------

int RunBinary(const std::string& args) {
    // The two variables let the game run without a display or a sound device. The command goes
    // through the shell, so a path in args may not contain spaces.
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + QS_BINARY + " " + args +
                      " >/dev/null 2>&1";
    // std::system gives a wait status, not the exit code: on Linux an exit code of 3 arrives as
    // 768. The macros unpack it, and an abnormal end becomes -1, which no check takes for success.
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// parse throws on damaged text, which fails the test that called it.
nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(ReadFile(file)); }

TEST(GameWindow, RemembersItsSizeBetweenRunsButScriptedRunsLeaveItAlone) {
    TempDir dir;
    // Every run gets the same folder, and that folder is all that one run hands to the next.
    const std::string data = "--data-dir " + dir.path().string();
    ASSERT_EQ(RunBinary(data + " --frames 3 --width 400 --height 720"), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "window.json"));
    EXPECT_EQ(ReadJson(dir / "window.json")["width"], 400);

    // No size is given, so a run that ignored the saved place would write its default height over
    // the 720.
    ASSERT_EQ(RunBinary(data + " --frames 3"), 0);  // opens at the saved size
    EXPECT_EQ(ReadJson(dir / "window.json")["height"], 720);

    WriteFile(dir / "script.txt", "0.1 tap 0 0\n");
    // The size asked for differs from the saved one, so a scripted run that saved its place would
    // leave 300 in the file.
    ASSERT_EQ(RunBinary(data + " --frames 3 --width 300 --height 500 --input-script " + (dir / "script.txt").string()),
              0);
    EXPECT_EQ(ReadJson(dir / "window.json")["width"], 400) << "a scripted run neither uses nor saves the place";

    WriteFile(dir / "window.json", "garbage");
    EXPECT_EQ(RunBinary(data + " --frames 3"), 0) << "a damaged file is no reason to fail";
    // 540 is the width of a window opened without a usable place; the run has replaced the garbage
    // with it.
    EXPECT_EQ(ReadJson(dir / "window.json")["width"], 540);
}

TEST(GameWindow, ClosingDuringAMatchKeepsWhatAReloadKeeps) {
    TempDir dir;
    const std::string data = "--data-dir " + dir.path().string();
    // Seed 3: the first question is answered at 9.5 s; the run ends (as a
    // closed window does) in the middle of the second one. The screenshot
    // ends it without waiting for real time.
    WriteFile(dir / "script.txt", "1 press PlayButton\n9.5 press AnswerButton4_1\n");
    ASSERT_EQ(RunBinary(data + " --seed 3 --width 180 --height 320 --screenshot " + (dir / "end.png").string() +
                        " --at 14 --input-script " +
                        (dir / "script.txt").string()),
              0);
    // A second process reads the value, so it counts only if the first one had written it to the
    // data folder before it ended.
    std::string cmd = std::string(QS_BINARY) + " prefs get questionIndex " + data + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[128] = {};
    // fgets returns null when nothing was printed, which becomes an empty string. It keeps the
    // line's end, hence the "1\n" below.
    std::string out = fgets(buf, sizeof buf, p) ? buf : "";
    pclose(p);
    EXPECT_EQ(out, "1\n") << "the question cursor moved on past the answered question";
}

}  // namespace

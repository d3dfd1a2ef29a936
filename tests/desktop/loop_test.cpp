// The window's frame loop: scripted input reaching the scene, screenshots,
// closing, limits and frame pacing; and the game binary's window options.
#include <sys/wait.h>

#include <cstdio>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/desktop/desktop_loop.h"
#include "platform/temp_dir.h"

using namespace engine;
using namespace engine::desktop;
using namespace desktop_test;

namespace {

// Records the pointer calls it gets.
class DragProbe : public Behaviour<DragProbe> {
public:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& d) override { log.push_back("down " + Point(d.position)); }
    void OnDrag(const PointerEventData& d) override { drags.push_back(d.position); }
    void OnPointerUp(const PointerEventData& d) override { log.push_back("up " + Point(d.position)); }
    static std::string Point(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    std::vector<std::string> log;
    std::vector<glm::vec2> drags;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemoScene(e);
        e.Find("Play Button")->GetComponent<Button>()->AddListener([this] { clicks.push_back(e.clock().frameCount); });
    }
    LoopOptions Scripted(const std::string& script, long frames) {
        LoopOptions o;
        o.script = ParseInputScript(script);
        EXPECT_TRUE(o.script->ok()) << o.script->error;
        o.fixedStep = true;
        o.pace = false;
        o.maxFrames = frames;
        return o;
    }
    int Run(LoopOptions o) {
        DesktopLoop loop(e, screen.window(), screen.renderer(), std::move(o));
        int status = loop.Run();
        problems = loop.problems();
        runTime = loop.runTime();
        return status;
    }
    Engine e;
    Offscreen screen;
    std::vector<long> clicks;
    std::vector<std::string> problems;
    double runTime = 0;
};

TEST_F(LoopTest, ScriptedPressClicksTheNamedButtonAtItsTime) {
    EXPECT_EQ(Run(Scripted("0.5 press Play Button\n", 40)), 0);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], 31);  // pressed in frame 30 (0.5 s), released in the next
    EXPECT_TRUE(problems.empty());
}

TEST_F(LoopTest, ScriptedTapClicksWhatLiesUnderItAndMissesElsewhere) {
    std::string script = "0.1 tap " + std::to_string(kButtonAt.x + 200) + " " + std::to_string(kButtonAt.y) +
                         "\n0.3 tap 0 0\n";  // inside the button, then over the 3D view
    EXPECT_EQ(Run(Scripted(script, 30)), 0);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(LoopTest, ScriptedDragReachesThePointerHandlerWithEveryMove) {
    GameObject& pad = AddUi(e, *e.Find("Canvas"), "Pad", {0, -200}, {800, 300});
    pad.AddComponent<Image>();
    auto& probe = pad.AddComponent<DragProbe>();
    EXPECT_EQ(Run(Scripted("0.2 drag -300 -200 300 -200 0.25\n", 40)), 0);
    ASSERT_EQ(probe.log.size(), 2u);
    EXPECT_EQ(probe.log[0], "down -300,-200");
    EXPECT_EQ(probe.log[1], "up 300,-200");
    ASSERT_GE(probe.drags.size(), 10u);  // about one move per frame
    EXPECT_EQ(probe.drags.back(), glm::vec2(300, -200));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(LoopTest, PressOfAMissingObjectMakesTheRunFail) {
    EXPECT_EQ(Run(Scripted("0.1 press Nowhere\n", 10)), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("line 1"), std::string::npos);
}

TEST_F(LoopTest, ScreenshotAtATimeMatchesAFreshRenderOfThatMoment) {
    TempDir dir;
    // The badge moves, so the picture depends on the moment taken.
    LoopOptions o = Scripted("", -1);
    o.screenshotPath = (dir / "shot.png").string();
    o.screenshotAt = 0.5;
    GameObject& badge = *e.Find("Badge");
    struct Mover : Behaviour<Mover> {
        void Update() override { transform().localPosition.x += 4.0f; }
    };
    badge.AddComponent<Mover>();
    EXPECT_EQ(Run(std::move(o)), 0);
    EXPECT_NEAR(runTime, 0.5, 1e-6);  // the run ends with the screenshot
    Picture shot = Picture::From(IMG_Load((dir / "shot.png").c_str()));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    Picture fresh = screen.Render(e);
    ASSERT_EQ(fresh.pixels.size(), shot.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != fresh.pixels[i];
    EXPECT_EQ(differing, 0u);
    // ... and a later moment differs.
    e.Step(1.0f / 60.0f);
    Picture later = screen.Render(e);
    differing = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != later.pixels[i];
    EXPECT_GT(differing, 0u);
}

TEST_F(LoopTest, UnwritableScreenshotIsReported) {
    LoopOptions o = Scripted("", -1);
    o.screenshotPath = "/nonexistent/folder/shot.png";
    EXPECT_EQ(Run(std::move(o)), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("/nonexistent/folder/shot.png"), std::string::npos);
}

TEST_F(LoopTest, RunEndsWhenTheWindowClosesTheSceneQuitsOrTheTimeIsUp) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Run(Scripted("", 100));
    EXPECT_TRUE(e.quitRequested());
    EXPECT_NEAR(runTime, 1.0 / 60.0, 1e-9);

    Engine other;
    LoadDemoScene(other);
    LoopOptions o = Scripted("", -1);
    o.maxSeconds = 0.25;
    DesktopLoop loop(other, screen.window(), screen.renderer(), std::move(o));
    loop.Run();
    EXPECT_EQ(loop.frames(), 15);
}

// --- frame pacing, on a simulated clock -------------------------------------

// Deadlines at 60 frames a second on a clock of 1000 ticks a second: counted
// from the schedule's start (16, 33, 50...), so they do not drift, and a late
// frame starts the schedule again instead of rushing the next ones.
TEST(FramePacer, DeadlinesFollowTheScheduleAndStartAgainAfterALateFrame) {
    FramePacer pacer(1000);
    struct Step {
        uint64_t ready;
        int fps;
        uint64_t presented;
    } steps[] = {
        {0, 60, 0},      // the first picture goes at once
        {5, 60, 16},     // 1000 / 60 ticks later
        {20, 60, 33},    // on time, whatever the frame took
        {33, 60, 50},    // ready on the deadline it was given: the next one
        {60, 60, 66},    // 66.67 truncated, from the start, not from 50
        {130, 60, 130},  // late (83 passed): presented at once...
        {131, 60, 146},  // ...and a whole period later, not at the missed 133
        {140, 30, 140},  // a new rate starts a new schedule
        {141, 30, 173},
        {150, 0, 150},   // no target: 60 frames a second, a new schedule
        {151, 0, 166},
    };
    for (const Step& s : steps) EXPECT_EQ(pacer.Deadline(s.ready, s.fps), s.presented) << s.ready;
    // A whole second of frames on time ends exactly a second later.
    FramePacer steady(1000);
    uint64_t at = steady.Deadline(0, 60);
    for (int i = 0; i < 60; ++i) at = steady.Deadline(at + 1, 60);
    EXPECT_EQ(at, 1000u);
}

// The margin kept before a deadline: a quarter more than the latest sleep
// woke late, easing down by a thirty-second a sleep, between 0.25 and 4 ms.
TEST(FramePacer, MarginFollowsHowLateSleepsWake) {
    FramePacer pacer(1000000);  // microseconds
    EXPECT_EQ(pacer.margin(), 1000u);
    struct Step {
        uint64_t asked, took, margin;
    } steps[] = {
        {10000, 12000, 2500},  // 2 ms late
        {10000, 10000, 2422},  // on time: eases down
        {10000, 19000, 4000},  // 9 ms late: no more than 4 ms
        {10000, 9000, 3875},   // woke early
    };
    for (const Step& s : steps) {
        pacer.Slept(s.asked, s.took);
        EXPECT_EQ(pacer.margin(), s.margin) << s.took;
    }
    for (int i = 0; i < 200; ++i) pacer.Slept(10000, 10000);
    EXPECT_EQ(pacer.margin(), 250u);
    EXPECT_EQ(pacer.SleepTicks(0, 10000), 9750u);
    EXPECT_EQ(pacer.SleepTicks(9800, 10000), 0u);
}

// A clock of microseconds on which each reading costs one tick and a sleep
// wakes `late` ticks after it should.
struct SimulatedClock {
    uint64_t now = 0, late = 0;
    int sleeps = 0, spins = 0;
    FramePacer::Clock clock() {
        return [this] { return now++; };
    }
    FramePacer::Sleep sleep() {
        return [this](uint64_t ticks) {
            ticks ? ++sleeps : ++spins;
            now += ticks ? ticks + late : 1;
        };
    }
};

// Frames of varying length presented on a clock whose sleeps wake up to
// 3 ms late: every picture reaches the screen within a few ticks of its
// deadline, mostly asleep, once the first late wake-up has set the margin.
TEST(FramePacer, WaitPresentsOnTheDeadlineThoughSleepsWakeLate) {
    FramePacer pacer(1000000);
    SimulatedClock sim;
    const uint64_t lateness[] = {3000, 200, 1500, 0, 2900};
    const uint64_t work[] = {2000, 9000, 15000, 500};
    pacer.Wait(60, sim.clock(), sim.sleep());
    sim.late = 3000;
    pacer.Wait(60, sim.clock(), sim.sleep());  // wakes late, and learns the 3 ms
    uint64_t last = pacer.Wait(60, sim.clock(), sim.sleep());
    for (int i = 0; i < 40; ++i) {
        sim.late = lateness[i % 5];
        sim.now += work[i % 4];
        const int spinsBefore = sim.spins;
        const uint64_t presented = pacer.Wait(60, sim.clock(), sim.sleep());
        EXPECT_NEAR(double(presented - last), 1e6 / 60.0, 3.0) << i;
        EXPECT_LT(sim.spins - spinsBefore, 4000) << i;  // at most the margin spent awake
        last = presented;
    }
    // One sleep a wait, but in the frames of 15 ms (less than the margin
    // left): a second sleep would wake as late as the first.
    EXPECT_EQ(sim.sleeps, 2 + 30);
}

// A hitch of three periods: that picture goes at once, the next one a whole
// period after it, and the ones after keep the period: no burst of frames.
TEST(FramePacer, NoBurstOfFramesAfterAHitch) {
    FramePacer pacer(1000000);
    SimulatedClock sim;
    std::vector<uint64_t> presents{pacer.Wait(60, sim.clock(), sim.sleep())};
    const uint64_t work[] = {1000, 1000, 50000, 1000, 1000, 1000};
    for (uint64_t w : work) {
        sim.now += w;
        presents.push_back(pacer.Wait(60, sim.clock(), sim.sleep()));
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < presents.size(); ++i) intervals.push_back(double(presents[i] - presents[i - 1]));
    for (size_t i = 0; i < intervals.size(); ++i) {
        if (i == 2) EXPECT_GE(intervals[i], 50000.0);  // the long frame
        else EXPECT_NEAR(intervals[i], 16667.0, 3.0) << i;
    }
}

// --- the game binary ------------------------------------------------------

int RunBinary(const std::string& args, std::string& output) {
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + QS_BINARY + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameWindow, ScreenshotOptionWritesAPngOfTheWindowSize) {
    TempDir dir;
    std::string out;
    std::string args = "--data-dir " + dir.path().string() + " --width 360 --height 640 --screenshot " +
                       (dir / "shot.png").string() + " --at 0.25";
    ASSERT_EQ(RunBinary(args, out), 0) << out;
    Picture shot = Picture::From(IMG_Load((dir / "shot.png").c_str()));
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);
}

TEST(GameWindow, ScriptProblemsEndTheRunWithAnErrorNamingTheLine) {
    TempDir dir;
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"0 tap 0 0\n1 wiggle\n", 2, "line 2: unknown event 'wiggle'"},
        {"# nothing to press\n0.1 press Nowhere\n", 1, "line 2: no active object named 'Nowhere'"},
        {"0.1 tap 0 0\n", 0, ""},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "script.txt", c.script);
        std::string out;
        std::string args = "--data-dir " + dir.path().string() + " --frames 20 --input-script " +
                           (dir / "script.txt").string();
        EXPECT_EQ(RunBinary(args, out), c.status) << c.script << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.script << out;
    }
}

}  // namespace

// The input script format and how its events are fed to the engine frame by
// frame.
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/desktop/input_script.h"
#include "platform/temp_dir.h"

using namespace engine;
using namespace engine::desktop;
using K = ScriptEvent::Kind;

namespace {

TEST(InputScriptFormat, ParsesEveryKindOfEvent) {
    struct Case {
        const char* line;
        K kind;
        double time;
        // The name runs to the end of the line: inner spaces are kept and outer blanks trimmed, so
        // "  2\tpress   Answer Button 3  " gives "Answer Button 3".
        std::string object;
        // A tap has one point, expected in both fields; only a drag has two different ones.
        glm::vec2 from, to;
        double duration;
        KeyCode key;
    } cases[] = {
        {"1.5 press Play", K::Press, 1.5, "Play", {}, {}, 0, KeyCode::None},
        {"  2\tpress   Answer Button 3  ", K::Press, 2, "Answer Button 3", {}, {}, 0, KeyCode::None},
        {"0 press Level#2", K::Press, 0, "Level#2", {}, {}, 0, KeyCode::None},  // '#' inside a name stays
        {"3 tap -120.5 300", K::Tap, 3, "", {-120.5f, 300}, {-120.5f, 300}, 0, KeyCode::None},
        {"4 down Return", K::KeyDown, 4, "", {}, {}, 0, KeyCode::Return},
        {"4.25 up Alpha7  # let go", K::KeyUp, 4.25, "", {}, {}, 0, KeyCode::Alpha7},
        {"5 drag 0 0 300 -40 0.5", K::Drag, 5, "", {0, 0}, {300, -40}, 0.5, KeyCode::None},
    };
    for (const Case& c : cases) {
        InputScript s = ParseInputScript(c.line);
        // A fatal check, as is the count below it: events[0] may be read only once exactly one
        // event is known to exist.
        ASSERT_TRUE(s.ok()) << c.line << ": " << s.error;
        ASSERT_EQ(s.events.size(), 1u) << c.line;
        const ScriptEvent& e = s.events[0];
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(e.time, c.time) << c.line;
        EXPECT_EQ(e.objectName, c.object) << c.line;
        EXPECT_EQ(e.from, c.from) << c.line;
        EXPECT_EQ(e.to, c.to) << c.line;
        EXPECT_DOUBLE_EQ(e.duration, c.duration) << c.line;
        EXPECT_EQ(e.key, c.key) << c.line;
        EXPECT_EQ(e.line, 1);
    }
}

TEST(InputScriptFormat, SkipsCommentsAndBlanksAndOrdersEventsByTime) {
    InputScript s = ParseInputScript("# opening\n\n2 tap 0 0\n   # indented comment\n1 down A\n2 up A\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].line, 5);  // 1 s
    EXPECT_EQ(s.events[1].line, 3);  // 2 s, first in the file
    EXPECT_EQ(s.events[2].line, 6);
}

TEST(InputScriptFormat, MalformedLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;  // the start of the message
    } cases[] = {
        {"1 press Play\nsoon tap 0 0", "line 2: 'soon' is not a time"},
        {"-1 tap 0 0", "line 1: '-1' is not a time"},
        {"\n\n1 jump 0 0", "line 3: unknown event 'jump'"},
        {"1 press", "line 1: press needs an object name"},
        {"1 press   # only a comment", "line 1: press needs an object name"},
        {"1 tap 0", "line 1: tap needs"},
        {"1 tap 0 0 0", "line 1: tap needs"},
        {"1 tap x 0", "line 1: tap needs"},
        {"1 drag 0 0 1 1", "line 1: drag needs"},
        {"1 drag 0 0 1 1 -2", "line 1: drag needs"},
        {"1 down", "line 1: down needs one key name"},
        {"1 down Enter", "line 1: unknown key name 'Enter'"},
        {"1 up None", "line 1: unknown key name 'None'"},
        {"1 down A B", "line 1: down needs one key name"},
        {"12", "line 1: expected"},
        {"nan tap 0 0", "line 1: 'nan' is not a time"},
        {"inf press Play", "line 1: 'inf' is not a time"},
        {"1e300 tap 0 0", "line 1: '1e300' is not a time"},
        {"1 tap nan 0", "line 1: tap needs"},
        {"1 tap 0 -inf", "line 1: tap needs"},
        {"1 tap 1e40 0", "line 1: tap needs"},
        {"1 drag 0 0 1 1 infinity", "line 1: drag needs"},
        {"1 drag 0 NAN 1 1 1", "line 1: drag needs"},
    };
    for (const Case& c : cases) {
        InputScript s = ParseInputScript(c.text);
        EXPECT_FALSE(s.ok()) << c.text;
        EXPECT_TRUE(s.events.empty()) << c.text;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // message begins with the expected text. What follows it may be reworded without breaking
        // the test.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << s.error;
    }
}

// The message has to contain the path. The second half loads a real file through the same
// function, which shows that the failure comes from the missing file and not from the loader.
TEST(InputScriptFormat, UnreadableFileIsAnError) {
    InputScript s = LoadInputScript("/nonexistent/script.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("/nonexistent/script.txt"), std::string::npos);
    TempDir dir;
    WriteFile(dir / "s.txt", "0.5 tap 1 2\n");
    EXPECT_EQ(LoadInputScript((dir / "s.txt").string()).events.size(), 1u);
}

// The player, frame by frame: what each frame gets queued.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { desktop_test::LoadDemoScene(e); }
    // Feeds frame n (reaching n/60 s) and returns its pointer events.
    std::vector<PointerEvent> Frame(ScriptPlayer& p, int n) {
        // Feed takes the time reached since the start, not the length of the frame, so tests may
        // skip frames but must pass rising numbers.
        p.Feed(e, n / 60.0);
        // Copied between Feed and Step because the step uses up the queue: the press test expects
        // frame 31 to hold the release alone.
        std::vector<PointerEvent> out = e.input().queuedPointer;
        e.Step(1.0f / 60.0f);
        return out;
    }
    // A new fixture is built for each test, so queued input and changes to the scene stay within
    // one test.
    Engine e;
};

// At 60 frames a second 0.5 s is reached at 30 / 60, so frames 1 to 29 must queue nothing. An
// event is due as soon as the fed time equals its own, and the release follows one frame later,
// which gives the engine one full step with the pointer down.
TEST_F(ScriptPlayerTest, PressHoldsForOneFrameAtTheObjectsCentre) {
    ScriptPlayer p(ParseInputScript("0.5 press Play Button"));
    for (int n = 1; n < 30; ++n) EXPECT_TRUE(Frame(p, n).empty()) << n;
    auto down = Frame(p, 30);  // 0.5 s exactly
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].phase, PointerPhase::Down);
    EXPECT_EQ(down[0].position, desktop_test::kButtonAt);
    auto up = Frame(p, 31);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].phase, PointerPhase::Up);
    // The script counts as finished in the same frame that queues the release; no further frame is
    // needed.
    EXPECT_TRUE(p.finished());
    EXPECT_TRUE(p.problems().empty());
}

// The drag starts at 0 s but the first frame fed is already at 1/60 s; the Down must still land on
// the exact start point. It ends at 0.1 s, which is frame 6, and the loop runs to frame 8 to leave
// room for the release.
TEST_F(ScriptPlayerTest, DragSlidesFromStartToEndOverItsDuration) {
    ScriptPlayer p(ParseInputScript("0 drag -100 0 100 0 0.1"));  // six frames
    std::vector<PointerEvent> all;
    for (int n = 1; n <= 8; ++n)
        for (auto& ev : Frame(p, n)) all.push_back(ev);
    // Down, Up and at least two moves, so that the loop below has something to check.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front().phase, PointerPhase::Down);
    EXPECT_EQ(all.front().position, glm::vec2(-100, 0));
    EXPECT_EQ(all.back().phase, PointerPhase::Up);
    EXPECT_EQ(all.back().position, glm::vec2(100, 0));
    float lastX = -100;
    // Skips the first event and the last, the Down and the Up. Adding to i instead of subtracting
    // from the unsigned size avoids wrapping round when the list is empty.
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        EXPECT_EQ(all[i].phase, PointerPhase::Move);
        EXPECT_GE(all[i].position.x, lastX);  // always forward
        lastX = all[i].position.x;
    }
    EXPECT_EQ(lastX, 100.0f);  // the last move reaches the end before the release
}

// At 60 frames a second 0.1 s is frame 6 and 0.2 s is frame 12. Each change shows in the very
// frame that reaches its time, so the key is held in frames 6 to 11.
TEST_F(ScriptPlayerTest, KeysAreHeldBetweenTheirDownAndUp) {
    ScriptPlayer p(ParseInputScript("0.1 down LeftShift\n0.2 up LeftShift"));
    // Calls must come in rising order, since each one moves the player and the engine on. The key
    // is read after the step, once the queued change has been applied.
    auto heldAt = [&](int n) {
        Frame(p, n);
        return Input::GetKey(KeyCode::LeftShift);
    };
    EXPECT_FALSE(heldAt(5));
    EXPECT_TRUE(heldAt(6));
    EXPECT_TRUE(heldAt(11));
    EXPECT_FALSE(heldAt(12));
}

// All three presses are due in the first frame. The two that fail are listed in script order and
// must not hold up the third, which still queues its Down.
TEST_F(ScriptPlayerTest, PressOfAMissingOrInactiveObjectIsReportedAndSkipped) {
    e.Find("Badge")->SetActive(false);
    ScriptPlayer p(ParseInputScript("0 press Nowhere\n0 press Badge\n0 press Canvas"));
    auto events = Frame(p, 1);
    ASSERT_EQ(p.problems().size(), 2u);
    EXPECT_EQ(p.problems()[0], "line 1: no active object named 'Nowhere' with a rectangle");
    EXPECT_EQ(p.problems()[1].rfind("line 2:", 0), 0u);
    ASSERT_EQ(events.size(), 1u);  // the canvas itself has a rectangle: pressed at its centre
    EXPECT_EQ(events[0].position, glm::vec2(0, 0));
}

}  // namespace

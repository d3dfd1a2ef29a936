// The league's world map: unlocking, the current localisation, the chrono and
// its file, on the simulated clock and wall clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "../platform/temp_dir.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/wall_clock.h"
#include "screens/ui_controller.h"
#include "economy/shop_item.h"
#include "world/chrono_file.h"
#include "world/controller_planete.h"
#include "world/globe_geometry.h"
#include "world/league_panel.h"
#include "world/world_script.h"

using engine::PlayerPrefs;
using engine::WallClock;

namespace {

// A fixed step makes frame counts convert exactly to simulated time: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;
// 2026-12-24 12:00:00 read on the local clock.
constexpr double kNoon = 1798113600.0;

// Each test starts with empty preferences, an empty data folder, a fixed seed and a wall clock
// stopped at kNoon. Load may be called repeatedly: preferences and files survive it, so a second
// Load plays the part of a restart. Frames moves simulated time alone, while Wait moves the wall
// clock along with it, which is what the chrono needs to count down.
struct WorldMapTest : ::testing::Test {
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    TempDir dir;
    WorldScript* world = nullptr;
    League_Panel* panel = nullptr;
    engine::Text* timer = nullptr;
    engine::GameObject* paid = nullptr;  // the rewarded unlock
    engine::GameObject* free = nullptr;  // the free unlock
    // The order matters: it becomes the order of listLocalisation, so index 1 is JP and index 2 is
    // BR. Both ids and seconds are read while the scene is built and must be changed before Load.
    std::vector<std::string> ids = {"FR", "JP", "BR", "KE"};
    int seconds = 10;

    WorldMapTest() {
        // Preferences are shared by the whole process, so they are wiped here and again in the
        // destructor to keep tests apart.
        PlayerPrefs::DeleteAll();
        engine::DataFolder::SetPath(dir.path());
        engine::Random::InitState(7);
        engine::Log::SetStderr(false);
        WallClock::Set(kNoon);
    }
    ~WorldMapTest() override {
        // The clock and the log setting are global too, and are handed back for tests outside this
        // fixture.
        WallClock::UseSystem();
        engine::Log::SetStderr(true);
        PlayerPrefs::DeleteAll();
    }

    void Load() {
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& ui = e.CreateObject("UIController", &canvas).AddComponent<UIController>();
            auto& po = e.CreateObject("LEAGUE", &canvas);
            po.AddComponent<engine::RectTransform>();
            po.AddComponent<engine::CanvasGroup>();
            panel = &po.AddComponent<League_Panel>();
            panel->PanelName = UIPanelName::LEAGUE;
            panel->countUnlockRegion = &e.CreateObject("Count", &po).AddComponent<engine::Text>();
            panel->parentInfo = &e.CreateObject("Info", &po);
            panel->Normalbutton = &e.CreateObject("Play", &po);
            panel->WinLastleague = &e.CreateObject("Won", &po);
            panel->LoseLastLeague = &e.CreateObject("Lost", &po);
            timer = &e.CreateObject("Timer", &po).AddComponent<engine::Text>();
            paid = &e.CreateObject("Paid", &po);
            free = &e.CreateObject("Free", &po);
            ui.UIPanels.push_back(panel);

            auto& globe = e.CreateObject("Globe");
            world = &globe.AddComponent<WorldScript>();
            world->secondsToCompleteNextRegion = seconds;
            world->timerText.push_back(timer);
            world->ButtonReward.push_back(paid);
            world->ButtonRewardNoReward.push_back(free);
            float lon = 0.0f;
            for (const auto& id : ids) {
                auto& pinObj = e.CreateObject("Pin" + id, &globe);
                auto& pin = pinObj.AddComponent<ScriptLocalisation>();
                pin.pivotEarth = &pinObj;
                // The pin's place and its facing angles come from the same latitude and longitude,
                // so turning the globe to the angles brings this pin to the front. Pins sit 40
                // degrees apart, which keeps the nearest one unambiguous.
                pinObj.transform().localPosition = globe_geometry::PointOnGlobe(10.0f, lon, 0.5f);
                pin.infoPin = &e.CreateObject("Info", &pinObj);
                pin.ValidatePin = &e.CreateObject("Won", &pinObj);
                pin.PositionPin = &e.CreateObject("NotWon", &pinObj);
                world->listLocalisation.push_back({id, &pin, globe_geometry::FacingAngles(10.0f, lon)});
                lon += 40.0f;
            }
        });
        engine.LoadScene();
        // Two frames let the components start and update before a test looks at them. The wall
        // clock stands still meanwhile.
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Advances the wall clock with the frames.
    void Wait(double s) {
        // Rounding is needed because kFrame is a float slightly above 1/60: 0.5 / kFrame gives
        // about 29.9999984, which a plain cast would cut to 29 frames instead of 30.
        const int n = static_cast<int>(std::lround(s / kFrame));
        for (int i = 0; i < n; ++i) {
            // The wall clock moves first, so the frame that follows already sees the new time.
            WallClock::Advance(kFrame);
            engine.Step(kFrame);
        }
    }
    std::vector<std::string> Unlocked() const {
        std::vector<std::string> out;
        for (auto& l : world->listLocalisationAvailable) out.push_back(l.IDLocalisation);
        return out;
    }
    std::string Current() const { return world->currentLoc.IDLocalisation; }
    // Names the first active view in the order play, won, lost. A later view is reported just when
    // the earlier ones are hidden.
    std::string Shown() const {
        if (panel->Normalbutton->activeSelf()) return "play";
        if (panel->WinLastleague->activeSelf()) return "won";
        if (panel->LoseLastLeague->activeSelf()) return "lost";
        return "none";
    }
};

TEST_F(WorldMapTest, FirstRunUnlocksTheFirstLocalisationWithPlayAvailable) {
    Load();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"FR"});
    EXPECT_EQ(world->listLocalisationNotAvailable.size(), 3u);
    EXPECT_EQ(Current(), "FR");
    EXPECT_EQ(PlayerPrefs::GetInt("FR", 0), 1);
    // The first number counts won localisations, not unlocked ones, so it is 00 although FR is
    // open.
    EXPECT_EQ(panel->countUnlockRegion->text, "00 / 04");
    EXPECT_EQ(Shown(), "play");
    EXPECT_TRUE(panel->parentInfo->activeSelf());
    // Two frames after loading, the globe already faces FR and the popup is up, so the first
    // placement does not take the half-second turn.
    const glm::vec3 turned = world->transform().localEulerAngles(), facing = world->listLocalisation[0].angle;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], facing[i], 1e-3f);
}

TEST_F(WorldMapTest, UnlockRegionTakesTheFirstLockedOrADrawnOne) {
    Load();
    // False takes the first locked entry in list order, here JP. True, used below, draws among the
    // locked ones.
    world->UnlockRegion(false);
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"FR", "JP"}));
    EXPECT_EQ(Current(), "JP");
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLoc", ""), "JP");

    std::map<std::string, int> drawn;
    for (int seed = 0; seed < 200; ++seed) {
        // Wiping the preferences returns each round to a first run with FR alone unlocked;
        // otherwise earlier draws would stay unlocked and shrink the choice.
        PlayerPrefs::DeleteAll();
        engine::Random::InitState(seed);
        Load();
        world->UnlockRegion(true);
        drawn[Current()]++;
    }
    EXPECT_EQ(drawn.count("FR"), 0u);
    // 200 draws over three places average about 67 each. The bound of 40 leaves room for chance
    // but catches a place that is clearly favoured or neglected.
    for (const char* id : {"JP", "BR", "KE"}) EXPECT_GT(drawn[id], 40) << id;
}

TEST_F(WorldMapTest, WithEveryLocalisationUnlockedTheNextIsAnotherOne) {
    for (auto& id : ids) PlayerPrefs::SetInt(id, 1);
    Load();
    std::map<std::string, int> drawn;
    for (int i = 0; i < 300; ++i) {
        const std::string before = Current();
        // With nothing left to unlock, even false moves to a different place, and the list of
        // unlocked places must not grow.
        world->UnlockRegion(false);
        EXPECT_NE(Current(), before);
        drawn[Current()]++;
    }
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(Unlocked().size(), 4u);
}

TEST_F(WorldMapTest, ASingleLocalisationStaysCurrentWithoutLooping) {
    // With one place there is no other to move to, so the search for a different one has to stop
    // by itself and leave a warning.
    ids = {"FR"};
    Load();
    engine::LogCapture log;
    world->UnlockRegion(false);
    EXPECT_EQ(Current(), "FR");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "single localisation"));
}

TEST_F(WorldMapTest, AStoredCurrentThatIsNotUnlockedFallsBackToTheFirstUnlocked) {
    // JP is unlocked while FR is not, so the fallback must take the first unlocked entry and not
    // simply the first of the list.
    PlayerPrefs::SetInt("JP", 1);
    PlayerPrefs::SetString("CurrentLoc", "KE");  // locked
    // The warning is logged during Load, so capture has to start before it.
    engine::LogCapture log;
    Load();
    EXPECT_EQ(Current(), "JP");
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLoc", ""), "JP");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "names no unlocked localisation"));

    // A further unlock gives the reset more than one place to lock again.
    world->UnlockRegion(false);
    world->ResetLoc();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"FR"});
    EXPECT_EQ(Current(), "FR");
    // The default of 9 shows that a 0 was really stored, and not that the key was absent.
    for (const char* id : {"JP", "BR", "KE"}) EXPECT_EQ(PlayerPrefs::GetInt(id, 9), 0);
}

TEST_F(WorldMapTest, ProgressCountsWonLocalisations) {
    PlayerPrefs::SetInt("JP", 1);
    // Winning is stored under its own WIN_ key, separate from the unlock under the plain id.
    PlayerPrefs::SetInt("WIN_JP", 1);
    Load();
    EXPECT_EQ(panel->countUnlockRegion->text, "01 / 04");
    // Both numbers are padded to at least two digits and grow when they need more, as 124 does.
    EXPECT_EQ(League_Panel::ProgressText(0, 7), "00 / 07");
    EXPECT_EQ(League_Panel::ProgressText(3, 12), "03 / 12");
    EXPECT_EQ(League_Panel::ProgressText(10, 12), "10 / 12");
    EXPECT_EQ(League_Panel::ProgressText(124, 124), "124 / 124");
}

TEST_F(WorldMapTest, TheChronoCountsDownAndOffersTheFreeUnlock) {
    Load();
    world->FinishCurrentLocalisation(false);
    // The end is stored as an absolute epoch second, the wall clock plus the length of the chrono,
    // not as a remaining duration. That is what lets it run on while the game is closed.
    EXPECT_EQ(world->timerNextRegion.nextEpochTime, static_cast<int64_t>(kNoon) + 10);
    // The defaults in these reads differ from the expected values, so a key that was not written
    // fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("availaiblePlay", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLeagueWin", 9), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Finish_FR", 0), 1);
    // 10 - 0.5 leaves 9.5 seconds, shown as 09 because fractions are dropped. One more second
    // leaves 8.5, shown as 08.
    Wait(0.5);
    EXPECT_EQ(timer->text, "00:00:09");
    Wait(1.0);
    EXPECT_EQ(timer->text, "00:00:08");
    EXPECT_TRUE(world->timerNextRegion.timerActivate);
    // The waits add up to 10.1 seconds, just past the end.
    Wait(8.6);
    EXPECT_FALSE(world->timerNextRegion.timerActivate);
    EXPECT_FALSE(paid->activeSelf());
    EXPECT_TRUE(free->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("availaiblePlay", 1), 0);  // only the unlock makes play possible
    world->UnlockRegion(false);
    EXPECT_EQ(PlayerPrefs::GetInt("availaiblePlay", 0), 1);
}

TEST_F(WorldMapTest, TheRemainingTimeShowsWholeHoursPastADay) {
    EXPECT_EQ(WorldScript::FormatRemaining(25 * 3600.0), "25:00:00");
    // Three days are 72 hours, and 61.9 seconds are one minute and one second with the fraction
    // dropped. Hours are not folded into days.
    EXPECT_EQ(WorldScript::FormatRemaining(3 * 86400.0 + 61.9), "72:01:01");
    EXPECT_EQ(WorldScript::FormatRemaining(9.5), "00:00:09");
    // A time already past is held at zero instead of showing a negative value.
    EXPECT_EQ(WorldScript::FormatRemaining(-3.0), "00:00:00");
}

TEST_F(WorldMapTest, TheChronoResumesAfterARestartCountingTheTimeAway) {
    seconds = 3600;
    Load();
    world->FinishCurrentLocalisation(true);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLeagueWin", 0), 1);
    // Quitting ends the session, but the preferences and the file in the temporary folder stay for
    // the next Load.
    engine.Quit();

    // Of 3600 seconds 1800 remain. The 0.1 second wait below brings that to 1799.9, shown as
    // 00:29:59.
    WallClock::Advance(1800);  // half an hour away
    Load();
    EXPECT_EQ(Shown(), "won");
    Wait(0.1);
    EXPECT_EQ(timer->text, "00:29:59");
    engine.Quit();

    // The end passed while the game was closed, and no Wait follows, so loading itself must find
    // the chrono finished and offer the free unlock.
    WallClock::Advance(7200);  // back after it has ended
    Load();
    EXPECT_FALSE(world->timerNextRegion.timerActivate);
    EXPECT_TRUE(free->activeSelf());
    EXPECT_FALSE(paid->activeSelf());
}

// --- the chrono file ---------------------------------------------------------------

TEST(ChronoFile, IsOneCompactObjectInItsOrderAndReadsBack) {
    ChronoRecord t{"Next region", true, 12, 1798113610};
    const std::string text = chrono_file::ToText(t);
    // The text is compared whole, so key order and the absence of spaces are part of the format.
    EXPECT_EQ(text, R"({"timerName":"Next region","timerActivate":true,"lastEpochTime":12,"nextEpochTime":1798113610})");
    ChronoRecord back;
    std::string error;
    ASSERT_TRUE(chrono_file::FromText(text, back, error)) << error;
    EXPECT_EQ(back, t);

    // The record still holds the values read above. Keys missing from the text must reset to their
    // defaults instead of keeping those, and the unknown key is ignored.
    ASSERT_TRUE(chrono_file::FromText(R"({"nextEpochTime":5,"extra":[1,2]})", back, error));
    EXPECT_EQ(back, (ChronoRecord{"", false, 0, 5}));
}

TEST(ChronoFile, BadFormsAreRefusedWithAReason) {
    const char* bad[] = {"", R"({"timerName":"x","timerAct)", "garbage", "[1,2]", R"({"timerActivate":"yes"})",
                         R"({"nextEpochTime":1.5})", "\x00\x01"};
    for (const char* text : bad) {
        // The record is filled beforehand so that a refused text which had already written some
        // fields would be noticed.
        ChronoRecord out{"kept", true, 1, 2};
        std::string error;
        EXPECT_FALSE(chrono_file::FromText(text, out, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, (ChronoRecord{"kept", true, 1, 2}));
    }
}

// Found while writing the Timer.txt fuzzer's check: a time past the signed 64-bit range
// read as a negative one (the chrono then ended at once instead of being
// brought back).
TEST(ChronoFile, ATimePastSixtyFourBitsIsRefusedNotWrapped) {
    ChronoRecord out;
    std::string error;
    // This number is 2^63, one more than the signed maximum; wrapped, it would become the lowest
    // negative value. The maximum itself is accepted below, which fixes the limit exactly.
    EXPECT_FALSE(chrono_file::FromText(R"({"nextEpochTime":9223372036854775808})", out, error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_EQ(out, ChronoRecord{});
    ASSERT_TRUE(chrono_file::FromText(R"({"nextEpochTime":9223372036854775807})", out, error)) << error;
    EXPECT_EQ(out.nextEpochTime, INT64_MAX);
}

TEST(ChronoFile, OnlyAnActiveChronoEndingTooLateIsShortened) {
    ChronoRecord t{"", true, 0, 100};
    // An end equal to the limit is not too late, so nothing changes. With the limit at 40, the end
    // of 100 is pulled back to 40 and the call reports it.
    EXPECT_FALSE(chrono_file::Shorten(t, 100));
    EXPECT_TRUE(chrono_file::Shorten(t, 40));
    EXPECT_EQ(t.nextEpochTime, 40);
    // An inactive record has no end to wait for, so its time is left as it is.
    ChronoRecord idle{"", false, 0, 100};
    EXPECT_FALSE(chrono_file::Shorten(idle, 40));
    EXPECT_EQ(idle.nextEpochTime, 100);
}

TEST_F(WorldMapTest, ATornOrGarbageFileEndsTheChronoWithAClearMessage) {
    for (const char* text : {R"({"timerName":"","timerActivate":true,"lastEp)", "", "\xff\xfe garbage"}) {
        // Play is closed in the preferences, so the player depends on the chrono to get on. A
        // damaged file must therefore count as an ended chrono, not as one that blocks.
        PlayerPrefs::SetInt("availaiblePlay", 0);
        WriteFile(dir / "Timer.txt", text);
        engine::LogCapture log;
        Load();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/Timer.txt is unreadable")) << text;
        EXPECT_FALSE(world->timerNextRegion.timerActivate);
        EXPECT_TRUE(free->activeSelf());
        ChronoRecord stored;
        std::string error;
        // Loading has also replaced the damaged text with a readable record.
        EXPECT_TRUE(chrono_file::FromText(ReadFile(dir / "Timer.txt"), stored, error)) << error;
        // Quitting writes the file as well, so it has to come before the next round puts its own
        // damaged text there.
        engine.Quit();
    }
}

// A crash between the first chrono's two writes: play closed, no file. The
// league offers the free unlock at once instead of a still "00:00:00".
TEST_F(WorldMapTest, PlayClosedWithNoFileIsAnEndedChrono) {
    PlayerPrefs::SetInt("availaiblePlay", 0);
    ASSERT_FALSE(std::filesystem::exists(dir / "Timer.txt"));
    engine::LogCapture log;
    Load();
    // A missing file is logged as a warning, while an unreadable one above is an error.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/Timer.txt is missing"));
    EXPECT_FALSE(world->timerNextRegion.timerActivate);
    EXPECT_FALSE(paid->activeSelf());
    EXPECT_TRUE(free->activeSelf());
    world->UnlockRegion(false);
    EXPECT_EQ(PlayerPrefs::GetInt("availaiblePlay", 0), 1);
}

TEST_F(WorldMapTest, TheFirstChronoIsOnFileBeforePlayCloses) {
    Load();
    world->FinishCurrentLocalisation(false);
    ChronoRecord stored;
    std::string error;
    // No frame runs between the call and this read, so the file must have been written by
    // FinishCurrentLocalisation itself and not by a later update.
    ASSERT_TRUE(chrono_file::FromText(ReadFile(dir / "Timer.txt"), stored, error)) << error;
    EXPECT_TRUE(stored.timerActivate);
    EXPECT_EQ(PlayerPrefs::GetInt("availaiblePlay", 1), 0);
}

TEST_F(WorldMapTest, AnEndFurtherThanOneChronoIsBroughtBack) {
    WriteFile(dir / "Timer.txt", R"({"timerActivate":true,"nextEpochTime":9000000000000})");
    PlayerPrefs::SetInt("availaiblePlay", 0);
    Load();
    // The far end is cut to one full chrono from now. The equality is exact because Load steps
    // frames without moving the wall clock.
    EXPECT_EQ(world->timerNextRegion.nextEpochTime, static_cast<int64_t>(kNoon) + seconds);
    Wait(seconds + 0.2);
    EXPECT_TRUE(free->activeSelf());
}

TEST_F(WorldMapTest, TheFileIsWrittenOnStartAndAtQuit) {
    Load();
    world->FinishCurrentLocalisation(false);
    ChronoRecord stored;
    std::string error;
    ASSERT_TRUE(chrono_file::FromText(ReadFile(dir / "Timer.txt"), stored, error));
    EXPECT_TRUE(stored.timerActivate);
    // The chrono is now inactive in memory, so the record read after quitting must differ from the
    // active one read above.
    world->StopChrono();
    engine.Quit();
    ASSERT_TRUE(chrono_file::FromText(ReadFile(dir / "Timer.txt"), stored, error));
    EXPECT_FALSE(stored.timerActivate);
}

// --- turning the globe ------------------------------------------------------------------

TEST(GlobeGeometry, FacingAPinBringsItToTheFront) {
    // Latitude and longitude in degrees, covering both hemispheres, the equator and the 180th
    // meridian.
    const float places[][2] = {{48.86f, 2.35f}, {35.68f, 139.69f}, {-33.87f, 151.21f}, {-22.9f, -43.2f},
                               {64.15f, -21.94f}, {0.0f, 180.0f}, {-54.8f, -68.3f}, {1.35f, 103.82f}};
    for (const auto& p : places) {
        const glm::vec3 pin = globe_geometry::PointOnGlobe(p[0], p[1], 1.0f);
        const glm::quat q = engine::Transform::EulerToQuat(globe_geometry::FacingAngles(p[0], p[1]));
        const glm::vec3 faced = q * pin;
        EXPECT_NEAR(faced.x, 0.0f, 1e-4f) << p[0] << "," << p[1];
        EXPECT_NEAR(faced.y, 0.0f, 1e-4f);
        // The front of the globe is -z. With a radius of 1 the faced pin must land on (0, 0, -1).
        EXPECT_NEAR(faced.z, -1.0f, 1e-4f);
        // North stays up: the pole is above the centre, never rolled aside.
        const glm::vec3 north = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(north.x, 0.0f, 1e-4f);
        // The pole may lean toward or away from the front, but not below the centre. At latitude
        // 64.15 its height is the cosine, about 0.44.
        EXPECT_GE(north.y, -1e-4f);
    }
}

TEST_F(WorldMapTest, ASetCurrentTurnsTheGlobeInHalfASecondThenShowsThePopup) {
    Load();
    world->UnlockRegion(false);  // JP
    auto* jp = world->currentLoc.location.get();
    EXPECT_FALSE(panel->parentInfo->activeSelf());
    // 15 frames are a quarter of a second, so the turn is still under way. The next 20 bring it to
    // about 0.58 seconds, past its end.
    Frames(15);
    EXPECT_FALSE(panel->parentInfo->activeSelf());
    Frames(20);
    EXPECT_TRUE(panel->parentInfo->activeSelf());
    // The position is taken from the globe's centre and normalised below, so the radius of 0.5
    // does not matter.
    const glm::vec3 pin = jp->pivotEarth->transform().position() - world->transform().position();
    EXPECT_NEAR(glm::normalize(pin).z, -1.0f, 1e-3f);
    // A further 0.2 seconds lets the pin's info reach its full scale.
    Frames(12);
    EXPECT_NEAR(jp->infoPin->transform().localScale.x, 1.0f, 1e-4f);
    EXPECT_EQ(services.haptics->played.size(), 2u);  // the unlock and the end of the turn
}

TEST_F(WorldMapTest, BackToClosestPicksTheNearestUnlockedPin) {
    for (auto& id : ids) PlayerPrefs::SetInt(id, 1);
    Load();
    auto& probe = engine.CreateObject("Probe");
    // The probe stands about 0.02 from BR's pin, while neighbouring pins are about 0.34 apart, so
    // BR is clearly the nearest.
    probe.transform().SetPosition(world->listLocalisation[2].location->pivotEarth->transform().position() +
                                  glm::vec3(0.01f));
    world->BackToClosest(probe);
    EXPECT_EQ(Current(), "BR");
}

}  // namespace

namespace {

// The same drag, cut into more or fewer events (a higher or lower frame
// rate), turns the globe alike; releasing it turns back to the current pin.
TEST_F(WorldMapTest, ADragTurnsByItsLengthAloneAndTheReleaseReturnsToTheCurrentPin) {
    Load();
    auto& obj = engine.CreateObject("Drag");
    auto& drag = obj.AddComponent<ControllerPlanete>();
    drag.planete = world;
    auto dragBy = [&](int events, float dt) {
        // Both drags start from the same orientation, otherwise the second would add to the first.
        world->transform().SetLocalEulerAngles(world->currentLoc.angle);
        for (int i = 0; i < events; ++i) {
            engine::PointerEventData d;
            // The total movement is shared out: 4 events of 30 by 10, or 16 events of 7.5 by 2.5.
            d.delta = glm::vec2(120.0f, 40.0f) / float(events);
            drag.OnDrag(d);
            engine.Step(dt);
        }
        return world->transform().rotation();
    };
    const glm::quat slow = dragBy(4, 1.0f / 30.0f);
    const glm::quat fast = dragBy(16, 1.0f / 144.0f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(slow, fast)), 0.99999f);
    EXPECT_TRUE(drag.startMove);
    EXPECT_FALSE(panel->parentInfo->activeSelf());
    drag.OnPointerUp({});
    EXPECT_FALSE(drag.startMove);
    // 40 frames are about 0.67 seconds, enough for the half-second turn back and the popup that
    // follows it.
    Frames(40);
    const glm::vec3 pin = world->currentLoc.location->pivotEarth->transform().position() - world->transform().position();
    EXPECT_NEAR(glm::normalize(pin).z, -1.0f, 1e-3f);
    EXPECT_TRUE(panel->parentInfo->activeSelf());
}

}  // namespace

namespace {

TEST_F(WorldMapTest, TheRewardModelShowsAtItsScaleWithTheOwnedMarkerWhenTheItemIsUnlocked) {
    Load();
    auto& model = engine.CreateTemplate("Trophy");
    // The model gets a child so that the test can tell whether the UI layer reaches the whole
    // hierarchy and not just the root.
    engine.CreateTemplate("Cup").SetParent(&model, false);
    panel->rewardedTransform = &engine.CreateObject("RewardSpot");
    panel->possedObj = &engine.CreateObject("Owned");
    // A leftover child stands in the spot from the start. InitRewarded must clear it, or the count
    // below would be 2.
    engine.CreateObject("Old", panel->rewardedTransform.get());
    auto* pin = world->listLocalisation[1].location.get();
    pin->scaleReward = glm::vec3(0.4f);
    for (bool owned : {false, true}) {
        auto& itemObj = engine.CreateObject(owned ? "ItemOwned" : "ItemLocked");
        auto& item = itemObj.AddComponent<ShopItem_Spawnable>();
        item._objectToSpawn = &model;
        item._isUnlockByDefault = owned;
        pin->rewardedItem = &item;
        panel->InitRewarded(pin);
        // The children are counted a frame later, so the old model's removal and the new one's
        // arrival have had time to take effect.
        Frames(1);
        EXPECT_EQ(panel->possedObj->activeSelf(), owned);
        ASSERT_EQ(panel->rewardedTransform->childCount(), 1);
        auto* shown = panel->rewardedTransform->GetChild(0);
        EXPECT_EQ(shown->layer, "UI");
        EXPECT_EQ(shown->GetChild(0)->layer, "UI");
        EXPECT_EQ(shown->transform().localScale, glm::vec3(0.4f));
    }
    // The last round left a model and the owned marker showing, so a pin without a reward has to
    // remove both.
    pin->rewardedItem = nullptr;
    panel->InitRewarded(pin);
    Frames(1);
    EXPECT_EQ(panel->rewardedTransform->childCount(), 0);
    EXPECT_FALSE(panel->possedObj->activeSelf());
}

TEST_F(WorldMapTest, TheViewFollowsPlayAvailableThenTheLastResult) {
    Load();
    struct Case {
        // The last result matters just when play is not available: a win with play open still
        // shows play.
        bool available, won;
        const char* shown;
    } cases[] = {{true, false, "play"}, {true, true, "play"}, {false, true, "won"}, {false, false, "lost"}};
    for (const Case& c : cases) {
        // The same panel is reused without a reload, so each call must also hide the view before
        // it. Going from won to lost, Shown would still answer "won" if that view stayed active.
        panel->InitUI(c.available, c.won);
        EXPECT_EQ(Shown(), c.shown) << c.available << c.won;
    }
}

}  // namespace

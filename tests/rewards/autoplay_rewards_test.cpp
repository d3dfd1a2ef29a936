// Whole matches of the real game played by autoplay with the desktop ad
// network: what each end panel's video pays, what a network without videos
// leaves, and that the same seed gives the same report.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/autoplay_run.h"
#include "assembly/content.h"
#include "app/prefs_command.h"
#include "platform/json.h"
#include "../platform/temp_dir.h"

namespace {

// Runs one headless autoplay session and returns its report parsed from disk. The name picks both
// the save folder and the report file under dir, so runs with different names never share
// progress, and a test can prepare a save in dir / name before calling this.
engine::Json Play(const TempDir& dir, const std::string& name, int watch, int tap, const std::string& ads = "",
                  int matches = 6, uint64_t seed = 9, int accuracy = 70) {
    AppOptions o;
    o.playerAccuracy = accuracy;
    o.headless = true;
    o.autoplay = true;
    o.matches = matches;
    o.seed = seed;
    o.dataDir = (dir / name).string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.report = (dir / (name + ".json")).string();
    o.watchVideos = watch;
    o.tapBubbles = tap;
    o.ads = ads;
    std::ostringstream out;
    EXPECT_EQ(RunAutoplay(o, out), 0) << out.str();
    std::ifstream in(o.report);
    return engine::Json::parse(in);
}

// What the match's end panels paid: the chests opened after it pay apart.
int Gain(const engine::Json& m) {
    // A balance that goes from 100 to 180 with 30 chest coins gives a gain of 50.
    return m["balanceAfter"].get<int>() - m["balanceBefore"].get<int>() - m["chestCoins"].get<int>();
}

TEST(AutoplayRewards, EveryVideoOfferPaysWhatTheEndPanelShowed) {
    TempDir dir;
    const Content content = Content::Load(QS_SOURCE_DIR "/content");
    const int mini = content.Int("hud", "success/amountMiniSuccess", 50);
    // Bubble tapping is set to 0 because Gain() takes out chest coins only; a paid bubble would
    // show up as end panel money.
    const engine::Json report = Play(dir, "watch", 100, 0);
    int won = 0, lost = 0;
    for (const auto& m : report["matches"]) {
        const int pending = m["pending"].get<int>();  // raised to the minimum on a lost match
        SCOPED_TRACE(m.dump());
        // Lost league matches are sorted out first, since the check for exactly one watched video
        // holds for the other outcomes only.
        if (m["league"].get<bool>() && !m["won"].get<bool>()) {
            EXPECT_EQ(m["videosWatched"].get<int>(), 0) << "a lost league match offers no video";
            continue;
        }
        EXPECT_EQ(m["videosWatched"].get<int>(), 1);
        EXPECT_EQ(m["videosClosedEarly"].get<int>(), 0);
        if (m["league"].get<bool>()) {
            EXPECT_EQ(Gain(m), 0) << "a league win's video dresses the city's outfit and pays no coins";
            continue;
        }
        if (m["won"].get<bool>()) {
            ++won;
            // With a minimum of 50, a pending 10 pays max(30, 50) = 50, while a pending 40 pays
            // 120.
            EXPECT_EQ(Gain(m), std::max(3 * pending, mini)) << "the x3 video";
        } else {
            ++lost;
            EXPECT_EQ(Gain(m), pending) << "the game-over video";
        }
    }
    // Without these two checks the test could pass on a run that never reached one of the branches
    // above.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

TEST(AutoplayRewards, WithoutVideosOnlyTheCollectPays) {
    TempDir dir;
    // Watching and tapping are both at 100 here, so the zeros below come from the empty ad network
    // and not from the simulated player's choices.
    const engine::Json report = Play(dir, "nofill", 100, 100, "no-fill");
    for (const auto& m : report["matches"]) {
        SCOPED_TRACE(m.dump());
        EXPECT_EQ(m["videosWatched"].get<int>(), 0);
        EXPECT_EQ(m["bubblesTapped"].get<int>(), 0) << "bubbles stay hidden without a video";
        // The pending coins are paid once and untripled: a pending 40 adds 40 after a win and
        // nothing after a loss.
        EXPECT_EQ(Gain(m), m["won"].get<bool>() ? m["pending"].get<int>() : 0);
    }
}

TEST(AutoplayRewards, SameSeedSameReportWithBubblesAndVideos) {
    TempDir dir;
    const engine::Json a = Play(dir, "a", 50, 100, "", 5, 21);
    // The second run has its own name so that it starts from a fresh save; continuing from the
    // first run's coins would change the report.
    const engine::Json b = Play(dir, "b", 50, 100, "", 5, 21);
    EXPECT_EQ(a, b);
    int tapped = 0, closed = 0;
    for (const auto& m : a["matches"]) {
        tapped += m["bubblesTapped"].get<int>();
        closed += m["videosClosedEarly"].get<int>();
    }
    EXPECT_GT(tapped, 0);
    EXPECT_GT(closed, 0) << "half the videos are closed as soon as they may be";
}

// The "SKIN" file holds one object per category, the skin's first.
std::string SavedSkin(const TempDir& dir, const std::string& name) {
    // The file is not one JSON document but several objects in a row, so only the text up to and
    // including the first closing brace is parsed. This relies on the skin's object holding no
    // nested object.
    std::ifstream in(dir / name / "SKIN");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return engine::Json::parse(text.substr(0, text.find('}') + 1)).value("SavedItemID", "");
}

// A league win shows the city's outfit; its video unlocks and dresses it,
// CONTINUE leaves it in the shop.
TEST(AutoplayRewards, LeagueWinVideoUnlocksAndDressesTheCityOutfit) {
    TempDir dir;
    for (const char* name : {"watch", "skip"}) {
        std::ostringstream out, err;
        // The rank must be in the save before Play() starts on the same folder; the asserts below
        // confirm that it leads to a league match.
        ASSERT_EQ(RunPrefsCommand(dir / name, "set", {"Rank", "6"}, false, out, err), 0) << err.str();
    }
    // Seed and accuracy are the same in both runs and only the watch setting differs, so a
    // different outfit at the end is the video's doing.
    const engine::Json watched = Play(dir, "watch", 100, 0, "", 1, 5, 100);
    const engine::Json skipped = Play(dir, "skip", 0, 0, "", 1, 5, 100);
    for (const auto* r : {&watched, &skipped}) {
        ASSERT_EQ((*r)["matches"].size(), 1u);
        ASSERT_TRUE((*r)["matches"][0]["league"].get<bool>());
        ASSERT_TRUE((*r)["matches"][0]["won"].get<bool>());
    }
    std::ifstream in(QS_SOURCE_DIR "/content/shop.json");
    const engine::Json shop = engine::Json::parse(in);
    std::vector<std::string> leagueItems;
    for (const auto& item : shop["skins"])
        if (item.value("league", false)) leagueItems.push_back(item["id"]);
    // The saved skin is looked up among all league items of the shop, so the test does not depend
    // on which city the match was played in.
    EXPECT_NE(std::find(leagueItems.begin(), leagueItems.end(), SavedSkin(dir, "watch")), leagueItems.end())
        << SavedSkin(dir, "watch");
    EXPECT_EQ(std::find(leagueItems.begin(), leagueItems.end(), SavedSkin(dir, "skip")), leagueItems.end())
        << SavedSkin(dir, "skip");
}

}  // namespace

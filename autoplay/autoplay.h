#pragma once
// Headless autoplay: plays whole matches through the inputs a person uses
// (presses on the title's play control, on answer buttons, letter keys and
// Return for the typed question, collect or restart at the end) and records
// what happened, for designers tuning the bots and for tests. Between
// matches it may spend its coins in the shop, and it opens the treasure
// room's chests whenever the room is offered; a match's record closes once
// that is done, so its balanceAfter counts the prices and the chests.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"

class TR_Chest;

struct MatchRecord {
    bool won = false;
    int playerScore = 0;
    std::vector<int> botScores;
    std::vector<int> questionIndexes;
    bool typed = false;
    bool league = false;
    std::string localisation;  // a league match's localisation id
    int levelBefore = 0, levelAfter = 0;
    int rankBefore = 0, rankAfter = 0;
    int balanceBefore = 0, balanceAfter = 0;
    int pending = 0;
    int videosWatched = 0;      // rewarded videos watched to the end
    int videosClosedEarly = 0;  // rewarded videos closed before their end
    int bubblesTapped = 0;
    int kind = 0;  // the bots' kind of match: 0 onboarding, 1 normal, 2 league
    int rowFromLevel = 1;  // the first level of the bots' row (a step of a difficulty ramp)
    // After the match: shop items won, keys held, treasure chests opened.
    int itemsUnlocked = 0;
    int keys = 0;
    int chestsOpened = 0;
    int chestCoins = 0;  // coins the treasure room's chests paid
    // After the match: the shop's items that coins buy (league rewards left
    // out), owned and in all.
    int buyableOwned = 0;
    int buyableItems = 0;
};

// The shop's pace over a run: the first match after which an item was
// bought, the first after which every item coins buy was owned (0: never).
struct ShopPace {
    int firstUnlockMatch = 0;
    int wholeShopMatch = 0;
    int owned = 0, items = 0;  // at the end
};
ShopPace MeasureShopPace(const std::vector<MatchRecord>& records);

class AutoPlayer {
public:
    AutoPlayer(int matches, int playerAccuracyPercent, uint64_t seed, int shopPercent = 0);
    // Percent of video offers taken (and of videos then watched to the end
    // rather than closed early), and of bubbles tapped. 0 by default: the
    // random draws of a match are then those of a run without rewards.
    void SetRewardHabits(int watchVideosPercent, int tapBubblesPercent);
    // "accept" or "refuse" presses that control of the privacy question when
    // it shows; empty: the run stops there with a problem().
    void SetConsentAnswer(const std::string& answer) { consentAnswer_ = answer; }
    // Why the run stopped before its matches were played; empty otherwise.
    const std::string& problem() const { return problem_; }
    // Plays only matches of one kind: 0 onboarding, 1 normal, 2 league; -1
    // (the default) as a player would.
    void SetKind(int kind);

    // Looks at the scene and queues this frame's inputs; call before Step.
    void BeforeFrame(engine::Engine& engine);
    bool done() const {
        return !problem_.empty() || (static_cast<int>(records_.size()) >= matches_ && !inMatch_);
    }
    const std::vector<MatchRecord>& records() const { return records_; }
    // The JSON report: {"seed": S, "matches": [...]}.
    // The league at the end of the run: unlocked localisations, in unlock
    // order of the list, and how many were won.
    struct LeagueEnd {
        std::vector<std::string> unlocked;
        int wins = 0;
    };
    LeagueEnd LeagueAtEnd() const;
    static std::string ReportJson(const std::vector<MatchRecord>& records, uint64_t seed, const LeagueEnd& league);
    static std::string ReportJson(const std::vector<MatchRecord>& records, uint64_t seed) {
        return ReportJson(records, seed, LeagueEnd{});
    }
    static std::string SummaryLine(int number, const MatchRecord& r);
    // "shop: first unlock at match 2, whole shop at match 97, 25 of 25 items owned".
    static std::string ShopPaceLine(const ShopPace& pace);

private:
    bool PressIfPressable(engine::Engine& engine, const std::string& objectName);
    // On the league screen: play, or move on once the chrono is over.
    bool LeagueStep(engine::Engine& engine);
    // Starts a match of the kind asked for; true when it did.
    bool StartOfKind(engine::Engine& engine);
    void SetLevelForKind();
    bool PressObject(engine::Engine& engine, engine::GameObject& obj);
    void AnswerButtons(engine::Engine& engine);
    void TypeAnswer(engine::Engine& engine);
    void WatchQuestions();
    void FinishMatch(bool won);
    void CompleteAfterReload();
    // Between matches; true while it still has something to do.
    bool AfterMatch(engine::Engine& engine);
    bool Shop(engine::Engine& engine);
    bool TreasureRoom(engine::Engine& engine);
    bool Draw(int percent);
    bool WatchVideo(engine::Engine& engine);
    bool TakeOffer(engine::Engine& engine);
    void TapBubbles(engine::Engine& engine);
    void FindScene(engine::Engine& engine);
    bool AnswerConsent(engine::Engine& engine);

    int matches_;
    int accuracy_;
    int shopPercent_;
    int roomStartBalance_ = 0;
    enum class Between { None, Waiting, Shopping, InRoom };
    Between between_ = Between::None;
    int waitFrames_ = 0;
    bool shopDecided_ = false;
    bool bought_ = false;
    bool tabChosen_ = false;
    int unlockedBefore_ = 0;
    bool reloaded_ = false;  // the match's reload came; the time between matches runs
    engine::Ref<TR_Chest> opening_;
    std::mt19937_64 rng_;
    std::vector<MatchRecord> records_;
    MatchRecord current_;
    bool inMatch_ = false;
    bool finished_ = false;  // the result panel is up, waiting for the reload
    long reloadsSeen_ = 0;
    long lastLoad_ = 0;
    int cooldown_ = 0;  // frames to wait after a press, so a press lands once
    bool questionShown_ = false;
    // Looked up once per scene load.
    long sceneSeen_ = -1;
    engine::Ref<engine::Component> successPanel_, gameOverPanel_;
    std::vector<engine::Ref<engine::Component>> answerButtons_;
    engine::Ref<engine::Component> leaguePanel_;
    int kind_ = -1;
    bool leagueWaits_ = false;  // the chrono runs: a normal match meanwhile
    std::vector<std::string> leagueIds_;  // every localisation, in list order
    std::vector<engine::KeyCode> keysToType_;
    bool keyHeld_ = false;
    bool typedThisQuestion_ = false;
    // Rewards.
    int watchPercent_ = 0, tapPercent_ = 0;
    bool videoSeen_ = false, watchThisVideo_ = false;
    bool offerDecided_ = false, takeOffer_ = false;
    int offerWait_ = 0;
    std::vector<engine::Ref<engine::GameObject>> bubblesSeen_;
    std::string consentAnswer_;
    std::string problem_;
};

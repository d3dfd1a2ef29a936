#pragma once
// Headless autoplay: plays whole matches through the inputs a person uses
// (presses on the title's play control, on answer buttons, letter keys and
// Return for the typed question, collect or restart at the end) and records
// what happened, for designers tuning the bots and for tests.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"

struct MatchRecord {
    bool won = false;
    int playerScore = 0;
    std::vector<int> botScores;
    std::vector<int> questionIndexes;
    bool typed = false;
    bool league = false;
    int levelBefore = 0, levelAfter = 0;
    int rankBefore = 0, rankAfter = 0;
    int balanceBefore = 0, balanceAfter = 0;
    int pending = 0;
    int videosWatched = 0;      // rewarded videos watched to the end
    int videosClosedEarly = 0;  // rewarded videos closed before their end
    int bubblesTapped = 0;
    int kind = 0;  // the bots' kind of match: 0 onboarding, 1 normal, 2 league
};

class AutoPlayer {
public:
    AutoPlayer(int matches, int playerAccuracyPercent, uint64_t seed);
    // Percent of video offers taken (and of videos then watched to the end
    // rather than closed early), and of bubbles tapped. 0 by default: the
    // random draws of a match are then those of a run without rewards.
    void SetRewardHabits(int watchVideosPercent, int tapBubblesPercent);

    // Looks at the scene and queues this frame's inputs; call before Step.
    void BeforeFrame(engine::Engine& engine);
    bool done() const { return static_cast<int>(records_.size()) >= matches_ && !inMatch_; }
    const std::vector<MatchRecord>& records() const { return records_; }
    // The JSON report: {"seed": S, "matches": [...]}.
    static std::string ReportJson(const std::vector<MatchRecord>& records, uint64_t seed);
    static std::string SummaryLine(int number, const MatchRecord& r);

private:
    bool PressIfPressable(engine::Engine& engine, const std::string& objectName);
    bool PressObject(engine::Engine& engine, engine::GameObject& obj);
    void AnswerButtons(engine::Engine& engine);
    void TypeAnswer(engine::Engine& engine);
    void WatchQuestions();
    void FinishMatch(bool won);
    void CompleteAfterReload();
    bool Draw(int percent);
    bool WatchVideo(engine::Engine& engine);
    bool TakeOffer(engine::Engine& engine);
    void TapBubbles(engine::Engine& engine);
    void FindScene(engine::Engine& engine);

    int matches_;
    int accuracy_;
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
    std::vector<engine::KeyCode> keysToType_;
    bool keyHeld_ = false;
    bool typedThisQuestion_ = false;
    // Rewards.
    int watchPercent_ = 0, tapPercent_ = 0;
    bool videoSeen_ = false, watchThisVideo_ = false;
    bool offerDecided_ = false, takeOffer_ = false;
    int offerWait_ = 0;
    std::vector<engine::Ref<engine::GameObject>> bubblesSeen_;
};

/*
 * Plays matches by queueing pointer and key events, as a person's input would arrive, and reads
 * the outcome back from the scene and the saved preferences. BeforeFrame drives everything, in a
 * fixed order: cooldown, playing video, end panel, start of a match, then the question on screen.
 * current_ is filled in stages: saved values before the play press, questions during play, scores
 * when a result panel shows, saved values again after the scene has reloaded. Only then does it
 * join records_, which done() counts. All random choices share rng_, so an extra draw anywhere
 * shifts every later one.
 */
#include "app/autoplay.h"

#include <cctype>

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "platform/json.h"
#include "match/game_manager.h"
#include "match/qa.h"
#include "match/game_over_panel.h"
#include "match/player_script.h"
#include "match/success_panel.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"
#include "screens/input_button_answer.h"
#include "screens/manage_keyboard.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"
#include "rewards/bubble_script.h"

using engine::Engine;
using engine::GameObject;

namespace {
// In calls of BeforeFrame: after a press on call N, calls N+1 to N+6 only count down, and call N+7
// is the first that can act again.
constexpr int kPressCooldownFrames = 6;
// How long the autoplayer waits for a video offer to appear on an end panel.
constexpr int kOfferWaitFrames = 90;

// Null when the mediation service is absent or of another class; WatchVideo then takes it that no
// video is playing.
engine::DesktopAdNetwork* Network() {
    return dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
}

// The defaults stand for a save without these keys: level 1, rank 1, balance 0.
int Level() { return engine::PlayerPrefs::GetInt("LM_CurrentLevel", 1); }
int Rank() { return engine::PlayerPrefs::GetInt("Rank", 1); }
int Balance() { return engine::PlayerPrefs::GetInt("TotalCurrencyKey", 0); }

// The raycast can hit a child of the button, such as its label, so the search starts at the object
// itself and climbs the parents. A null object gives null.
engine::Button* ButtonAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<engine::Button>()) return b;
    return nullptr;
}

bool Active(const engine::Ref<engine::Component>& c) { return c && c->isActiveAndEnabled(); }
}  // namespace

// References are looked up again only when the load count changes, because a reload replaces the
// scene's objects. sceneSeen_ starts at -1, so a count of 0 also triggers the first lookup.
void AutoPlayer::FindScene(Engine& engine) {
    if (sceneSeen_ == engine.sceneLoadCount()) return;
    sceneSeen_ = engine.sceneLoadCount();
    auto* s = engine.FindObjectOfType<Success_Panel>(true);
    auto* g = engine.FindObjectOfType<GameOver_Panel>(true);
    successPanel_ = s;
    gameOverPanel_ = g;
    answerButtons_.clear();
    for (auto* b : engine.FindObjectsOfType<InputButtonAnswer>(true)) answerButtons_.emplace_back(b);
}

// The same seed repeats the same choices, while the XOR keeps this generator from starting on the
// very number that was passed in.
AutoPlayer::AutoPlayer(int matches, int accuracy, uint64_t seed)
    : matches_(matches), accuracy_(accuracy), rng_(seed ^ 0x9e3779b97f4a7c15ULL) {}

// The remainder runs from 0 to 99: 70 is true for 0 to 69, 0 is never true and 100 always is. A
// number is consumed even at 0 percent, which is why the reward code tests its percentage before
// calling.
bool AutoPlayer::Draw(int percent) { return static_cast<int>(rng_() % 100) < percent; }

void AutoPlayer::SetRewardHabits(int watch, int tap) {
    watchPercent_ = watch;
    tapPercent_ = tap;
}

// While a video plays nothing else is pressed: it is watched to the end, or
// closed as soon as its close control shows.
bool AutoPlayer::WatchVideo(Engine& engine) {
    engine::DesktopAdNetwork* net = Network();
    const bool playing = net && net->playing();
    if (!playing) {
        // The video ended without being closed here. Closing it early clears videoSeen_, so such a
        // video is not counted as watched as well.
        if (videoSeen_ && watchThisVideo_) ++current_.videosWatched;
        videoSeen_ = false;
        return false;
    }
    // Decided on the first frame of a video and kept until it ends; a draw on every frame would
    // soon close nearly all of them.
    if (!videoSeen_) {
        videoSeen_ = true;
        watchThisVideo_ = watchPercent_ > 0 && Draw(watchPercent_);
    }
    if (!watchThisVideo_ && net->playing()->Closable() && PressIfPressable(engine, "VideoCloseButton")) {
        ++current_.videosClosedEarly;
        videoSeen_ = false;
    }
    return true;
}

// On an end panel: the video offer (the success panel's x3, the game-over
// payout), decided once per panel.
bool AutoPlayer::TakeOffer(Engine& engine) {
    // The decision holds until CompleteAfterReload clears offerDecided_ for the next match.
    if (!offerDecided_) {
        offerDecided_ = true;
        takeOffer_ = watchPercent_ > 0 && Draw(watchPercent_);
        offerWait_ = kOfferWaitFrames;
    }
    if (!takeOffer_) return false;
    // Each end panel has its own offer button, so both names are tried. Once one is pressed, later
    // frames fall through to the ordinary collect.
    if (PressIfPressable(engine, "TripleOffer") || PressIfPressable(engine, "CollectVideoButton")) {
        takeOffer_ = false;
        return true;
    }
    // While no offer can be pressed, 90 calls are spent here; the 90th drops the offer and the
    // next call goes on to collect.
    if (--offerWait_ <= 0) takeOffer_ = false;  // no video came: collect as usual
    return true;
}

void AutoPlayer::TapBubbles(Engine& engine) {
    if (tapPercent_ <= 0) return;
    for (BubbleScript* bubble : engine.FindObjectsOfType<BubbleScript>()) {
        GameObject& o = bubble->gameObject();
        bool seen = false;
        for (auto& r : bubblesSeen_) seen = seen || r.get() == &o;
        if (seen) continue;
        // Remembered before the draw, so a bubble gets one chance in the match however many frames
        // it stays on screen.
        bubblesSeen_.emplace_back(&o);
        if (Draw(tapPercent_) && PressObject(engine, o)) {
            ++current_.bubblesTapped;
            // One tap per frame: bubbles not reached yet stay unrecorded and get their draw on a
            // later frame.
            return;
        }
    }
}

// Returns true only when a press was queued. On false nothing is queued and no cooldown starts, so
// the caller can try another button in the same frame.
bool AutoPlayer::PressObject(Engine& engine, GameObject& obj) {
    auto* rect = obj.GetComponent<engine::RectTransform>();
    auto* button = obj.GetComponent<engine::Button>();
    if (!rect || !button || !obj.activeInHierarchy() || !button->IsInteractable()) return false;
    glm::vec2 at = rect->CanvasCenter();
    // Only press what a person could press: the button must be the topmost
    // target at its centre (not hidden behind a panel, not at scale 0).
    if (rect->CanvasSize().x < 1.0f || rect->CanvasSize().y < 1.0f) return false;
    if (ButtonAbove(engine.events().RaycastTop(engine, at)) != button) return false;
    // Down and up are queued together at the same point, which makes a complete click.
    engine::Input::QueuePointerDown(at);
    engine::Input::QueuePointerUp(at);
    cooldown_ = kPressCooldownFrames;
    return true;
}

// A name that is not found counts as not pressable, so callers can chain several names.
bool AutoPlayer::PressIfPressable(Engine& engine, const std::string& name) {
    GameObject* obj = engine.Find(name);
    return obj && PressObject(engine, *obj);
}

void AutoPlayer::AnswerButtons(Engine& engine) {
    std::vector<InputButtonAnswer*> good, wrong;
    for (auto& ref : answerButtons_) {
        auto* b = static_cast<InputButtonAnswer*>(ref.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        auto* button = b->gameObject().GetComponent<engine::Button>();
        if (!button || !button->IsInteractable() || !b->interactable()) continue;
        (b->goodAnswer ? good : wrong).push_back(b);
    }
    if (good.empty() && wrong.empty()) return;
    // With accuracy 70, draws 0 to 69 pick a good button. If the chosen side is empty the other is
    // used, and since both being empty has returned above, the modulo below never divides by zero.
    bool right = Draw(accuracy_) || wrong.empty();
    auto& pool = right && !good.empty() ? good : wrong;
    PressObject(engine, pool[rng_() % pool.size()]->gameObject());
}

// Types one key event per call: down on one call, up on the next. "CAT" and its Return take eight
// calls. The key stays at the front of the list while held, so the release names the same key as
// the press.
void AutoPlayer::TypeAnswer(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->currentQuestion) return;
    if (keyHeld_) {
        engine::Input::QueueKeyUp(keysToType_.front());
        keysToType_.erase(keysToType_.begin());
        keyHeld_ = false;
        return;
    }
    if (keysToType_.empty()) {
        // The list is also empty once the word has been typed; this flag stops a second attempt
        // until WatchQuestions sees a new question.
        if (typedThisQuestion_) return;
        typedThisQuestion_ = true;
        const QA& qa = *gm->currentQuestion;
        std::string word = qa.goodAnswer;
        // A miss types one of the listed wrong answers, or the good answer with an X added when
        // none is listed.
        if (!Draw(accuracy_)) word = qa.wrongAnswer.empty() ? word + "X" : qa.wrongAnswer[rng_() % qa.wrongAnswer.size()];
        // Only letters are typed: "New York" becomes N, E, W, Y, O, R, K.
        for (char c : word)
            if (std::isalpha(static_cast<unsigned char>(c)))
                keysToType_.push_back(engine::KeyFromName(std::string(1, static_cast<char>(std::toupper(c)))));
        keysToType_.push_back(engine::KeyCode::Return);
    }
    engine::Input::QueueKeyDown(keysToType_.front());
    keyHeld_ = true;
    (void)engine;
}

void AutoPlayer::WatchQuestions() {
    // A question starts when the director puts one on screen; the turn
    // counter alone moves as soon as the previous question is scored.
    GameManager* gm = GameManager::instance.get();
    bool shown = gm && gm->questionDisplay && gm->currentQuestion;
    bool started = shown && !questionShown_;
    // Stored before the early return, so that a question leaving the screen is noticed and the
    // next one counts as a start.
    questionShown_ = shown;
    if (!started) return;
    current_.questionIndexes.push_back(gm->currentQuestion->index);
    if (gm->typingActivate) current_.typed = true;
    // Keys left over from the previous question must not run into this one.
    typedThisQuestion_ = false;
    keysToType_.clear();
    keyHeld_ = false;
}

// Takes the scores while the match's objects still exist; the reload that follows replaces them. A
// missing manager or player leaves the record's defaults.
void AutoPlayer::FinishMatch(bool won) {
    GameManager* gm = GameManager::instance.get();
    current_.won = won;
    if (gm) {
        if (gm->player) current_.playerScore = gm->player->score;
        current_.botScores.clear();
        for (auto& b : gm->opponent)
            if (b) current_.botScores.push_back(b->score);
        current_.league = gm->isLeague;
        if (!gm->opponent.empty() && gm->opponent.front())
            current_.kind = static_cast<int>(gm->opponent.front()->currentPourcentage.type);
    }
    if (auto* cm = CurrencyManager::Instance.get()) current_.pending = cm->TMPCurrency;
    finished_ = true;
}

// Runs once the scene has loaded again, so the saved values include what the end of the match
// wrote. The per-match flags are cleared here for the next match.
void AutoPlayer::CompleteAfterReload() {
    current_.levelAfter = Level();
    current_.rankAfter = Rank();
    current_.balanceAfter = Balance();
    records_.push_back(current_);
    current_ = {};
    inMatch_ = false;
    finished_ = false;
    offerDecided_ = false;
    bubblesSeen_.clear();
    questionShown_ = false;
}

void AutoPlayer::BeforeFrame(Engine& engine) {
    FindScene(engine);
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (WatchVideo(engine)) return;
    if (finished_) {
        // lastLoad_ was taken at the play press, so a different count means the end panel has led
        // to a reload.
        if (engine.sceneLoadCount() != lastLoad_) {
            CompleteAfterReload();
            return;
        }
        if (TakeOffer(engine)) return;
        if (!PressIfPressable(engine, "CollectButton")) PressIfPressable(engine, "RestartButton");
        return;
    }
    if (!inMatch_) {
        if (static_cast<int>(records_.size()) >= matches_) return;
        // Repeated on each frame until the play press succeeds, so the "before" values are those
        // of the moment the match starts.
        current_ = {};
        current_.levelBefore = Level();
        current_.rankBefore = Rank();
        current_.balanceBefore = Balance();
        if (PressIfPressable(engine, "PlayButton")) {
            inMatch_ = true;
            lastLoad_ = engine.sceneLoadCount();
        }
        return;
    }
    WatchQuestions();
    if (Active(successPanel_)) return FinishMatch(true);
    if (Active(gameOverPanel_)) return FinishMatch(false);
    TapBubbles(engine);
    // A bubble tap has just used this frame's press; answering as well would put two clicks in one
    // frame.
    if (cooldown_ > 0) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->questionDisplay) return;
    if (gm->typingActivate) {
        if (ManageKeyboard::instance && ManageKeyboard::instance->isActiveAndEnabled()) TypeAnswer(engine);
    } else {
        AnswerButtons(engine);
    }
}

std::string AutoPlayer::SummaryLine(int n, const MatchRecord& r) {
    std::string bots;
    // Scores 3 and 5 are joined as "3-5".
    for (int s : r.botScores) bots += (bots.empty() ? "" : "-") + std::to_string(s);
    return fmt::format("match {}: {} {} vs {}{}, level {}->{}, rank {}->{}, balance {}->{} (pending {})", n,
                       r.won ? "won " : "lost", r.playerScore, bots, r.typed ? ", typed" : "", r.levelBefore,
                       r.levelAfter, r.rankBefore, r.rankAfter, r.balanceBefore, r.balanceAfter, r.pending);
}

std::string AutoPlayer::ReportJson(const std::vector<MatchRecord>& records, uint64_t seed) {
    engine::Json matches = engine::Json::array();
    for (auto& r : records) {
        matches.push_back({{"won", r.won},
                           {"playerScore", r.playerScore},
                           {"botScores", r.botScores},
                           {"questionIndexes", r.questionIndexes},
                           {"typed", r.typed},
                           {"levelBefore", r.levelBefore},
                           {"levelAfter", r.levelAfter},
                           {"rankBefore", r.rankBefore},
                           {"rankAfter", r.rankAfter},
                           {"balanceBefore", r.balanceBefore},
                           {"balanceAfter", r.balanceAfter},
                           {"pending", r.pending},
                           {"videosWatched", r.videosWatched},
                           {"videosClosedEarly", r.videosClosedEarly},
                           {"bubblesTapped", r.bubblesTapped}});
    }
    engine::Json report = {{"seed", seed}, {"matches", matches}};
    return report.dump(2);
}

/*
 * Plays matches unattended by queuing pointer and key input, one step per call of BeforeFrame.
 * Each call goes down a fixed ladder: the consent question, a running video, the steps after a
 * finished match, the start of a new one, and last the question on screen; a step that takes the
 * frame ends the call. A MatchRecord fills up along the way and is stored only after the scene has
 * reloaded and the visits to shop and treasure room are over. The random choices share one seeded
 * generator, so adding or removing a draw changes the later ones. The functions at the end turn
 * the records into text and JSON.
 */
#include "autoplay/autoplay.h"

#include <cctype>

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "economy/tr_chest.h"
#include "economy/tr_chest_manager.h"
#include "economy/tr_key_manager.h"
#include "platform/json.h"
#include "match/game_manager.h"
#include "director/qa.h"
#include "match/game_over_panel.h"
#include "match/player_script.h"
#include "match/success_panel.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"
#include "screens/input_button_answer.h"
#include "screens/manage_keyboard.h"
#include "world/league_panel.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"
#include "rewards/bubble_script.h"

using engine::Engine;
using engine::GameObject;

namespace {
// BeforeFrame skips this many calls after a press, which gives the screen time to react before the
// next decision.
constexpr int kPressCooldownFrames = 6;
// After a reload, time for the title screen and the room's offer to show.
constexpr int kSettleFrames = 60;
// How long the autoplayer waits for a video offer to appear on an end panel.
constexpr int kOfferWaitFrames = 90;

// The cast gives null when another kind of ad network is installed, and WatchVideo then takes it
// that no video is playing.
engine::DesktopAdNetwork* Network() {
    return dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
}

// These three read the saved values and not the scene's objects, so they can be asked at any time,
// also right after a reload.
int Level() { return engine::PlayerPrefs::GetInt("LM_CurrentLevel", 1); }
int Rank() { return engine::PlayerPrefs::GetInt("Rank", 1); }
int Balance() { return engine::PlayerPrefs::GetInt("TotalCurrencyKey", 0); }

// A raycast can hit a label or icon inside a button, so the search climbs the parents until it
// meets one. It gives null when nothing was hit or no parent is a button.
engine::Button* ButtonAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<engine::Button>()) return b;
    return nullptr;
}

bool Active(const engine::Ref<engine::Component>& c) { return c && c->isActiveAndEnabled(); }
}  // namespace

void AutoPlayer::FindScene(Engine& engine) {
    // The lookups run once per scene load, because a reload replaces the objects. Whether a panel
    // is showing is asked later, through Active.
    if (sceneSeen_ == engine.sceneLoadCount()) return;
    sceneSeen_ = engine.sceneLoadCount();
    auto* s = engine.FindObjectOfType<Success_Panel>(true);
    auto* g = engine.FindObjectOfType<GameOver_Panel>(true);
    successPanel_ = s;
    gameOverPanel_ = g;
    answerButtons_.clear();
    for (auto* b : engine.FindObjectsOfType<InputButtonAnswer>(true)) answerButtons_.emplace_back(b);
    leaguePanel_ = engine.FindObjectOfType<League_Panel>(true);
    // The ids are replaced only when a world is found, so a scene without one keeps the last list
    // for LeagueAtEnd.
    if (auto* world = engine.FindObjectOfType<WorldScript>(true)) {
        leagueIds_.clear();
        for (auto& loc : world->listLocalisation) leagueIds_.push_back(loc.IDLocalisation);
    }
}

// A negative kind means normal play, 0 onboarding levels, 2 league matches only, and any other
// value levels past the onboarding.
void AutoPlayer::SetKind(int kind) { kind_ = kind; }

// Normal play: the league once it is open, the title's play control
// otherwise. With one kind asked for: league matches only (waiting on the
// league screen while its chrono runs), or title matches at a level of that
// kind (the level is set back before each one).
bool AutoPlayer::StartOfKind(Engine& engine) {
    // The result is true only when the press that starts a match was queued. Opening or closing
    // the league gives false, and BeforeFrame asks again on a later frame.
    const bool onLeague = Active(leaguePanel_);
    if (kind_ == 2) {
        if (onLeague) return LeagueStep(engine);
        PressIfPressable(engine, "LeagueButton");
        return false;
    }
    // leagueWaits_ is set once the league had no match to offer and is cleared when a match
    // starts. Without it, normal play would open and close the league over and over and never get
    // to the title's play control.
    if (kind_ < 0 && !onLeague && !leagueWaits_ && PressIfPressable(engine, "LeagueButton")) return false;
    if (onLeague) {
        if (kind_ < 0) return LeagueStep(engine);
        PressIfPressable(engine, "LeagueCloseButton");
        return false;
    }
    if (kind_ >= 0) SetLevelForKind();
    return PressIfPressable(engine, "PlayButton");
}

void AutoPlayer::SetLevelForKind() {
    LevelManagerGame* lvl = LevelManager::Game();
    if (!lvl) return;
    const bool onboarding = lvl->CurrentLevelIndex <= lvl->onBoardingLevel;
    // A level already on the wanted side is left alone. With onBoardingLevel 3, kind 0 turns level
    // 5 into 1 and keeps level 2, while kind 1 turns level 2 into 4 and keeps level 5.
    if (onboarding == (kind_ == 0)) return;
    const int level = kind_ == 0 ? 1 : lvl->onBoardingLevel + 1;
    lvl->StartLevel(level);
    // Level() reads the saved value, so it is written together with the running one.
    engine::PlayerPrefs::SetInt(LevelManager::Key_CurrentLevel, level);
}

bool AutoPlayer::LeagueStep(Engine& engine) {
    if (PressIfPressable(engine, "LeaguePlayButton")) return true;
    // Once the chrono is over the free unlock shows; while it runs (on the
    // simulated clock) a normal match is played meanwhile.
    if (PressIfPressable(engine, "LeagueWonViewNextButton") || PressIfPressable(engine, "LeagueLostViewNextButton"))
        return false;
    // Reached when there is neither a match to play nor a result view to leave. The flag matters
    // only in normal play: for kind 2, StartOfKind does not look at it and opens the league again.
    if (PressIfPressable(engine, "LeagueCloseButton")) leagueWaits_ = true;
    return false;
}

// Reads the outcome from the saved values: the id itself is 1 for an unlocked place, and the id
// with WIN_ in front is 1 for a won one. The ids come from FindScene, so before a scene with a
// world has been seen the result is empty.
AutoPlayer::LeagueEnd AutoPlayer::LeagueAtEnd() const {
    LeagueEnd end;
    for (const auto& id : leagueIds_) {
        if (engine::PlayerPrefs::GetInt(id, 0) == 1) end.unlocked.push_back(id);
        if (engine::PlayerPrefs::GetInt("WIN_" + id, 0) == 1) ++end.wins;
    }
    return end;
}

AutoPlayer::AutoPlayer(int matches, int accuracy, uint64_t seed, int shopPercent)
    : matches_(matches), accuracy_(accuracy), shopPercent_(shopPercent), rng_(seed ^ 0x9e3779b97f4a7c15ULL) {}

// True for remainders below percent: 30 succeeds on 0 to 29, 0 never does and 100 always does.
// Each call uses up one random number, even when the outcome is certain.
bool AutoPlayer::Draw(int percent) { return static_cast<int>(rng_() % 100) < percent; }

void AutoPlayer::SetRewardHabits(int watch, int tap) {
    watchPercent_ = watch;
    tapPercent_ = tap;
}

// While a video plays nothing else is pressed: it is watched to the end, or
// closed as soon as its close control shows.
bool AutoPlayer::WatchVideo(Engine& engine) {
    // Returns true as long as a video holds the screen, which makes BeforeFrame stop there.
    engine::DesktopAdNetwork* net = Network();
    const bool playing = net && net->playing();
    if (!playing) {
        // The first call without a video after one was seen marks its end. It counts as watched
        // only if that was the choice made at its start.
        if (videoSeen_ && watchThisVideo_) ++current_.videosWatched;
        videoSeen_ = false;
        return false;
    }
    if (!videoSeen_) {
        videoSeen_ = true;
        // Chosen once, on the first frame of the video. At 0 percent the draw is skipped
        // altogether, so no random number is used.
        watchThisVideo_ = watchPercent_ > 0 && Draw(watchPercent_);
    }
    // A video that is not to be watched still runs until it can be closed, and the attempt is
    // repeated on each call until the press goes through.
    if (!watchThisVideo_ && net->playing()->Closable() && PressIfPressable(engine, "VideoCloseButton")) {
        ++current_.videosClosedEarly;
        videoSeen_ = false;
    }
    return true;
}

// On an end panel: the video offer (the success panel's x3 or the league
// win's outfit, the game-over payout), decided once per panel.
bool AutoPlayer::TakeOffer(Engine& engine) {
    // True tells BeforeFrame to leave the end panel alone for this frame; false lets it press the
    // collect or restart controls. CompleteAfterReload clears offerDecided_, so the next match
    // decides afresh.
    if (!offerDecided_) {
        offerDecided_ = true;
        takeOffer_ = watchPercent_ > 0 && Draw(watchPercent_);
        offerWait_ = kOfferWaitFrames;
    }
    if (!takeOffer_) return false;
    if (PressIfPressable(engine, "TripleOffer") || PressIfPressable(engine, "CollectVideoButton") ||
        PressIfPressable(engine, "UnlockLeagueRewardButton")) {
        // Dropping the wish keeps the offer from being pressed a second time if the panel is still
        // there after the video.
        takeOffer_ = false;
        return true;
    }
    // Only calls that find no offer count toward the wait. On the 90th the wish is dropped but the
    // frame is still held, so collecting begins with the call after it.
    if (--offerWait_ <= 0) takeOffer_ = false;  // no video came: collect as usual
    return true;
}

void AutoPlayer::TapBubbles(Engine& engine) {
    if (tapPercent_ <= 0) return;
    for (BubbleScript* bubble : engine.FindObjectsOfType<BubbleScript>()) {
        GameObject& o = bubble->gameObject();
        bool seen = false;
        // The decision belongs to the bubble object, so each one is drawn for once however many
        // frames it stays in view.
        for (auto& r : bubblesSeen_) seen = seen || r.get() == &o;
        if (seen) continue;
        // A bubble floats in from beside the screen: a player sees it (and
        // decides) once it is in view.
        auto* rect = o.GetComponent<engine::RectTransform>();
        if (!rect || !engine::Canvas::OnScreen(rect->CanvasCenter())) continue;
        // Noted before the draw, so a bubble that was declined, or whose press failed, is not
        // tried again. One still out of view is not noted and gets its turn later.
        bubblesSeen_.emplace_back(&o);
        if (Draw(tapPercent_) && PressObject(engine, o)) {
            ++current_.bubblesTapped;
            // One press per frame is enough. It sets the cooldown, which BeforeFrame checks before
            // it goes on to the question.
            return;
        }
    }
}

// Queues a press and release at the button's centre and starts the cooldown; on false nothing was
// queued. True means only that the input is on its way, so callers look for the effect on later
// frames.
bool AutoPlayer::PressObject(Engine& engine, GameObject& obj) {
    auto* rect = obj.GetComponent<engine::RectTransform>();
    auto* button = obj.GetComponent<engine::Button>();
    if (!rect || !button || !obj.activeInHierarchy() || !button->IsInteractable()) return false;
    glm::vec2 at = rect->CanvasCenter();
    // Only press what a person could press: the button must be the topmost
    // target at its centre (not hidden behind a panel, not at scale 0).
    if (rect->CanvasSize().x < 1.0f || rect->CanvasSize().y < 1.0f) return false;
    if (ButtonAbove(engine.events().RaycastTop(engine, at)) != button) return false;
    engine::Input::QueuePointerDown(at);
    engine::Input::QueuePointerUp(at);
    cooldown_ = kPressCooldownFrames;
    return true;
}

// A name that is not in the scene gives false, like a button that cannot be pressed. This lets
// callers try the controls of several screens in turn without knowing which one is showing.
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
        // A button that does not accept input at the moment joins neither pool, so between
        // questions both can be empty and nothing is pressed.
        if (!button || !button->IsInteractable() || !b->interactable()) continue;
        (b->goodAnswer ? good : wrong).push_back(b);
    }
    if (good.empty() && wrong.empty()) return;
    // The pool picked here is never empty, which the remainder below depends on. Without wrong
    // buttons the choice is forced to right, and a right choice without good buttons falls back to
    // the wrong ones.
    bool right = Draw(accuracy_) || wrong.empty();
    auto& pool = right && !good.empty() ? good : wrong;
    PressObject(engine, pool[rng_() % pool.size()]->gameObject());
}

void AutoPlayer::TypeAnswer(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->currentQuestion) return;
    // A key takes two calls: down on one, up on the next. It stays at the front of the list until
    // it is released, so both events name the same key.
    if (keyHeld_) {
        engine::Input::QueueKeyUp(keysToType_.front());
        keysToType_.erase(keysToType_.begin());
        keyHeld_ = false;
        return;
    }
    if (keysToType_.empty()) {
        // The list is empty both before typing and after the last key. The flag tells the two
        // apart and keeps a question from being answered twice.
        if (typedThisQuestion_) return;
        typedThisQuestion_ = true;
        const QA& qa = *gm->currentQuestion;
        std::string word = qa.goodAnswer;
        // When the question has no wrong answers to pick from, an added X makes one: PARIS becomes
        // PARISX.
        if (!Draw(accuracy_)) word = qa.wrongAnswer.empty() ? word + "X" : qa.wrongAnswer[rng_() % qa.wrongAnswer.size()];
        // Only letters are typed, in upper case, so New York goes in as NEWYORK followed by
        // Return. The cast is needed because isalpha is undefined for negative char values.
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
    // Only the change from hidden to shown counts as a start, so a question is recorded once
    // however long it stays up. If the display goes off and on again, that is a new start.
    bool started = shown && !questionShown_;
    questionShown_ = shown;
    if (!started) return;
    current_.questionIndexes.push_back(gm->currentQuestion->index);
    // Set but never cleared here, so a single typed question marks the whole match as typed.
    if (gm->typingActivate) current_.typed = true;
    typedThisQuestion_ = false;
    // Keys left over from the last question must not run into the new answer.
    keysToType_.clear();
    keyHeld_ = false;
}

// Copies the scores and match details while the managers of this scene still exist, since the end
// panel leads to a reload. BeforeFrame calls it as soon as an end panel is active, and setting
// finished_ keeps it from being called again for the same match.
void AutoPlayer::FinishMatch(bool won) {
    GameManager* gm = GameManager::instance.get();
    current_.won = won;
    if (gm) {
        if (gm->player) current_.playerScore = gm->player->score;
        current_.botScores.clear();
        for (auto& b : gm->opponent)
            if (b) current_.botScores.push_back(b->score);
        current_.league = gm->isLeague;
        if (gm->isLeague && gm->scriptLeague) current_.localisation = gm->scriptLeague->currentLoc.IDLocalisation;
        // The first bot stands for the whole match here: the kind and the source of the accuracy
        // row are taken from it alone.
        if (!gm->opponent.empty() && gm->opponent.front()) {
            current_.kind = static_cast<int>(gm->opponent.front()->currentPourcentage.type);
            current_.rowFromLevel = gm->opponent.front()->currentPourcentage.fromLevel;
        }
    }
    // Read before any control of the end panel is pressed, so it is the amount still waiting to be
    // collected.
    if (auto* cm = CurrencyManager::Instance.get()) current_.pending = cm->TMPCurrency;
    finished_ = true;
}

// Runs once AfterMatch has nothing left to do, so the closing balance already includes what was
// spent in the shop and won from chests.
void AutoPlayer::CompleteAfterReload() {
    current_.levelAfter = Level();
    current_.rankAfter = Rank();
    current_.balanceAfter = Balance();
    current_.keys = engine::PlayerPrefs::GetInt(TR_KeyManager::CURRENT_TREASURE_KEY_NUMBER_KEY, 0);
    if (auto* shop = ShopManager::Instance())
        for (const auto& item : shop->listItems()) {
            // Items reserved for the league cannot be bought, and counting them would keep the
            // whole-shop mark out of reach.
            if (!item || item->UnlockLeague) continue;
            ++current_.buyableItems;
            current_.buyableOwned += item->IsUnlocked() ? 1 : 0;
        }
    records_.push_back(current_);
    // From here on the per-match state goes back to its starting values. A new field of that sort
    // needs its reset here, or it leaks into the next match.
    current_ = {};
    inMatch_ = false;
    finished_ = false;
    offerDecided_ = false;
    bubblesSeen_.clear();
    questionShown_ = false;
    between_ = Between::None;
}

namespace {
// A category of the shop that a purchase can still draw from.
bool HasCandidates(const ItemCategory* c) {
    if (!c) return false;
    for (auto& item : c->Items())
        if (item && !item->IsUnlocked() && !item->UnlockLeague) return true;
    return false;
}
}  // namespace

// The shop: one affordable unlock, wait for its draw, back to the title.
bool AutoPlayer::Shop(Engine& engine) {
    // Works through the visit over many frames: choose a tab, buy, wait for the draw, leave. The
    // result is always true, and the visit ends by setting between_ back to Waiting.
    auto* shop = ShopManager::Instance();
    if (!tabChosen_) {
        // A tab at random among those with something left to draw.
        tabChosen_ = true;
        std::vector<std::string> tabs;
        for (auto& c : shop->_itemCategories)
            if (HasCandidates(c.get())) tabs.push_back(ShopTab::ObjectName(c->ShopItemCategory()));
        if (!tabs.empty()) {
            const std::string& tab = tabs[rng_() % tabs.size()];
            // A tab that is already selected needs no press. If the chosen tab cannot be pressed,
            // the visit goes on with the one that is open.
            if (!shop->CurrentCategorySelected() || ShopTab::ObjectName(shop->CurrentCategorySelected()->ShopItemCategory()) != tab)
                if (PressIfPressable(engine, tab)) return true;
        }
    }
    if (!bought_) {
        if (PressIfPressable(engine, "BuyButton")) {
            bought_ = true;
            return true;
        }
        // The purchase button refreshes twice a second.
        if (++waitFrames_ < 60) return true;
        // After 60 calls without a pressable button the purchase is given up. The flag is set all
        // the same, so that the visit moves on to the exit.
        bought_ = true;
    }
    // While the shop takes no input the draw is still running, and neither the count nor the way
    // out is touched.
    if (!shop->CanInteract()) return true;
    current_.itemsUnlocked += std::max(0, shop->UnlockedItems() - unlockedBefore_);
    // shopDecided_ stays set, so AfterMatch does not send the autoplayer back into the shop for
    // the same match.
    if (PressIfPressable(engine, "ShopBackButton")) between_ = Between::Waiting;
    return true;
}

// Every chest while keys last, then home (or no thanks once they run out).
bool AutoPlayer::TreasureRoom(Engine& engine) {
    auto* chests = TR_ChestManager::Instance();
    auto* keys = TR_KeyManager::Instance();
    // One chest at a time: the next once this one has paid.
    if (opening_ && !opening_->HasBeenRecolted() && keys->HasKeyLeft()) return true;
    // The comma drops the result of the press and returns true either way, so the exit is tried
    // again until it works. Leaving the room shows up as a scene reload, which BeforeFrame
    // handles. This check comes before the one for keys because the two cases leave by different
    // buttons.
    if (chests->AllChestsAreUnlocked()) return PressIfPressable(engine, "HomeButton"), true;
    if (!keys->HasKeyLeft()) return PressIfPressable(engine, "NoThanksButton"), true;
    for (size_t i = 0; i < chests->_allChests.size(); ++i) {
        auto& chest = chests->_allChests[i];
        if (!chest || chest->HasBeenRecolted()) continue;
        if (PressIfPressable(engine, fmt::format("ChestButton{}", i))) {
            ++current_.chestsOpened;
            opening_ = chest;
        }
        // Returns after the first unopened chest whether or not the press went through, so chests
        // are opened in list order and a failed press is repeated on a later frame.
        return true;
    }
    return true;
}

// True means there is still something to do between matches; false lets BeforeFrame store the
// record.
bool AutoPlayer::AfterMatch(Engine& engine) {
    // None means this is the first call since the match ended, so the settling time and the shop
    // decision start afresh.
    if (between_ == Between::None) {
        between_ = Between::Waiting;
        waitFrames_ = 0;
        shopDecided_ = false;
    }
    if (between_ == Between::Shopping) return Shop(engine);
    if (between_ == Between::InRoom) return TreasureRoom(engine);
    if (++waitFrames_ < kSettleFrames) return true;
    // The room is offered before the shop is considered, so coins from the chests already count
    // when the price is compared with the balance.
    if (PressIfPressable(engine, "GoToChestRoomButton")) {
        between_ = Between::InRoom;
        roomStartBalance_ = Balance();
        return true;
    }
    if (!shopDecided_) {
        shopDecided_ = true;
        auto* shop = ShopManager::Instance();
        const bool affordable = shop->CurrentUnlockPrice() <= Balance();
        // The draw comes before the price check, so it uses one random number even when nothing is
        // affordable. If the button cannot be pressed, the visit is skipped for this match.
        if (Draw(shopPercent_) && affordable && PressIfPressable(engine, "ShopButton")) {
            between_ = Between::Shopping;
            bought_ = false;
            tabChosen_ = false;
            waitFrames_ = 0;
            // The count before the purchase, against which Shop measures what was unlocked.
            unlockedBefore_ = shop->UnlockedItems();
            return true;
        }
    }
    return false;
}

// The privacy question covers everything until it is answered.
bool AutoPlayer::AnswerConsent(Engine& engine) {
    GameObject* accept = engine.Find("ConsentAcceptButton");
    if (!accept || !accept->activeInHierarchy()) return false;
    // Without an answer no guess is made: the problem is noted and the frame is held, so play
    // stands still as long as the question is up.
    if (consentAnswer_.empty()) {
        problem_ = "the privacy question was asked and autoplay has no answer: add --consent-answer accept|refuse";
        return true;
    }
    // Any answer other than accept presses the refuse button.
    PressIfPressable(engine, consentAnswer_ == "accept" ? "ConsentAcceptButton" : "ConsentRefuseButton");
    return true;
}

// The order of the checks is part of the logic. Consent and videos lie over everything else, so
// they come before the match states, and the cooldown comes before all of them so that no press
// follows too closely on another.
void AutoPlayer::BeforeFrame(Engine& engine) {
    FindScene(engine);
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (AnswerConsent(engine)) return;
    if (WatchVideo(engine)) return;
    if (finished_) {
        // lastLoad_ was noted when the match began, so a different count means the end panel has
        // been left and the scene is new. Until then the code below keeps working on the panel.
        if (engine.sceneLoadCount() != lastLoad_) {
            // The room's exit reloads the scene too; the record waits for it.
            lastLoad_ = engine.sceneLoadCount();
            if (between_ == Between::InRoom) {
                // What the room paid is the rise in balance since it was entered. Going back to
                // Waiting with a zero count gives the reloaded title its settling time again.
                current_.chestCoins += Balance() - roomStartBalance_;
                between_ = Between::Waiting, waitFrames_ = 0;
            }
            reloaded_ = true;
        }
        if (reloaded_) {
            if (!AfterMatch(engine)) {
                reloaded_ = false;
                CompleteAfterReload();
            }
            return;
        }
        // The offer has to come before the collect controls, since pressing one of those would
        // leave the panel and lose the video.
        if (TakeOffer(engine)) return;
        for (const char* name : {"CollectButton", "RestartButton", "LostItButton", "LeagueBackButton"})
            if (PressIfPressable(engine, name)) break;
        return;
    }
    if (!inMatch_) {
        // Once enough matches are recorded no new one is started; consent and videos are still
        // handled above.
        if (static_cast<int>(records_.size()) >= matches_) return;
        // Filled in again on each call until a match really starts, so the opening values are
        // those read on the frame of the starting press.
        current_ = {};
        current_.levelBefore = Level();
        current_.rankBefore = Rank();
        current_.balanceBefore = Balance();
        if (StartOfKind(engine)) {
            leagueWaits_ = false;
            inMatch_ = true;
            lastLoad_ = engine.sceneLoadCount();
        }
        return;
    }
    // Must run before anything is answered, because it resets the typing state for a new question.
    WatchQuestions();
    if (Active(successPanel_)) return FinishMatch(true);
    if (Active(gameOverPanel_)) return FinishMatch(false);
    TapBubbles(engine);
    // A bubble was just tapped, so the answer waits until the cooldown is over.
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
    // Scores 3 and 5 become 3-5, with no dash in front of the first.
    for (int s : r.botScores) bots += (bots.empty() ? "" : "-") + std::to_string(s);
    const std::string where = r.league ? ", league at " + r.localisation : "";
    std::string extra;
    if (r.itemsUnlocked) extra += fmt::format(", {} item{} unlocked", r.itemsUnlocked, r.itemsUnlocked > 1 ? "s" : "");
    if (r.chestsOpened) extra += fmt::format(", {} chest{} opened", r.chestsOpened, r.chestsOpened > 1 ? "s" : "");
    return fmt::format("match {}: {} {} vs {}{}{}, level {}->{}, rank {}->{}, balance {}->{} (pending {}), keys {}{}", n,
                       r.won ? "won " : "lost", r.playerScore, bots, r.typed ? ", typed" : "", where, r.levelBefore,
                       r.levelAfter, r.rankBefore, r.rankAfter, r.balanceBefore, r.balanceAfter, r.pending, r.keys,
                       extra);
}

// Match numbers start at 1, so 0 is free to mean not reached. The two marks keep the first match
// that meets them, while the item counts end up as those of the last record.
ShopPace MeasureShopPace(const std::vector<MatchRecord>& records) {
    ShopPace pace;
    for (size_t i = 0; i < records.size(); ++i) {
        const MatchRecord& r = records[i];
        const int n = static_cast<int>(i) + 1;
        if (!pace.firstUnlockMatch && r.itemsUnlocked > 0) pace.firstUnlockMatch = n;
        // Without the check for more than zero items, a match recorded with no shop would pass as
        // a complete one, 0 of 0. With 2 of 4 owned after the first match and 4 of 4 after the
        // second, the mark is 2.
        if (!pace.wholeShopMatch && r.buyableItems > 0 && r.buyableOwned == r.buyableItems) pace.wholeShopMatch = n;
        pace.owned = r.buyableOwned;
        pace.items = r.buyableItems;
    }
    return pace;
}

std::string AutoPlayer::ShopPaceLine(const ShopPace& pace) {
    auto at = [](int n) { return n ? fmt::format("at match {}", n) : std::string("not reached"); };
    return fmt::format("shop: first unlock {}, whole shop {}, {} of {} items owned", at(pace.firstUnlockMatch),
                       at(pace.wholeShopMatch), pace.owned, pace.items);
}

std::string AutoPlayer::ReportJson(const std::vector<MatchRecord>& records, uint64_t seed, const LeagueEnd& league) {
    engine::Json matches = engine::Json::array();
    for (auto& r : records) {
        matches.push_back({{"won", r.won},
                           {"playerScore", r.playerScore},
                           {"botScores", r.botScores},
                           {"questionIndexes", r.questionIndexes},
                           {"typed", r.typed},
                           {"league", r.league},
                           {"localisation", r.localisation},
                           {"levelBefore", r.levelBefore},
                           {"levelAfter", r.levelAfter},
                           {"rankBefore", r.rankBefore},
                           {"rankAfter", r.rankAfter},
                           {"balanceBefore", r.balanceBefore},
                           {"balanceAfter", r.balanceAfter},
                           {"pending", r.pending},
                           {"itemsUnlocked", r.itemsUnlocked},
                           {"itemsOwned", r.buyableOwned},
                           {"keys", r.keys},
                           {"chestsOpened", r.chestsOpened},
                           {"chestCoins", r.chestCoins},
                           {"videosWatched", r.videosWatched},
                           {"videosClosedEarly", r.videosClosedEarly},
                           {"bubblesTapped", r.bubblesTapped}});
    }
    const ShopPace pace = MeasureShopPace(records);
    // A mark that was not reached is written as an empty JSON value, so a reader does not take 0
    // for a match number.
    engine::Json summary = {{"firstUnlockMatch", pace.firstUnlockMatch ? engine::Json(pace.firstUnlockMatch) : engine::Json()},
                            {"wholeShopMatch", pace.wholeShopMatch ? engine::Json(pace.wholeShopMatch) : engine::Json()},
                            {"itemsOwned", pace.owned},
                            {"buyableItems", pace.items}};
    engine::Json report = {{"seed", seed},
                           {"summary", summary},
                           {"matches", matches},
                           {"unlockedLocalisations", league.unlocked},
                           {"leagueWins", league.wins}};
    return report.dump(2);
}

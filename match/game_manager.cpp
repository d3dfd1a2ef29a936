/*
 * Runs a match as a chain of delayed steps: StartGame moves the camera, then FoundOpponent,
 * StartGameReal and DisplayQuestion follow by Invoke. Answers count down to a reveal, and
 * AddScoreToPlayers settles the question, raises currentTurnIndex and queues either
 * GoToNextQuestion or EndGame. EndGame picks the winner, pays out the win and queues LevelSuccess
 * or GameOver. The steps share currentTurnIndex, typingActivate, isLeague and the currentState
 * held by each seat. A scene reload drops these fields, so what must outlive it goes through
 * PlayerPrefs or the static replayOnLoad_.
 */
#include "match/game_manager.h"
#include "services/developer_keys.h"

#include <algorithm>

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "match/element_grid.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "match/pupitre_script.h"
#include "director/qa.h"
#include "match/question_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "platform/player_prefs.h"
#include "platform/saturate.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/tween.h"
#include "rewards/bubble_manager.h"
#include "screens/manage_keyboard.h"
#include "screens/back_navigation.h"
#include "screens/pause_menu.h"
#include "screens/ui_controller.h"
#include "screens/ui_panel_name.h"
#include "services/match_remote_config.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"

using engine::PlayerPrefs;
using GridState = ElementGrid::State;

engine::Ref<GameManager> GameManager::instance;

namespace {

void Progression(engine::ProgressionStatus status, const std::string& id) {
    engine::Services::Get().analytics->ProgressionEvent(status, id);
}

// Moves and turns an object to an anchor's pose; the orientation tween's
// handle is returned so the caller can chain on its end.
engine::TweenHandle TweenToAnchor(engine::GameObject& obj, engine::GameObject& anchor, float time) {
    // Both tweens run for the same time, so a callback on the end of the rotation also marks the
    // end of the move.
    engine::Tweens::Move(obj, anchor.transform().position(), time);
    return engine::Tweens::Rotate(obj, anchor.transform().eulerAngles(), time);
}

}  // namespace

// Invoke finds a step by its string, and each string passed to it below matches a name exposed
// here. A step that is renamed or added has to change in both places.
GameManager::GameManager() {
    Expose("FoundOpponent", &GameManager::FoundOpponent);
    Expose("StartGame", &GameManager::StartGame);
    Expose("StartGameReal", &GameManager::StartGameReal);
    Expose("GoToNextQuestion", &GameManager::GoToNextQuestion);
    Expose("DisplayQuestion", &GameManager::DisplayQuestion);
    Expose("DisplayGoodAnswer", &GameManager::DisplayGoodAnswer);
    Expose("EndGame", &GameManager::EndGame);
    Expose("LevelSuccess", &GameManager::LevelSuccess);
    Expose("GameOver", &GameManager::GameOver);
}

// 7 gives "007" and 1234 stays "1234", so the width grows past three digits rather than cutting
// the number.
std::string GameManager::ThreeDigits(int n) { return fmt::format("{:03d}", n); }

void GameManager::Awake() {
    instance = this;
    MatchDirector::instance.Set(*this, *this);
}

void GameManager::Start() { OverrideStart(); }

// --- start-up -------------------------------------------------------------

void GameManager::OverrideStart() {
    engine::Time::SetTargetFrameRate(60);
    cam = engine::Camera::main();
    uiC = UIController::Instance.get();
    Qmanager = QuestionManager::instance.get();
    lvlM = LevelManager::Game();
    // Settled before the Init calls below, because the seats' grids and the results board are all
    // sized with it. Without a remote config the default of 5 questions stands.
    if (MatchRemoteConfig::instance) countTurn = MatchRemoteConfig::instance->getNbQuestions();

    if (player)
        player->Init(countTurn, 1);
    else
        engine::Log::Error("GameManager : no player seat");
    // The list may hold empty Refs, so the loops over opponent test each seat before using it.
    for (auto& bot : opponent)
        if (bot) bot->Init(countTurn, 1);
    if (ManageScoreEnd::instance) ManageScoreEnd::instance->Init(countTurn);

    const bool rankReached = player && player->rankPlayer >= rankMiniLeague;
    // The stored key makes this event go out once: after it is set to 1, later starts skip the
    // block even though the rank still qualifies.
    if (PlayerPrefs::GetInt(kUnlockLeagueKey, 0) == 0 && rankReached) {
        engine::Log::Debug("Unlock League");
        PlayerPrefs::SetInt(kUnlockLeagueKey, 1);
        Progression(engine::ProgressionStatus::Complete, "UNLOCK_LEAGUE");
    }
    if (uiC) uiC->CheckAccessRank(rankReached);

    // EndGame sets this key after a league match, and it is read here once the scene has reloaded.
    // Both branches below set it back to 0, so the return to the league happens once.
    const bool backToLeague = PlayerPrefs::GetInt(kLeagueOnKey, 0) == 1;
    // Without a league screen to go back to, the studio opens on the title as
    // after any match, rather than on no screen at all over the league set.
    const bool leagueScreen = uiC && uiC->listUI.count(UIPanelName::LEAGUE) && uiC->listUI.at(UIPanelName::LEAGUE);
    if (backToLeague && !leagueScreen) engine::Log::Warning("GameManager : no league screen to go back to");
    if (backToLeague && leagueScreen) {
        // Also sets isLeague, so a match started from this screen is a league match again.
        DisplayLeague(true);
        PlayerPrefs::SetInt(kLeagueOnKey, 0);
    } else {
        if (backToLeague) PlayerPrefs::SetInt(kLeagueOnKey, 0);
        if (uiC) uiC->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
    }
    // The bots plus the player: three opponents give 4.
    playersLeft = static_cast<int>(opponent.size()) + 1;
    SoundManager::PlayMusic(cue::MusicTitle);
    if (replayOnLoad_) {  // the replay video asked for this scene's match
        // The flag is static and outlives the scene, so it is cleared before the match starts;
        // otherwise the next plain reload would start a match too instead of stopping at the
        // title.
        replayOnLoad_ = false;
        Invoke("StartGame", 0.0f);  // once every panel has started
    }
}

// Works in both directions: true opens the league, false goes back to the title. The isLeague
// value it leaves behind decides later which set StartGame hides, what a win pays and which end
// screen is filled in.
void GameManager::DisplayLeague(bool display) {
    if (PlayerPrefs::GetInt(kFirstTimeLeagueKey, 0) == 0 && player && player->rankPlayer >= rankMiniLeague) {
        engine::Log::Debug("First Time League");
        PlayerPrefs::SetInt(kFirstTimeLeagueKey, 1);
        Progression(engine::ProgressionStatus::Complete, "FIRSTTIME_LEAGUE");
    }
    VibrationManager::VibrateMedium();
    if (leagueObj) leagueObj->SetActive(display);
    isLeague = display;
    if (lvlM) lvlM->SetPlateau(display);
    if (uiC) uiC->ShowPanelInstantly(display ? UIPanelName::LEAGUE : UIPanelName::TITLE_SCREEN, true);
}

void GameManager::DisplaySetting(bool display) {
    if (settingObj) settingObj->SetActive(display);
}

// --- opening ----------------------------------------------------------------

void GameManager::StartGame() {
    // Without a question the match would wait on its first one for ever (the
    // title shows why).
    if (!Qmanager || !QuestionManager::AnyToShow(Qmanager->ListQuestionUS)) {
        engine::Log::Error("GameManager : no questions to play; the match does not start");
        return;
    }
    // Set only once the question check has passed, so MatchInPlay stays false after a refused
    // start.
    matchStarted_ = true;
    VibrationManager::VibrateSuccess(cue::Start);
    SoundManager::PlayMusic(cue::MusicStudio);
    if (isLeague) {
        if (leagueObj) leagueObj->SetActive(false);
        if (lvlM && scriptLeague && scriptLeague->currentLoc.location)
            lvlM->SetFlagLeague(scriptLeague->currentLoc.location->flagCountry);
    }
    if (uiC) uiC->HidePanels();
    if (pendingCoinsView) pendingCoinsView->SetActive(!isLeague);
    if (player) player->DisplayName(true);
    if (lvlM) Progression(engine::ProgressionStatus::Start, ThreeDigits(lvlM->CurrentLevelIndex));

    // With nothing to move, the opening goes straight on to the step the camera would have led to;
    // a bare return would leave the match with no step queued.
    if (!cam || !positionStart) {
        engine::Log::Error("GameManager : camera or start position missing");
        OnCameraAtStudio();
        return;
    }
    // The callback holds a Ref instead of this: if the director is gone when the tween ends, the
    // test fails and nothing is called.
    engine::Ref<GameManager> self(this);
    TweenToAnchor(cam->gameObject(), *positionStart, timeMoveCamera).SetOnComplete([self] {
        if (self) self->OnCameraAtStudio();
    });
}

void GameManager::OnCameraAtStudio() {
    // Read before DisplayLoading(true) sets the scale to zero. This is the size the pop-in grows
    // back to; read any later, it would be 0 and the object would stay invisible.
    if (LoadingObj) initScaleLoading = LoadingObj->transform().localScale;
    DisplayLoading(true);
    if (searchingText) {
        engine::Ref<GameManager> self(this);
        // The label first grows to full size, and the pulse starts from the end of that tween.
        // Both store their handle in idTweenSearching, so FoundOpponent can cancel whichever is
        // running.
        idTweenSearching = engine::Tweens::Scale(*searchingText, glm::vec3(1.0f), 0.2f).SetOnComplete([self] {
            if (self) self->PulseSearchingLabel();
        });
    }
    // The search is a random wait, between 1 and 2 seconds by default; the opponents are already
    // in the list.
    Invoke("FoundOpponent", engine::Random::Range(timeFindPlayer.x, timeFindPlayer.y));
}

void GameManager::PulseSearchingLabel() {
    if (!searchingText) return;
    // The target is relative to the present scale: a label at 1.0 swings between 1.0 and 1.1 until
    // FoundOpponent cancels the loop.
    const glm::vec3 scale = searchingText->transform().localScale * 1.1f;
    idTweenSearching = engine::Tweens::Scale(*searchingText, scale, 0.5f).SetLoopPingPong(-1);
}

void GameManager::FoundOpponent() {
    VibrationManager::VibrateHeavy(cue::Found);
    DisplayLoading(false);
    // The pulse loops without end, so it has to stop before the shrink below starts, or two tweens
    // would drive the same scale.
    engine::Tweens::Cancel(idTweenSearching);
    if (searchingText)
        engine::Tweens::Scale(*searchingText, glm::vec3(0.0f), 0.2f).SetEase(engine::Ease::InBack);
    for (auto& bot : opponent)
        if (bot) bot->DisplayOpponent();
    Invoke("StartGameReal", timeRealStart);
}

void GameManager::StartGameReal() {
    if (uiC) uiC->ShowPanelInstantly(UIPanelName::GAMEPLAY, true);
    if (player) player->StartGame();
    for (auto& bot : opponent)
        if (bot) bot->StartGame();
    if (BubbleManager::instance) BubbleManager::instance->StartSpawn();
    currentTurnIndex = 0;
    // Marks the first cell for the opening question. For later turns GoToNextQuestion does it
    // through MarkCurrentCell.
    if (player) player->SetTurn(0, GridState::current);
    if (!opponent.empty() && opponent[0]) opponent[0]->SetTurn(0, GridState::current);
    UnDisplayQuestion();
    Invoke("DisplayQuestion", timeFirstQuestion);
}

void GameManager::DisplayLoading(bool display) {
    // Showing and hiding share one handle, so a pop-in still running is stopped before the shrink
    // begins, and the other way round.
    engine::Tweens::Cancel(idScaleLoading);
    if (!LoadingObj) return;
    engine::GameObject& loading = *LoadingObj;
    if (display) {
        if (!opponent.empty() && opponent[0] && opponent[0]->LoadingPos)
            loading.transform().SetPosition(opponent[0]->LoadingPos->transform().position());
        // Zeroed before the object is activated, so it does not appear at full size before the
        // pop-in.
        loading.transform().localScale = glm::vec3(0.0f);
        loading.SetActive(true);
        idScaleLoading = engine::Tweens::Scale(loading, initScaleLoading, 0.2f).SetEase(engine::Ease::OutBack);
    } else {
        engine::Ref<engine::GameObject> obj(&loading);
        idScaleLoading = engine::Tweens::Scale(loading, glm::vec3(0.0f), 0.2f)
                             .SetEase(engine::Ease::InBack)
                             .SetOnComplete([obj] {
                                 // Switched off only when the shrink has ended; doing it at once
                                 // would cut the animation.
                                 if (obj) obj->SetActive(false);
                             });
    }
}

// --- question loop ------------------------------------------------------------

void GameManager::GoToNextQuestion() {
    // Runs after AddScoreToPlayers has raised currentTurnIndex, so the cell marked below belongs
    // to the coming question, not to the one just scored.
    UnDisplayQuestion();
    if (player) player->MarkCurrentCell(currentTurnIndex);
    for (auto& bot : opponent)
        if (bot) bot->MarkCurrentCell(currentTurnIndex);
    Invoke("DisplayQuestion", timeNextQuestion);
}

void GameManager::UnDisplayQuestion() {
    // Makes a repeated call harmless: the first one clears questionDisplay, and nothing more
    // happens until DisplayQuestion sets it again.
    if (!questionDisplay) return;
    if (player && player->Buzzer) player->Buzzer->DisplayInfoBuzzer(false);
    for (auto& bot : opponent)
        if (bot && bot->Buzzer) bot->Buzzer->DisplayInfoBuzzer(false);
    if (uiC) uiC->UnDisplayQuestion();
    questionDisplay = false;
}

void GameManager::DisplayQuestion() {
    questionDisplay = true;
    currentIndexQuestion = PlayerPrefs::GetInt(kQuestionIndexKey, 0);
    typingActivate = false;
    // These two flags each let one reply through per question, so they must be reopened here; left
    // set, the player could not answer this question.
    wordValidated_ = false;
    playerAnswered_ = false;
    // Only the last question can be typed: with countTurn at 5 that is turn index 4, and only if
    // typingON is set.
    if (typingON && currentTurnIndex >= countTurn - 1) {
        if (diagnostics_) engine::Log::Debug("Show Typping");
        typingActivate = true;
        wordTyping = "";
    }
    // Letters typed for the answer are text, never shortcuts.
    engine::Input::SetTypingText(typingActivate);
    const int n = Qmanager ? static_cast<int>(Qmanager->ListQuestionUS.size()) : 0;
    if (diagnostics_) engine::Log::Debug(fmt::format("{} -- {}", currentIndexQuestion, n));
    if (n == 0) {
        engine::Log::Error("GameManager : the question bank is empty");
        return;
    }
    // In order through the bank across matches, then at random (repeats possible).
    const int pick = (currentIndexQuestion >= 0 && currentIndexQuestion < n) ? currentIndexQuestion
                                                                             : engine::Random::Range(0, n);
    // QuestionFrom takes asked by reference and reports the record it really chose. If pick is 7
    // and the scan settles on 9, the cursor becomes 9 below, and AddScoreToPlayers then stores 10
    // for the next question.
    int asked = pick;
    currentQuestion = QuestionFrom(pick, asked);
    if (!currentQuestion) {
        engine::Log::Error("GameManager : no question of the bank can be shown (their pictures are missing)");
        return;
    }
    // A turn that skipped ahead in order (a typed turn, a missing picture)
    // asked a later record: the cursor moves past that one (and the analytics
    // name it), so the next match does not open with it again. A scan that
    // wrapped round keeps the cursor where it was.
    if (asked > pick && pick == currentIndexQuestion) currentIndexQuestion = asked;
    if (typingActivate) PrepareKeyboard();
    if (uiC) uiC->ShowTurn(currentTurnIndex + 1, countTurn);
    if (uiC) uiC->DisplayQuestion(currentQuestion, typingActivate);
    // Seats that still owe an answer: three bots and the player make 4. PlayerAnswer counts this
    // down to the reveal.
    countPlayerDontAnswer = static_cast<int>(opponent.size()) + 1;
}

// Each bot draws its own thinking time, 1 to 3 seconds by default, so they do not all answer
// together.
void GameManager::ReflectionOpponents() {
    for (auto& bot : opponent)
        if (bot) bot->Reflection(engine::Random::Range(timeReflection.x, timeReflection.y));
}

void GameManager::PlayerReplyAnswer(bool goodAnswer) {
    // One answer per question: a second press or key cannot count again.
    if (!player || playerAnswered_) return;
    playerAnswered_ = true;
    Vibrate(&VibrationManager::VibrateMedium, cue::Answer);
    player->ReplyAnswer();
    PlayerAnswer();
    // The verdict waits on the seat until AddScoreToPlayers reads it; answering does not score
    // anything by itself.
    player->currentState = goodAnswer ? GridState::validate : GridState::wrong;
}

// Counts one seat off and hurries the bots still thinking. With four seats the count goes 4, 3, 2,
// 1, 0, and the call that reaches 0 queues the reveal.
void GameManager::PlayerAnswer() {
    countPlayerDontAnswer -= 1;
    if (diagnostics_) engine::Log::Debug(std::string("Debug : ") + (DebugUA ? "True" : "False"));
    // DebugScore scores the question itself, so under DebugUA neither the bots are hurried nor a
    // reveal queued; a reveal here would come on top of that scoring.
    if (DebugUA) return;
    for (auto& bot : opponent)
        if (bot && bot->isReflection) bot->EndReflectionQuicker();
    if (countPlayerDontAnswer <= 0) Invoke("DisplayGoodAnswer", timeBeforeReveal);
}

void GameManager::DisplayGoodAnswer() {
    if (typingActivate)
        TypedReveal();
    else if (uiC)
        uiC->DisplayGoodAnswer();
}

// Closes the current question on every seat, then moves the match on. With alreadySetAnswer true
// the bots keep the state they were given and make no decision of their own. The order matters:
// outcomes are set, copied to the grids and the board, and only then cleared.
void GameManager::AddScoreToPlayers(bool alreadySetAnswer) {
    if (!player) return;
    if (currentTurnIndex >= countTurn) {
        // Every grid has one cell per question: there is nothing left to score.
        engine::Log::Error("GameManager : every question of the match is already scored");
        return;
    }
    if (analytics_ && player->currentState == GridState::wrong)
        Progression(engine::ProgressionStatus::Undefined, "Question_FAIL_" + ThreeDigits(currentIndexQuestion));
    else if (analytics_ && player->currentState == GridState::validate)
        Progression(engine::ProgressionStatus::Undefined, "Question_SUCCESS_" + ThreeDigits(currentIndexQuestion));

    // The player's outcome first: the bots decide against the updated score.
    player->SetTurn(currentTurnIndex);
    if (!alreadySetAnswer) {
        for (auto& bot : opponent) {
            if (!bot) continue;
            // ChooseAnswer settles this bot's outcome and tells whether it was right; the result
            // is then shown as a typed reply or as a pick among the buttons.
            const bool right = bot->ChooseAnswer();
            if (typingActivate)
                BotTypedReply(*bot, right);
            else if (uiC)
                uiC->ShowBotPick(bot->namePlayerSave, right);
        }
    }
    for (auto& bot : opponent)
        if (bot) bot->SetTurn(currentTurnIndex);
    if (ManageScoreEnd::instance) {
        // The player comes first, then the opponents in list order. An empty seat still adds a
        // normal state, so the later ones keep their position.
        std::vector<GridState> states{player->currentState};
        for (auto& bot : opponent) states.push_back(bot ? bot->currentState : GridState::normal);
        ManageScoreEnd::instance->SetScore(currentTurnIndex, states);
    }
    // Must follow the board's copy above: reset sooner, the board would receive normal for every
    // seat.
    player->SetStateToNormal();
    for (auto& bot : opponent)
        if (bot) bot->SetStateToNormal();

    // The cursor is stored only when a question is scored, so leaving a match in the middle of one
    // does not use it up. At the largest int the addition stays there instead of overflowing.
    PlayerPrefs::SetInt(kQuestionIndexKey, engine::SaturatingAdd(currentIndexQuestion, 1));
    // With five questions, scoring index 3 gives 4 and leads to the next question; scoring index 4
    // gives 5, which queues EndGame and turns MatchInPlay false.
    currentTurnIndex += 1;
    Invoke(currentTurnIndex < countTurn ? "GoToNextQuestion" : "EndGame", typingActivate ? delayEndTyped : delayEndGame);
}

// --- end of match -------------------------------------------------------------

PlayerScript* GameManager::Winner() const {
    // The search starts from the player and needs a strictly higher score to change its mind, so
    // the player wins ties: 3 against 3 and 2 is a win. Between equal bots the earlier one stays.
    // The result is null only when there is no seat at all.
    PlayerScript* best = player.get();
    for (auto& bot : opponent)
        if (bot && (!best || bot->score > best->score)) best = bot.get();
    return best;
}

void GameManager::EndGame() {
    if (BubbleManager::instance) BubbleManager::instance->EndSpawn();
    if (uiC && typingActivate) uiC->HideKeyBoard();  // the results board takes its place
    // The typed question is over: the keyboard's keys work the end screens
    // again, and its bubbles close before the camera moves in on the winner.
    if (typingActivate) {
        if (player) player->HideAnswerTyping();
        for (auto& bot : opponent)
            if (bot) bot->HideAnswerTyping();
    }
    // Cleared only after the checks above, which need it to know that there is a keyboard and
    // bubbles to close.
    typingActivate = false;
    PlayerScript* winner = Winner();
    // The null test matters without any seat: winner and player would both be null, compare equal
    // and count as a win.
    playerWon_ = winner != nullptr && winner == player.get();
    const int rankShown = player ? player->rankPlayer : 0;  // before a win raises it

    if (isLeague) {
        // Stored for wins and losses alike; OverrideStart reads it after the reload to reopen the
        // league.
        PlayerPrefs::SetInt(kLeagueOnKey, 1);
        if (scriptLeague) scriptLeague->FinishCurrentLocalisation(playerWon_);
    }

    if (winner) {
        if (cam && winner->posCamera) TweenToAnchor(cam->gameObject(), *winner->posCamera, timeMoveCameraEnd);
        CelebrateWinner(*winner);
    }

    // A league win is recorded on its location, while a normal win raises the level and the rank.
    // player needs no test here, since playerWon_ is true only when it is the winner.
    if (playerWon_) {
        if (isLeague) {
            if (scriptLeague && scriptLeague->currentLoc.location) scriptLeague->currentLoc.location->SetWin();
        } else {
            if (lvlM) lvlM->LevelUp();
            player->IncrementRank(1);
        }
    }
    // Comes after IncrementRank on purpose: ShowResults reads the new rank from the player, while
    // rankShown still carries the old one for the count to start from.
    if (!isLeague && winner) ShowResults(*winner, rankShown);
    if (playerWon_) {
        VibrationManager::VibrateSuccess(cue::Win);
        Invoke("LevelSuccess", timeBeforeEndScreen);
    } else {
        VibrationManager::VibrateFailure(cue::Lose);
        Invoke("GameOver", timeBeforeEndScreen);
    }
}

// The board shows every seat with the director's winner; a won match counts
// the player's rank up to the one just stored.
void GameManager::ShowResults(const PlayerScript& winner, int rankShown) {
    auto* board = ManageScoreEnd::instance.get();
    if (!board || !player) return;
    ManageScoreEnd::Outcome outcome;
    outcome.scores.push_back(player->score);
    outcome.ranks.push_back(rankShown);
    // Opponent i sits at index i + 1, behind the player at 0. An empty seat adds zeros so that
    // this offset holds, both for the scores and for the winner's index.
    for (size_t i = 0; i < opponent.size(); ++i) {
        outcome.scores.push_back(opponent[i] ? opponent[i]->score : 0);
        outcome.ranks.push_back(opponent[i] ? opponent[i]->rankPlayer : 0);
        if (opponent[i].get() == &winner) outcome.winner = static_cast<int>(i) + 1;
    }
    // Filled in only for a win; after a loss the rank has not moved and there is nothing to count
    // up to.
    if (playerWon_) outcome.rankAfter = player->rankPlayer;
    board->InitScoreEnd(outcome);
}

void GameManager::CelebrateWinner(PlayerScript& winner) {
    winner.WinGame();
    if (!successParticles) return;
    successParticles->gameObject().transform().SetPosition(winner.transform().position() + glm::vec3(0.0f, 1.5f, 0.0f));
    successParticles->Play();
}

void GameManager::LevelSuccess() {
    // A league win ends here: it skips the coins button, the level sound and the level's Complete
    // event, which belong to a normal match.
    if (isLeague) {
        if (uiC && scriptLeague) uiC->InitSuccessLeague(scriptLeague->currentLoc.location.get());
        if (uiC) uiC->ShowPanelInstantly(UIPanelName::LEVEL_SUCCESS, true);
        return;
    }
    if (uiC) {
        uiC->SetCurrencyButton(CurrencyManager::Instance ? CurrencyManager::Instance->TMPCurrency : 0);
        uiC->ShowPanelInstantly(UIPanelName::LEVEL_SUCCESS, true);
    }
    SoundManager::Play(cue::LevelUp);  // a won normal match raised the level
    if (lvlM) Progression(engine::ProgressionStatus::Complete, ThreeDigits(lvlM->CurrentLevelIndex));
}

void GameManager::GameOver() {
    int amount = 0;
    if (auto* currency = CurrencyManager::Instance.get()) {
        // Raises the amount to a minimum and writes it back, so the screen and the manager agree.
        // With a minimum of 10, 4 becomes 10 and 25 stays 25.
        currency->TMPCurrency = std::max(currency->TMPCurrency, miniGameOverCurrency);
        amount = currency->TMPCurrency;
    }
    if (uiC) {
        uiC->InitGameOver(isLeague, amount);
        uiC->ShowPanelInstantly(UIPanelName::GAME_OVER, true);
    }
    if (lvlM) Progression(engine::ProgressionStatus::Fail, ThreeDigits(lvlM->CurrentLevelIndex));
}

void GameManager::RestartGame() {
    Vibrate(&VibrationManager::VibrateSelection, cue::Select);
    engine::Engine::Get().ReloadScene();
}

void GameManager::ReplayAfterReload() {
    replayOnLoad_ = true;
    engine::Engine::Get().ReloadScene();
}

// --- per frame ------------------------------------------------------------------

void GameManager::Update() {
    // Without the HUD's back key (capture mode), Escape starts again.
    if (!BackNavigation::instance && engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
        !engine::Input::typingText())
        RestartGame();
    // Behind the pause's card the typed word waits.
    const bool paused = PauseMenu::instance && PauseMenu::instance->isOpen();
    // While a word is being typed, a key press goes to the typed answer alone. The return keeps
    // letters such as A or E from also firing the developer keys below.
    if (engine::Input::anyKeyDown() && ManageKeyboard::instance && typingActivate && !paused) {
        HandleTypedKeys();
        return;
    }
    HandleDeveloperKeys();
}

bool GameManager::HandleDeveloperKeys() {
    using engine::KeyCode;
    if (DeveloperKeys::KeyDown(KeyCode::A)) {
        // E and R leave DebugUA on, which stops PlayerAnswer from queueing the reveal. Switching
        // it off lets this answer run through the normal flow.
        DebugUA = false;
        if (uiC) uiC->ChooseAnswer(true, player.get());
    } else if (DeveloperKeys::KeyDown(KeyCode::Z)) {
        DebugUA = false;
        if (uiC) uiC->ChooseAnswer(false, player.get());
    } else if (DeveloperKeys::KeyDown(KeyCode::E)) {
        DebugScore(true);
    } else if (DeveloperKeys::KeyDown(KeyCode::R)) {
        DebugScore(false);
    } else {
        return false;
    }
    return true;
}

// E and R: the first bot answers as told, the player right or wrong, and the
// question is scored at once without the bots' own decisions.
void GameManager::DebugScore(bool right) {
    // Set before the replies below, so that an answer they count cannot queue a reveal for a
    // question scored right here.
    DebugUA = true;
    if (!opponent.empty() && opponent[0]) {
        opponent[0]->ChooseAnswer(right ? GridState::validate : GridState::wrong);
        opponent[0]->ReplyAnswer();
    }
    if (uiC) uiC->ChooseAnswer(right, player.get());
    AddScoreToPlayers(true);
}

// --- other operations -------------------------------------------------------------

void GameManager::SetPlayerSkin(const engine::GameObject& skin) {
    if (player) player->SetSkin(skin);
}

void GameManager::SetPlayerPodium(const engine::GameObject& podium) {
    if (player) player->SetSkinPupitre(podium);
}

int GameManager::ScorePlayer() const { return player ? player->score : 0; }

std::string GameManager::PlayerName() const { return player ? player->namePlayerSave : std::string(); }

void GameManager::ChangePlayerName(const std::string& name) {
    if (player) player->ChangeNamePlayer(name);
}

bool GameManager::IsPlayer(const PlayerScript* testPlayer) const {
    // Null is refused outright, because without a player seat it would otherwise equal the empty
    // Ref and pass for the player.
    return testPlayer != nullptr && testPlayer == player.get();
}

void GameManager::Reaction(bool success, PlayerScript& seat) {
    if (success)
        seat.SuccessQuestion();
    else
        seat.failQuestion();
}

void GameManager::SetCountBR() {
    engine::Tweens::Cancel(idTweenScale);
    if (!textCountBR) return;
    engine::Ref<GameManager> self(this);
    // The label swells to 1.2, changes its text at the peak and shrinks back. playersLeft is read
    // at that peak, so a change made during the growth still shows. The second tween takes over
    // the same handle, so a new call can cancel either half.
    idTweenScale = engine::Tweens::Scale(textCountBR->gameObject(), glm::vec3(1.2f), 0.1f).SetOnComplete([self] {
        if (!self || !self->textCountBR) return;
        self->textCountBR->text = std::to_string(self->playersLeft);
        self->idTweenScale = engine::Tweens::Scale(self->textCountBR->gameObject(), glm::vec3(1.0f), 0.1f);
    });
}

bool GameManager::RemoveOpponent(PlayerScript* seat) {
    // A seat that is not in the list changes nothing, and a null argument drops the empty Refs.
    // Later opponents move up one index, and playersLeft is left as it was. The result is true
    // once no opponent remains.
    std::erase_if(opponent, [seat](const engine::Ref<PlayerScript>& r) { return r.get() == seat; });
    return opponent.empty();
}

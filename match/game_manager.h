#pragma once
// The match director: sets the studio up, plays the opening, asks the
// questions one after another, scores them on every seat and ends the match.
// Every match ends with a scene reload, so its fields live for one match.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "director/match_director.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/render_model.h"
#include "platform/ui.h"

// A Ref needs only a declaration of its target's class.
class LevelManagerGame;
class PlayerScript;
class QuestionManager;
class UIController;
class WorldScript;

class GameManager : public engine::Behaviour<GameManager>, public MatchDirector {
public:
    GameManager();

    static engine::Ref<GameManager> instance;

    bool gameStarted = false;
    engine::Ref<UIController> uiC;
    engine::Ref<QuestionManager> Qmanager;
    engine::Ref<LevelManagerGame> lvlM;
    engine::Ref<engine::Camera> cam;

    int currentIndexQuestion = 0;
    QAPtr currentQuestion;
    int countTurn = 5;
    int currentTurnIndex = 0;

    engine::Ref<PlayerScript> player;
    std::vector<engine::Ref<PlayerScript>> opponent;
    int countPlayerDontAnswer = 0;

    float timeMoveCamera = 1.5f;
    // The match's pauses, one each (match.json):
    float timeNextQuestion = 1.5f;   // between a question leaving and the next one
    float timeFirstQuestion = 1.5f;  // from the gameplay panel to the first question
    float timeBeforeReveal = 0.5f;   // from the last answer to the reveal
    float timeBeforeEndScreen = 0.5f;  // from the winner's celebration to the end screen
    float timeRealStart = 1.5f;
    float timeMoveCameraEnd = 1.5f;
    glm::vec2 timeReflection{1.0f, 3.0f};  // (min, max) seconds
    engine::Ref<engine::GameObject> positionStart;
    glm::vec2 timeFindPlayer{1.0f, 2.0f};  // (min, max) seconds
    engine::Ref<engine::GameObject> LoadingObj;
    int idTweenSearching = -1;
    engine::Ref<engine::GameObject> searchingText;

    int currencyPerGoodAnswer = 0;
    std::vector<engine::Ref<engine::GameObject>> listEmotHappy;
    std::vector<engine::Ref<engine::GameObject>> listEmotUnHappy;
    int rankMiniLeague = 0;

    bool typingON = false;
    bool typingActivate = false;
    std::string wordTyping;
    int maxTypedLetters = 16;  // the line holds no more; further letters are ignored
    std::string saveWordTyping;
    float delayEndGame = 1.0f;  // how long each reveal holds ("timeRevealHold")
    // After the typed question's reveal, before the end: the bubbles open and
    // are judged, then stay as long as a button reveal stays.
    float delayEndTyped = 2.2f;

    bool UAMode = false;
    std::shared_ptr<engine::Material> matRed;
    std::shared_ptr<engine::Material> matBlue;
    bool DebugUA = false;

    glm::vec3 initScaleLoading{1.0f};
    int idScaleLoading = -1;
    bool questionDisplay = false;
    engine::Ref<engine::ParticleSystem> successParticles;
    int miniGameOverCurrency = 0;

    bool isLeague = false;
    engine::Ref<engine::GameObject> leagueObj;
    // The match bar's winnings ("WON 40"): a league match pays no coins, so
    // it hides them.
    engine::Ref<engine::GameObject> pendingCoinsView;
    engine::Ref<WorldScript> scriptLeague;
    engine::Ref<engine::GameObject> settingObj;

    int playersLeft = 0;
    engine::Ref<engine::Text> textCountBR;
    int idTweenScale = -1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OverrideStart();
    void StartGame() override;
    void FoundOpponent();
    void StartGameReal();
    void DisplayLoading(bool display);

    void GoToNextQuestion();
    void DisplayQuestion();
    void ReflectionOpponents() override;
    void PlayerReplyAnswer(bool goodAnswer) override;
    void PlayerAnswer();
    virtual void DisplayGoodAnswer();
    void AddScoreToPlayers(bool alreadySetAnswer) override;

    virtual void EndGame();
    virtual void LevelSuccess();
    virtual void GameOver();
    void RestartGame() override;
    void ReplayAfterReload() override;

    void DisplayLeague(bool display) override;
    void DisplaySetting(bool display) override;
    bool MatchInPlay() const override { return matchStarted_ && currentTurnIndex < countTurn; }
    int ScorePlayer() const override;
    std::string PlayerName() const override;
    void SetPlayerSkin(const engine::GameObject& skin) override;
    void SetPlayerPodium(const engine::GameObject& podium) override;
    void ChangePlayerName(const std::string& name) override;
    bool IsPlayer(const PlayerScript* testPlayer) const;
    void Reaction(bool success, PlayerScript& seat);
    void SetCountBR();
    bool RemoveOpponent(PlayerScript* seat);

    // Typed question (game_manager_typing.cpp).
    void EditTextTyping(const std::string& letter);
    void RemoveLetterWordTyping();
    virtual void ValidateWord();

    // "000" number format: at least three digits, zero-padded.
    static std::string ThreeDigits(int n);

    // Preference keys.
    static constexpr const char* kQuestionIndexKey = "questionIndex";
    static constexpr const char* kUnlockLeagueKey = "UnlockLeague";
    static constexpr const char* kFirstTimeLeagueKey = "FirstTimeLeague";
    static constexpr const char* kLeagueOnKey = "LeagueON";

protected:
    PlayerScript* Winner() const;
    // The winner's celebration: the win pose, confetti above the seat.
    void CelebrateWinner(PlayerScript& winner);
    void ShowResults(const PlayerScript& winner, int rankShown);
    // Keys after the typed-question handling; true when one acted.
    virtual bool HandleDeveloperKeys();
    void Vibrate(void (*cue)()) const {
        if (haptics_) cue();
    }
    // The haptic with the sound of that moment (both left out with the haptics).
    void Vibrate(void (*cue)(std::string_view), std::string_view sound) const {
        if (haptics_) cue(sound);
    }

    // What a stripped-down form of the match (capture mode) leaves out.
    bool haptics_ = true;
    bool diagnostics_ = true;  // progress lines in the log
    bool analytics_ = true;

private:
    void UnDisplayQuestion();
    void OnCameraAtStudio();
    void PulseSearchingLabel();
    void HandleTypedKeys();
    void TypedReveal();
    void BotTypedReply(PlayerScript& bot, bool right);
    static bool Typeable(const QA& qa);
    void PrepareKeyboard();
    QAPtr QuestionFrom(int pick, int& asked) const;
    void DebugScore(bool right);

    bool playerWon_ = false;
    bool matchStarted_ = false;
    bool wordValidated_ = false;  // the typed question accepts one validation
    bool playerAnswered_ = false; // the player's answer counts once per question
    // Set by the replay video, read by the next scene's director.
    inline static bool replayOnLoad_ = false;
};


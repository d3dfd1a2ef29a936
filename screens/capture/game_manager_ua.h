#pragma once
// GameManager_UA: the match director of capture mode, which stages matches
// for recording. The same match as GameManager, started by itself as soon as
// the scene is up, with nothing around it: no title, league, searching step,
// results board, currency, ranks, levels, bubbles, analytics, end panels or
// haptics. With UAMode an operator forces the answers from the keyboard, and
// the designer may hide the answer buttons and recolour the models.
#include <memory>

#include "match/game_manager.h"
#include "platform/ref.h"

class PlayerScript_UA;

class GameManager_UA : public engine::Behaviour<GameManager_UA, GameManager> {
public:
    GameManager_UA();

    static engine::Ref<GameManager_UA> instance;

    bool activateMatUA = false;  // with UAMode: the player blue, the bots red
    bool HideAnswer = false;     // with UAMode: no answer buttons, no highlight
    bool opponentAnswerChosen = false;  // the operator forced the bots' answers (this question)

    void Awake() override;
    void Start() override;

    void StartGame() override;
    void PlayerReplyAnswer(bool goodAnswer) override;
    void DisplayGoodAnswer() override;
    void AddScoreToPlayers();
    void AddScoreToPlayers(bool) override { AddScoreToPlayers(); }
    void ValidateWord() override;
    void EndGame() override;
    void LevelSuccess() override;
    void GameOver() override;

    // Whether the capture options act (each also needs its own flag).
    bool HidesAnswers() const { return UAMode && HideAnswer; }
    bool RecoloursModels() const { return UAMode && activateMatUA; }

protected:
    // The operator keys A, Z, E, R.
    bool HandleDeveloperKeys() override;

private:
    static PlayerScript_UA* Seat(const engine::Ref<PlayerScript>& seat);
    void RevealOpponents();
    void ForceAnswers(bool right);
    bool PlayerMayAnswer() const;
};

#pragma once
// PlayerScript_UA: a seat of capture mode. The seat of the normal match
// without its grid, score label, rank, idea bulb or stored name: the player
// wears a fixed model and podium and shows the name set in the scene, and a
// bot answers by the one accuracy row set in the scene (currentPourcentage).
#include "match/player_script.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class PlayerScript_UA : public engine::Behaviour<PlayerScript_UA, PlayerScript> {
public:
    PlayerScript_UA();

    engine::Ref<engine::GameObject> skinPlayer;   // the player's model template
    engine::Ref<engine::GameObject> skinPupitre;  // the player's podium template

    void Init();
    void StartGame() override;

protected:
    void DrawRank() override {}
    bool RecolourModels() const override;
};

/*
 * Sets up a capture-mode seat: Init binds it to the capture director, zeroes the score, then
 * dresses the player's seat or hides the model of any other, and StartGame later shrinks the name
 * panel away.
 */
#include "screens/capture/player_script_ua.h"

#include "platform/tween.h"
#include "screens/capture/game_manager_ua.h"

PlayerScript_UA::PlayerScript_UA() { haptics_ = false; }

void PlayerScript_UA::Init() {
    gm = GameManager_UA::instance.get();
    score = 0;
    DisplayName(false);
    if (isPlayer) {
        if (skinPlayer) SetSkin(*skinPlayer);
        if (skinPupitre) SetSkinPupitre(*skinPupitre);
        if (namePlayer) namePlayer->text = namePlayerSave;
    } else if (model3D) {
        model3D->SetActive(false);
    }
    if (bulleTyping) bulleTyping->transform().localScale = glm::vec3(0.0f);
}

// The name panel leaves; the accuracy row stays the scene's.
void PlayerScript_UA::StartGame() {
    if (InfoPlayer) engine::Tweens::Scale(*InfoPlayer, glm::vec3(0.0f), 0.2f).SetEase(engine::Ease::InBack);
}

// False as long as no capture director exists.
bool PlayerScript_UA::RecolourModels() const {
    return GameManager_UA::instance && GameManager_UA::instance->RecoloursModels();
}

/*
 * Switches one pin between two states: popup open with both markers hidden, or popup closed with
 * the marker that matches the stored win. Init must run first, since it sets the ID that the win
 * key is built from.
 */
#include "world/script_localisation.h"

#include "platform/player_prefs.h"
#include "platform/tween.h"

bool ScriptLocalisation::win() const { return engine::PlayerPrefs::GetInt("WIN_" + ID, 0) == 1; }

void ScriptLocalisation::Init(const std::string& obj, bool isCurrent) {
    ID = obj;
    if (infoPin) infoPin->transform().localScale = glm::vec3(0.0f);
    if (ValidatePin) ValidatePin->SetActive(false);
    if (PositionPin) PositionPin->SetActive(false);
    // A current pin keeps both markers hidden, as DisplayInfo(true) would leave them.
    if (!isCurrent) ShowMarkers();
}

void ScriptLocalisation::SetWin() { engine::PlayerPrefs::SetInt("WIN_" + ID, 1); }

void ScriptLocalisation::ShowMarkers() {
    const bool won = win();
    if (ValidatePin) ValidatePin->SetActive(won);
    if (PositionPin) PositionPin->SetActive(!won);
}

void ScriptLocalisation::DisplayInfo(bool display) {
    if (display) {
        if (ValidatePin) ValidatePin->SetActive(false);
        if (PositionPin) PositionPin->SetActive(false);
    } else {
        ShowMarkers();
    }
    // The markers above are switched even when the pin has no popup.
    if (!infoPin) return;
    // A new popup tween replaces a running one, so the last call wins.
    engine::Tweens::Cancel(popupTween_);
    popupTween_ = engine::Tweens::Scale(*infoPin, glm::vec3(display ? 1.0f : 0.0f), kPopupTime);
}

/*
 * Applies one material, visibility or colour to the podium screen's parts together, skipping empty
 * references.
 */
#include "match/buzzer_screen.h"

#include "platform/render_model.h"

void ScriptScreen::SetBorder(const std::shared_ptr<engine::Material>& mat) {
    if (!mat) return;
    for (auto& border : meshRendererBorder)
        if (border) border->SetSharedMaterial(mat);
}

void ScriptScreen::Display(bool display) {
    for (auto& element : listSpriteInfo)
        if (element) element->gameObject().SetActive(display);
}

void ScriptScreen::SetColorBuzzer(BuzzerState state) {
    glm::vec4 color;
    switch (state) {
        case BuzzerState::Lose: color = colorWrong; break;
        case BuzzerState::Win: color = colorRight; break;
        case BuzzerState::Wait: color = colorPress; break;
        // No colour has been chosen for this state, so leaving here keeps the loop from applying
        // an unset one.
        default: return;
    }
    for (auto& element : listSpriteInfo)
        if (element) element->SetColor(color);
}

#pragma once
// ScriptScreen: the small screen of a podium. Dark until its contestant
// buzzes, then lit in the "pressed" colour, then in the right or wrong colour.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "match/buzzer_state.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ScriptScreen : public engine::Behaviour<ScriptScreen> {
public:
    // The lit elements (flat sprites: any graphic), shown, hidden and coloured together.
    std::vector<engine::Ref<engine::Graphic>> listSpriteInfo;
    glm::vec4 colorPress{1.0f};
    glm::vec4 colorRight{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 colorWrong{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<engine::Ref<engine::MeshRenderer>> meshRendererBorder;

    // A null material keeps the template's border.
    void SetBorder(const std::shared_ptr<engine::Material>& mat);
    void Display(bool display);
    // None leaves the colours as they are.
    void SetColorBuzzer(BuzzerState state);
};

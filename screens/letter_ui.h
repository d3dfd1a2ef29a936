#pragma once
// One key of the on-screen keyboard: its highlight flashes green or red and
// the key bumps when the matching key is pressed.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class LetterUI : public engine::Behaviour<LetterUI> {
public:
    std::string letter;  // matched without regard to case
    engine::Ref<engine::Image> ownImage;
    float alphaNormal = 1.0f;
    glm::vec3 scaleInit{1.0f};
    bool NoScale = false;
    int idColor = -1;
    int idScale = -1;

    void Start() override;

    void Press(bool rightLetter);
    void ChangeColor(float t);

    static constexpr float kFlashTime = 0.2f;
    static constexpr float kBumpTime = 0.1f;
    static constexpr float kBumpSize = 0.1f;
};

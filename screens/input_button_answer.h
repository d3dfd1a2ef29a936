#pragma once
// One answer button of the gameplay panel: slides in with its text, takes the
// player's press, and shows itself as right or wrong at the reveal.
#include <string>

#include <glm/glm.hpp>

#include "match/match_director.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class GamePlay_Panel;
class PlayerScript;

class InputButtonAnswer : public engine::Behaviour<InputButtonAnswer> {
public:
    MatchDirector::Handle gm;
    bool goodAnswer = false;
    engine::Ref<engine::Text> textAnswer;
    engine::Ref<engine::Image> image;
    glm::vec4 colorInit{1.0f};
    glm::vec4 colorInitShadow{0.0f};
    glm::vec4 colorInitOutline{0.0f};
    glm::vec2 valueOutline{0.0f};
    glm::vec3 saveScale{1.0f};
    glm::vec3 directionHide{0.0f, -1.0f, 0.0f};
    glm::vec4 colorStartTween{1.0f};

    void Awake() override;
    void Start() override;

    void SetAnswer(const std::string& _text, bool _goodAnswer);
    void SelectAnswer(PlayerScript* player);
    void DisplayAnswer();
    void DiseableButton();
    void SelectGoodAnswer();
    void ChangeColor(float t);

    // Whether a press on the button would be taken now.
    bool interactable() const;

    static constexpr float kSlideDistance = 1000.0f;
    static constexpr float kSlideDelay = 0.1f;
    static constexpr float kSlideTime = 0.5f;

protected:
    bool haptics_ = true;  // cues when the button arrives and at the reveal

private:
    void SetInteractable(bool on);
    void RevealGood();
    void RevealWrong();
    GamePlay_Panel* Panel() const;  // the enclosing gameplay panel
};

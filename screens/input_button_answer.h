#pragma once
// One answer button of the gameplay panel: slides in with its text, takes the
// player's press, and shows itself as right or wrong at the reveal.
#include <string>

#include <glm/glm.hpp>

#include "director/match_director.h"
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
    bool chosen = false;                 // the player pressed this button for the question in play
    engine::Ref<engine::Text> textPicks;  // who else chose this answer, shown at the reveal

    void Awake() override;
    void Start() override;

    void SetAnswer(const std::string& _text, bool _goodAnswer);
    void SelectAnswer(PlayerScript* player);
    void DisplayAnswer();
    void DisableButton();
    void SelectGoodAnswer();
    void ChangeColor(float t);
    // The reveal of a wrong answer the player chose: red, without scoring.
    void MarkWrong();
    // A bot chose this answer: its name joins the button's tag.
    void AddPick(const std::string& name);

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

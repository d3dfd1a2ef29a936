#pragma once
// The HUD of a running match: the question (text alone or with a zoomable
// picture), one answer button per answer with the good one in a random slot,
// the slide-in timings, the player's choice and the reveal. For a typed
// question it slides the on-screen keyboard in instead of buttons.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "director/match_director.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/type_answer.h"
#include "screens/ui_panel.h"

class PlayerScript;

class GamePlay_Panel : public engine::Behaviour<GamePlay_Panel, UIPanel> {
public:
    GamePlay_Panel();

    engine::Ref<engine::GameObject> parentQuestion;
    engine::Ref<engine::GameObject> parentQuestionNoImage;
    engine::Ref<engine::Text> textQuestionNoImage;
    engine::Ref<engine::GameObject> parentQuestionImage;
    engine::Ref<engine::Text> textQuestionImage;
    engine::Ref<engine::Image> imageQuestion;
    engine::Ref<engine::Text> currentTextQuestion;

    std::vector<TypeAnswer> listAnswer;
    std::optional<TypeAnswer> current;  // the layout in use; empty until the first question with choices
    QAPtr questionTrivia;

    glm::vec4 couleurSelect{1.0f};
    glm::vec4 couleurSuccess{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 couleurOutlineSuccess{1.0f};
    glm::vec4 couleurShadowSuccess{0.0f, 0.0f, 0.0f, 0.5f};

    engine::Ref<engine::Text> textTurn;  // the question in play out of the match's, "2/5"
    engine::Ref<engine::GameObject> keyBoard;
    glm::vec3 initPosKeyBoard{0.0f};

    engine::Ref<engine::GameObject> zoomImage;
    engine::Ref<engine::GameObject> buttonZoom;
    engine::Ref<engine::GameObject> exitZoom;
    glm::vec3 saveScaleZoomImage{1.0f};
    glm::vec3 savePosZoomImage{0.0f};
    glm::vec3 saveScaleZoomButton{1.0f};
    float distanceYZoom = 1.0f;
    float speedZoom = 0.5f;
    int idZoomScale = -1;
    int idZoomMove = -1;
    int idZoomButton = -1;

    void Awake() override;
    void Start() override;

    void DisplayQuestion(QAPtr question_answer, bool typing = false);
    void UnDisplayQuestion();
    void DisplayGoodAnswer();
    void ShowBotPick(const std::string& name, bool right);
    void ShowTurn(int number, int count);  // "2/5" in the top row
    void ChooseAnswer(bool goodOne, PlayerScript* playerAnswer);
    void DisableAllButton();
    void HideKeyBoard();
    void DisplayZoomImage(bool display);

    // Steps of the question reveal, run by name after DisplayQuestion.
    void DisplayKeyboard();
    virtual void DisplayAnswer();
    virtual void StartReflectionOpponent();

    // How far the question slides to be off the screen: at least 1000, more
    // for a card wide enough to peek in from there.
    float questionOffset = 1000.0f;
    // The keyboard's drop.
    static constexpr float kKeyboardDrop = 800.0f;

protected:
    bool haptics_ = true;  // the question's arrival cue (the zoom keeps its own)

private:
    void ShowQuestionVariant(const QA& qa);
    const TypeAnswer* LayoutFor(int answerCount) const;
};

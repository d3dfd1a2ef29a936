// The controller focus: the frame drawn over the focused control, on top of
// everything else of the HUD, and the back key's way-back controls.
#include "assembly/hud/hud_parts.h"
#include "match/game_manager.h"
#include "screens/back_navigation.h"
#include "screens/controller_focus.h"

namespace hud {

void BuildFocus(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    auto& frame = b.Rect("FocusFrame", canvas, glm::vec2(0.0f), glm::vec2(100.0f));
    const glm::vec4 colour = c.Color("hud", "focus/color", b.style().accent);
    for (const char* edge : {"Top", "Bottom", "Left", "Right"}) b.Box(edge, frame, glm::vec2(0.0f), glm::vec2(10.0f), colour);
    frame.SetActive(false);

    auto& focus = canvas.AddComponent<ControllerFocus>();
    focus.highlight = frame;
    focus.margin = c.Float("hud", "focus/margin", focus.margin);
    focus.thickness = c.Float("hud", "focus/thickness", focus.thickness);
    focus.firstButtons = {"AnswerButton", "Key_", "PlayButton", "CollectButton", "RestartButton", "ResumeButton"};
    if (const engine::Json* names = c.List("hud", "focus/firstButtons")) {
        focus.firstButtons.clear();
        for (const auto& n : *names)
            if (n.is_string()) focus.firstButtons.push_back(n.get<std::string>());
    }
    focus.keyboardTyping = [] { return GameManager::instance && GameManager::instance->typingActivate; };

    auto& back = canvas.AddComponent<BackNavigation>();
    if (const engine::Json* names = c.List("hud", "back/buttons"))
        for (const auto& n : *names)
            if (n.is_string()) back.backButtons.push_back(n.get<std::string>());
    back.titleControl = c.String("hud", "back/titleControl", back.titleControl);
}

}  // namespace hud

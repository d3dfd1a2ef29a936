// The controller focus: the frame drawn over the focused control, on top of
// everything else of the HUD, and the back key's way-back controls.
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "match/game_manager.h"
#include "screens/back_navigation.h"
#include "screens/controller_focus.h"

namespace hud {

namespace {
using FocusFields = DesignerFields<ControllerFocus>;
const FocusFields kFocusFields{"hud",
                               "focus",
                               {
                                   {"margin", &ControllerFocus::margin},
                                   {"thickness", &ControllerFocus::thickness},
                               }};
using BackFields = DesignerFields<BackNavigation>;
const BackFields kBackFields{"hud", "back", {{"titleControl", &BackNavigation::titleControl}}};

std::vector<std::string> Names(const engine::Json& list) {
    std::vector<std::string> out;
    for (const auto& n : list)
        if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}
}  // namespace

void BuildFocus(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    auto& frame = b.Rect("FocusFrame", canvas, glm::vec2(0.0f), glm::vec2(100.0f));
    const glm::vec4 colour = c.Color("hud", "focus/color");
    for (const char* edge : {"Top", "Bottom", "Left", "Right"}) b.Box(edge, frame, glm::vec2(0.0f), glm::vec2(10.0f), colour);
    frame.SetActive(false);

    auto& focus = canvas.AddComponent<ControllerFocus>();
    focus.highlight = frame;
    kFocusFields.Read(c, focus);
    // Without a list of the designer's, the shipped one.
    const engine::Json* first = c.List("hud", "focus/firstButtons");
    if (!first) first = Content::ShippedValue("hud", "focus/firstButtons");
    if (first && first->is_array()) focus.firstButtons = Names(*first);
    focus.keyboardTyping = [] { return GameManager::instance && GameManager::instance->typingActivate; };

    auto& back = canvas.AddComponent<BackNavigation>();
    const engine::Json* names = c.List("hud", "back/buttons");
    if (!names) names = Content::ShippedValue("hud", "back/buttons");  // Escape still leaves every screen
    if (names && names->is_array()) back.backButtons = Names(*names);
    kBackFields.Read(c, back);
}

}  // namespace hud

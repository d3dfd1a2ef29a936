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

// The names of a list of controls; without a list of the designer's, the
// shipped one (so that focus and Escape still reach every screen).
std::vector<std::string> Names(const Content& c, const std::string& path) {
    const engine::Json* list = c.List("hud", path);
    if (!list) list = Content::ShippedValue("hud", path);
    std::vector<std::string> out;
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i)
        if ((*list)[i].is_string()) out.push_back((*list)[i].get<std::string>());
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
    focus.firstButtons = Names(c, "focus/firstButtons");
    focus.keyboardTyping = [] { return GameManager::instance && GameManager::instance->typingActivate; };

    auto& back = canvas.AddComponent<BackNavigation>();
    back.backButtons = Names(c, "back/buttons");
    kBackFields.Read(c, back);
}

}  // namespace hud

#include "app/web/web_probe.h"

#include "match/game_manager.h"
#include "match/game_over_panel.h"
#include "match/player_script.h"
#include "director/qa.h"
#include "match/success_panel.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"
#include "screens/input_button_answer.h"

namespace {
engine::Button* ButtonAbove(engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<engine::Button>()) return b;
    return nullptr;
}

// The controls that the topmost target at their centre belongs to, as a
// person would see and press them.
nlohmann::json Pressable(engine::Engine& engine, const engine::desktop::Viewport& vp) {
    nlohmann::json out = nlohmann::json::array();
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
        engine::GameObject& obj = button->gameObject();
        auto* rect = obj.GetComponent<engine::RectTransform>();
        if (!rect || !obj.activeInHierarchy() || !button->IsInteractable()) continue;
        if (rect->CanvasSize().x < 1.0f || rect->CanvasSize().y < 1.0f) continue;
        const glm::vec2 at = rect->CanvasCenter();
        if (ButtonAbove(engine.events().RaycastTop(engine, at)) != button) continue;
        // Off the screen (a panel still sliding in) is out of a finger's
        // reach: beyond the canvas the screen shows (a tall phone shows more
        // height, where the controls anchored to its edges stand).
        if (!engine::Canvas::OnScreen(at)) continue;
        const glm::vec2 px = vp.CanvasToPixel(at);
        nlohmann::json b{{"name", obj.name}, {"x", px.x}, {"y", px.y}};
        if (auto* answer = obj.GetComponent<InputButtonAnswer>()) b["good"] = answer->goodAnswer;
        out.push_back(std::move(b));
    }
    return out;
}

bool Shown(engine::Component* c) { return c && c->isActiveAndEnabled(); }
}  // namespace

std::string WebProbe(engine::Engine& engine, const engine::desktop::Viewport& vp, long frames) {
    nlohmann::json j;
    j["frames"] = frames;
    j["level"] = engine::PlayerPrefs::GetInt("LM_CurrentLevel", 1);
    j["balance"] = engine::PlayerPrefs::GetInt("TotalCurrencyKey", 0);
    j["saveProblem"] = engine::PlayerPrefs::SaveProblem();
    j["typingText"] = engine.input().typingText;
    j["name"] = PlayerScript::SavedName();
    GameManager* gm = GameManager::instance.get();
    j["question"] = gm && gm->questionDisplay && gm->currentQuestion;
    j["typed"] = gm && gm->typingActivate;
    if (gm && gm->currentQuestion) j["goodAnswer"] = gm->currentQuestion->goodAnswer;
    if (gm) j["typedWord"] = gm->wordTyping;
    j["success"] = Shown(engine.FindObjectOfType<Success_Panel>(true));
    j["gameOver"] = Shown(engine.FindObjectOfType<GameOver_Panel>(true));
    j["buttons"] = Pressable(engine, vp);
    // The "cannot be saved" band, where it is drawn.
    if (engine::GameObject* band = engine.Find("SaveNotice"); band && band->activeInHierarchy())
        if (auto* rect = band->GetComponent<engine::RectTransform>()) {
            const glm::vec2 px = vp.CanvasToPixel(rect->CanvasCenter());
            j["saveNotice"] = {{"x", px.x}, {"y", px.y}};
        }
    return j.dump();
}

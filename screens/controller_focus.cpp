#include "screens/controller_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui_event_system.h"
#include "screens/pause_menu.h"
#include "services/sound_manager.h"

using engine::Button;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

ControllerFocus* ControllerFocus::Instance = nullptr;

namespace {

// Climbs from o to the root, so a null o gives false.
bool IsAncestorOrSelf(const engine::GameObject& ancestor, const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

glm::vec2 Centre(const Button& b) { return b.gameObject().GetComponent<engine::RectTransform>()->CanvasCenter(); }

// On the reference screen, or for a control that follows an edge of a taller
// screen, anywhere on what that screen shows.
bool OnScreen(const engine::RectTransform& rect, glm::vec2 p) {
    const glm::vec2 half =
        (rect.FollowsEdge() ? engine::Canvas::VisibleSize() : engine::Canvas::ReferenceResolution()) * 0.5f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

// The frame (a child of the canvas) around a control that follows an edge of
// a taller screen follows that edge too, so that it is drawn where the
// control is; its place is then given without the anchor's move.
void PlaceFrame(engine::GameObject& frame, const engine::RectTransform& control, glm::vec2 centre) {
    auto* rect = frame.GetComponent<engine::RectTransform>();
    if (rect) {
        using engine::VerticalAnchor;
        rect->verticalAnchor =
            !control.FollowsEdge() ? VerticalAnchor::Middle : centre.y > 0.0f ? VerticalAnchor::Top : VerticalAnchor::Bottom;
    }
    frame.transform().localPosition = glm::vec3(centre.x, centre.y - (rect ? rect->AnchorShift() : 0.0f), 0.0f);
}

// Answer buttons are named AnswerButton<count>_<slot>.
bool IsAnswerSlot(const std::string& name, int slot) {
    // The underscore is part of the suffix so that slot 0 matches AnswerButton4_0 but would not
    // match a name ending in _10.
    const std::string suffix = "_" + std::to_string(slot);
    return name.rfind("AnswerButton", 0) == 0 && name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void ControllerFocus::Awake() { Instance = this; }

void ControllerFocus::OnDestroy() {
    // Clears the pointer only if it is still this object, so destroying an old instance does not
    // drop a newer one that has taken its place.
    if (Instance == this) Instance = nullptr;
}

namespace {
// The pause's card takes the keys and the pad, even over the typed question.
bool Paused() { return PauseMenu::instance && PauseMenu::instance->isOpen(); }
}  // namespace

bool ControllerFocus::Keyboard() const {
    return Paused() || (!Input::typingText() && !(keyboardTyping && keyboardTyping()));
}

// The typed question's letters come from the keyboard, so the pad works its
// on-screen keys; only a text field being edited takes the pad (A, B end it).
bool ControllerFocus::Pad() const { return Paused() || !engine::InputField::Focused(); }

std::vector<Button*> ControllerFocus::Reachable() const {
    engine::Engine& e = engine::Engine::Get();
    std::vector<Button*> out;
    for (Button* b : e.FindObjectsOfType<Button>()) {
        auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
        if (!rect || !b->IsInteractable() || engine::GroupAlpha(b->gameObject()) < 0.5f) continue;
        const glm::vec2 size = rect->CanvasSize();
        if (size.x < 1.0f || size.y < 1.0f) continue;
        const glm::vec2 c = rect->CanvasCenter();
        if (!OnScreen(*rect, c)) continue;
        if (!IsAncestorOrSelf(b->gameObject(), e.events().RaycastTop(e, c))) continue;
        out.push_back(b);
    }
    return out;
}

// The panel's main controls first, then the top row, left to right: where a
// reader's eye starts.
Button* ControllerFocus::First(const std::vector<Button*>& reachable) const {
    // The order of firstButtons is a priority: the first prefix with at least one reachable match
    // decides, and later prefixes are not looked at. With no match the whole list competes, and an
    // empty list gives null.
    for (const std::string& prefix : firstButtons) {
        std::vector<Button*> named;
        for (Button* b : reachable)
            if (b->gameObject().name.rfind(prefix, 0) == 0) named.push_back(b);
        if (!named.empty()) return TopLeft(named);
    }
    return TopLeft(reachable);
}

Button* ControllerFocus::TopLeft(const std::vector<Button*>& reachable) {
    Button* best = nullptr;
    for (Button* b : reachable) {
        if (!best) {
            best = b;
            continue;
        }
        glm::vec2 p = Centre(*b), q = Centre(*best);
        // Centres within one unit of height count as the same row, where the smaller x wins. For
        // example, y 500 and y 499.5 share a row, while y 510 beats both whatever its x.
        if (p.y > q.y + 1.0f || (std::abs(p.y - q.y) <= 1.0f && p.x < q.x)) best = b;
    }
    return best;
}

// A null button clears the focus and hides the frame, which is what happens when First finds
// nothing.
void ControllerFocus::Focus(Button* button) {
    focus_ = button;
    shown_ = button != nullptr;
}

void ControllerFocus::Move(glm::vec2 dir) {
    std::vector<Button*> reachable = Reachable();
    Button* current = focus_.get();
    // Without a focus that can still be reached there is no starting point, so the move only
    // places the focus afresh.
    if (!current || std::find(reachable.begin(), reachable.end(), current) == reachable.end()) {
        Focus(First(reachable));
        return;
    }
    const glm::vec2 from = Centre(*current);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : reachable) {
        if (b == current) continue;
        const glm::vec2 d = Centre(*b) - from;
        // along is the distance in the pressed direction, and the cross product in the score is
        // the offset to the side. Moving right, a control at (300, 0) scores 300 and one at (100,
        // 150) scores 100 + 2 * 150 = 400, so the first wins. Controls behind, or no more than one
        // unit ahead, are left out.
        const float along = glm::dot(d, dir);
        if (along <= 1.0f) continue;
        // Off to the side counts double, so a control straight ahead wins
        // over a closer one far to the side.
        const float score = along + 2.0f * std::abs(dir.x * d.y - dir.y * d.x);
        if (score < bestScore) bestScore = score, best = b;
    }
    // With nothing that way the focus stays where it is and no sound plays.
    if (best) {
        focus_ = best;
        SoundManager::Play(cue::Select);
    }
    shown_ = true;
}

void ControllerFocus::Press(Button& button) {
    // A tap at the control's centre: the same path as the mouse, pointer
    // handlers included (the keyboard's keys type on press).
    const glm::vec2 c = Centre(button);
    // Must be set along with the queued tap: the next Update sees that pointer press and would
    // otherwise hide the focus as if the user had clicked.
    ownTap_ = true;
    Input::QueuePointerDown(c);
    Input::QueuePointerUp(c);
}

bool ControllerFocus::PressNamed(const std::string& name) {
    for (Button* b : Reachable())
        if (b->gameObject().name == name) {
            Press(*b);
            return true;
        }
    return false;
}

bool ControllerFocus::Reaches(const std::string& name) const {
    for (Button* b : Reachable())
        if (b->gameObject().name == name) return true;
    return false;
}

bool ControllerFocus::PressAnswer(int slot) {
    for (Button* b : Reachable())
        if (IsAnswerSlot(b->gameObject().name, slot)) {
            Press(*b);
            return true;
        }
    return false;
}

void ControllerFocus::Update() {
    // A tap or click takes over from the focus; our own taps, applied this
    // frame, do not count.
    if (!ownTap_)
        for (const engine::PointerEvent& ev : engine::Engine::Get().input().frameEvents)
            if (ev.phase == engine::PointerPhase::Down) shown_ = false;
    ownTap_ = false;

    const bool keys = Keyboard(), pad = Pad();
    glm::vec2 dir(0.0f);
    if ((keys && Input::GetKeyDown(KeyCode::UpArrow)) || (pad && Input::GetButtonDown(GamepadButton::DPadUp))) dir = {0, 1};
    else if ((keys && Input::GetKeyDown(KeyCode::DownArrow)) || (pad && Input::GetButtonDown(GamepadButton::DPadDown))) dir = {0, -1};
    else if ((keys && Input::GetKeyDown(KeyCode::LeftArrow)) || (pad && Input::GetButtonDown(GamepadButton::DPadLeft))) dir = {-1, 0};
    else if ((keys && Input::GetKeyDown(KeyCode::RightArrow)) || (pad && Input::GetButtonDown(GamepadButton::DPadRight))) dir = {1, 0};
    if (dir != glm::vec2(0.0f)) {
        // The first press only shows where the focus is.
        if (shown_ && focus_) Move(dir);
        else Focus(First(Reachable()));
        return;
    }

    const bool confirm = (keys && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))) ||
                         (pad && Input::GetButtonDown(GamepadButton::A));
    if (confirm) {
        std::vector<Button*> reachable = Reachable();
        Button* current = focus_.get();
        const bool valid = current && std::find(reachable.begin(), reachable.end(), current) != reachable.end();
        if (shown_ && valid) Press(*current);
        else if (pad) Focus(First(reachable));  // Return stays free for whoever else reads it
        return;
    }

    if (keys)
        for (int slot = 0; slot < 4; ++slot)
            if (Input::GetKeyDown(static_cast<KeyCode>(int(KeyCode::Alpha1) + slot)) ||
                Input::GetKeyDown(static_cast<KeyCode>(int(KeyCode::Keypad1) + slot))) {
                PressAnswer(slot);
                return;
            }
}

void ControllerFocus::LateUpdate() {
    if (!highlight) return;
    // The focused control may have gone (a panel closed): the frame follows
    // to the first control left, or hides when there is none.
    Button* current = focus_.get();
    if (shown_) {
        std::vector<Button*> reachable = Reachable();
        if (!current || std::find(reachable.begin(), reachable.end(), current) == reachable.end()) {
            focus_ = current = First(reachable);
        }
    }
    const bool visible = shown_ && current;
    if (highlight->activeSelf() != visible) highlight->SetActive(visible);
    if (!visible) return;
    auto* rect = current->gameObject().GetComponent<engine::RectTransform>();
    const glm::vec2 c = rect->CanvasCenter();
    const glm::vec2 size = rect->CanvasSize() + glm::vec2(2.0f * (margin + thickness));
    PlaceFrame(*highlight, *rect, c);
    auto& edges = highlight->children();
    const glm::vec2 half = size * 0.5f - glm::vec2(thickness * 0.5f);
    const glm::vec2 place[4] = {{0, half.y}, {0, -half.y}, {-half.x, 0}, {half.x, 0}};
    const glm::vec2 dims[4] = {{size.x, thickness}, {size.x, thickness}, {thickness, size.y}, {thickness, size.y}};
    for (size_t i = 0; i < edges.size() && i < 4; ++i) {
        edges[i]->transform().localPosition = glm::vec3(place[i], 0.0f);
        if (auto* r = edges[i]->GetComponent<engine::RectTransform>()) r->sizeDelta = dims[i];
    }
}

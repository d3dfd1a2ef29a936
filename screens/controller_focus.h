#pragma once
// Gamepad and keyboard control of the panels: a visible focus moves over the
// controls a press could reach (arrows or the D-pad, to the nearest control
// that way), Return or A presses the focused control as a tap would, and 1
// to 4 press the answers (B is the back key: BackNavigation). The focus
// shows at the first navigation press and hides at the next tap or click.
// Keyboard keys do nothing while a text is typed or the typed question
// takes letters; the gamepad only stops while a text is typed.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ControllerFocus : public engine::Behaviour<ControllerFocus> {
public:
    static ControllerFocus* Instance;

    // The frame drawn around the focused control: an object on the topmost
    // canvas whose four children are its edges (top, bottom, left, right).
    engine::Ref<engine::GameObject> highlight;
    float margin = 12.0f;  // canvas units between the control and the frame
    float thickness = 10.0f;
    // Where the focus first shows on a panel: the first of these name
    // prefixes that a reachable control has (the answers rather than the
    // pause control); otherwise the top-left control.
    std::vector<std::string> firstButtons;
    // True while the typed question takes the physical keyboard's letters.
    std::function<bool()> keyboardTyping;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    bool shown() const { return shown_; }
    engine::Button* focused() const { return focus_.get(); }
    // Controls a press could reach now: active, interactable, visible, on the
    // screen and the topmost thing at their centre.
    std::vector<engine::Button*> Reachable() const;
    // Moves the focus to the nearest reachable control in that direction.
    void Move(glm::vec2 direction);
    void Focus(engine::Button* button);
    // Presses the reachable control of that name, as a tap would; false
    // when a press could not reach one.
    bool PressNamed(const std::string& name);
    bool Reaches(const std::string& name) const;

private:
    void Press(engine::Button& button);
    bool PressAnswer(int slot);
    engine::Button* First(const std::vector<engine::Button*>& reachable) const;
    static engine::Button* TopLeft(const std::vector<engine::Button*>& reachable);
    bool Keyboard() const;
    bool Pad() const;

    engine::Ref<engine::Button> focus_;
    bool shown_ = false;
    bool ownTap_ = false;  // a tap queued by the focus arrives next frame
};

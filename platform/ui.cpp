/*
 * Works out where UI rectangles stand on the canvas and runs the text, button, text field and
 * scroll controls on them. Reference size, screen size and insets are shared by the whole program,
 * and changing one refreshes the cached extra height and edge shifts. Positions, alpha and
 * interactivity are not stored per object but found by walking up the parents on each call. At
 * most one text field is tracked as focused, and its edits go through SetText, which updates the
 * display before telling listeners.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input.h"

namespace engine {

namespace {
// A function static is built on first use, so a caller running during static initialisation still
// finds it ready.
glm::vec2& Reference() {
    static glm::vec2 size{0.0f};
    return size;
}
glm::vec2& Screen() {
    static glm::vec2 size{0.0f};
    return size;
}
// Screen pixels kept clear at the top and bottom (a phone's notch, its home
// bar): x top, y bottom.
glm::vec2& Insets() {
    static glm::vec2 pixels{0.0f};
    return pixels;
}
// Worked out when a size changes: the walks below read them per object.
float& Extra() {
    static float extra = 0.0f;
    return extra;
}
glm::vec2& EdgeShifts() {  // x: the top anchor's move up, y: the bottom's down
    static glm::vec2 shifts{0.0f};
    return shifts;
}
// With a 1080x1920 reference, a 1080x2400 screen and a top inset of 100 pixels, the scale is 1,
// the extra height 480, and the shifts are 140 up and 240 down.
void UpdateExtra() {
    const glm::vec2 ref = Reference(), screen = Screen();
    Extra() = 0.0f;
    EdgeShifts() = glm::vec2(0.0f);
    // With either size unset both results stay 0, and the divisions by scale below are never
    // reached with a zero scale.
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float scale = Canvas::ScaleFactor(screen);
    Extra() = std::max(0.0f, screen.y / scale - ref.y);
    // An edge's control stops short of the part kept clear, but never comes
    // further in than the reference layout has it.
    EdgeShifts() = glm::max(glm::vec2(0.0f), glm::vec2(Extra() * 0.5f) - Insets() / scale);
}
}  // namespace

namespace {
float& MinimumText() {
    static float size = 0.0f;
    return size;
}
}  // namespace

void Text::SetMinimumFontSize(float size) { MinimumText() = size; }
float Text::MinimumFontSize() { return MinimumText(); }
float Text::SmallestFontSize() const {
    // The text's own minimum wins over the global one. With neither set the text may not shrink; a
    // minimum of 24 on a size 20 text gives 20.
    const float least = minFontSize > 0.0f ? minFontSize : MinimumText();
    return least > 0.0f ? std::min(least, fontSize) : fontSize;
}

void Canvas::SetReferenceResolution(glm::vec2 size) {
    Reference() = size;
    UpdateExtra();
}
glm::vec2 Canvas::ReferenceResolution() { return Reference(); }
void Canvas::SetScreenSize(glm::vec2 pixels) {
    if (pixels == Screen()) return;
    Screen() = pixels;
    UpdateExtra();
}
void Canvas::SetSafeInsets(float topPixels, float bottomPixels) {
    const glm::vec2 insets = glm::max(glm::vec2(0.0f), glm::vec2(topPixels, bottomPixels));
    if (insets == Insets()) return;
    Insets() = insets;
    UpdateExtra();
}
glm::vec2 Canvas::SafeInsets() { return Insets(); }
float Canvas::ExtraHeight() { return Extra(); }
glm::vec2 Canvas::VisibleSize() { return Reference() + glm::vec2(0.0f, Extra()); }
bool Canvas::OnScreen(glm::vec2 p) {
    if (Reference().x <= 0.0f || Reference().y <= 0.0f) return true;
    const glm::vec2 half = VisibleSize() * 0.5f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

float RectTransform::AnchorShift() const {
    switch (verticalAnchor) {
        case VerticalAnchor::Top: return EdgeShifts().x;
        // Shifts are stored as magnitudes, and y points up, so the bottom one is negated.
        case VerticalAnchor::Bottom: return -EdgeShifts().y;
        case VerticalAnchor::Middle: break;
    }
    return 0.0f;
}

float Canvas::ScaleFactor(glm::vec2 screen) {
    const glm::vec2 ref = Reference();
    if (ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
    // The smaller ratio keeps both dimensions on screen: 1920x1080 against a 1080x1920 reference
    // gives 0.5625, not 1.78.
    return std::min(screen.x / ref.x, screen.y / ref.y);
}

namespace {
// The anchor's move of one object: none while the screen shows no extra
// height, so a portrait or landscape screen looks up nothing more.
float OwnShift(const GameObject& o) {
    if (Extra() == 0.0f) return 0.0f;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    return rect ? rect->AnchorShift() : 0.0f;
}

// Canvas position of an object's pivot: the sum of local offsets scaled by the
// parents' scales (and of the anchors' moves), up to (not including) the
// canvas root.
glm::vec2 CanvasPoint(const GameObject& o, glm::vec2& scaleOut) {
    const GameObject* p = o.parent();
    // The root's own position and scale are left out, so its children start from the origin at
    // scale 1.
    if (!p || o.GetComponent<Canvas>()) {
        scaleOut = glm::vec2(1.0f);
        return glm::vec2(0.0f);
    }
    glm::vec2 parentScale;
    glm::vec2 parentPos = CanvasPoint(*p, parentScale);  // (0, 0) at a canvas
    const Transform& t = o.transform();
    glm::vec2 local(t.localPosition.x, t.localPosition.y);
    scaleOut = parentScale * glm::vec2(t.localScale.x, t.localScale.y);
    // A child at (10, 5) under a parent at (100, 0) with scale 2 lands at (120, 10). The anchor's
    // shift is already in canvas units, so it is not multiplied by the parents' scale. Rotations
    // play no part.
    return parentPos + local * parentScale + glm::vec2(0.0f, OwnShift(o));
}
}  // namespace

bool RectTransform::FollowsEdge() const {
    // Tests each shift rather than their sum, so a top anchor inside a bottom one counts even if
    // the two cancel out.
    for (const GameObject* o = &gameObject(); o && Extra() != 0.0f; o = o->parent())
        if (OwnShift(*o) != 0.0f) return true;
    return false;
}

glm::vec2 RectTransform::CanvasCenter() const {
    glm::vec2 scale;
    glm::vec2 pivotPos = CanvasPoint(gameObject(), scale);
    glm::vec2 size = sizeDelta * scale;
    // A pivot of (0, 0.5) on a 200 wide rectangle puts the centre 100 to its right. Size keeps its
    // sign here, so a negative scale moves the centre to the other side.
    return pivotPos + (glm::vec2(0.5f) - pivot) * size;
}

glm::vec2 RectTransform::CanvasSize() const {
    glm::vec2 scale;
    CanvasPoint(gameObject(), scale);
    return glm::abs(sizeDelta * scale);
}

bool RectTransform::Contains(glm::vec2 p) const {
    // CanvasCenter() and CanvasSize() from one walk up the tree.
    glm::vec2 scale;
    glm::vec2 pivotPos = CanvasPoint(gameObject(), scale);
    glm::vec2 size = sizeDelta * scale;
    // The half size is made positive, or a mirrored rectangle would contain nothing. Edges count
    // as inside.
    glm::vec2 c = pivotPos + (glm::vec2(0.5f) - pivot) * size, h = glm::abs(size) * 0.5f;
    return p.x >= c.x - h.x && p.x <= c.x + h.x && p.y >= c.y - h.y && p.y <= c.y + h.y;
}

// Does not test IsInteractable; the event system does so before calling.
void Button::Click() {
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers)
        if (h) h();
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Walks from the button's own object upwards. The first enabled group that is not interactable
    // refuses, unless a nearer one ignoring its parents has already ended the walk.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

namespace {
// UTF-8 continuation bytes have the top bits 10, so a byte without them starts a character.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `count` characters (UTF-8 code points) of `s`.
std::string FirstCharacters(const std::string& s, int count) {
    // Each round steps over a lead byte and its continuation bytes, so a cut never splits a
    // character: two characters of "aéb" are three bytes.
    size_t i = 0;
    for (int n = 0; i < s.size(); ++n) {
        if (n == count) return s.substr(0, i);
        ++i;
        while (i < s.size() && Continuation(s[i])) ++i;
    }
    return s;
}

void DropLastCharacter(std::string& s) {
    while (!s.empty() && Continuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// Focus and EndEdit keep this in step with the fields' own focused flags.
Ref<InputField> focusedField;
}  // namespace

void InputField::SetText(const std::string& value) {
    std::string v = characterLimit > 0 ? FirstCharacters(value, characterLimit) : value;
    // Compared after the cut, so typing into a full field notifies nobody: with a limit of 3,
    // "abcd" becomes "abc" again.
    if (v == text) return;
    text = v;
    ShowText();
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(text);
}

void InputField::ShowText() {
    // The caret goes only into the displayed copy, never into the field's value or what listeners
    // receive.
    if (textComponent) textComponent->text = focused ? text + "|" : text;
}

InputField* InputField::Focused() { return focusedField.get(); }

void InputField::Focus() {
    if (focused) return;
    // The other field must end first, because its EndEdit turns typing mode off and would undo the
    // call below.
    if (InputField* other = Focused(); other && other != this) other->EndEdit();
    focused = true;
    before_ = text;
    focusedField = this;
    Input::SetTypingText(true);
    ShowText();
}

// Focus state is cleared before the handlers run, so a handler may focus this or another field. On
// an unfocused field the handlers still fire, but typing mode, which another field may be using,
// is left alone.
void InputField::EndEdit() {
    const bool wasFocused = focused;
    focused = false;
    if (focusedField.get() == this) focusedField = nullptr;
    if (wasFocused) Input::SetTypingText(false);
    ShowText();
    auto handlers = onEndEdit;
    for (auto& h : handlers) h(text);
}

// Typed text is taken before the ending keys, so characters arriving in the same frame as Return
// are kept.
void InputField::Update() {
    if (!focused) return;
    if (!Input::textTyped().empty()) SetText(text + Input::textTyped());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
        std::string shorter = text;
        DropLastCharacter(shorter);
        SetText(shorter);
    }
    for (KeyCode key : {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Escape})
        if (Input::GetKeyDown(key)) {
            Input::UseKeyDown(key);
            // Goes through SetText so that listeners also hear of the restored text, before the
            // edit ends.
            if (key == KeyCode::Escape) SetText(before_);
            return EndEdit();
        }
    // Both buttons keep the edited text; only Escape restores the old one.
    for (GamepadButton button : {GamepadButton::A, GamepadButton::B})
        if (Input::GetButtonDown(button)) {
            Input::UseButtonDown(button);
            return EndEdit();
        }
}

void InputField::OnDisable() {
    // Otherwise typing mode and the shared focus would stay set for a disabled field.
    if (focused) EndEdit();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { horizontalNormalizedPosition = std::clamp(v, 0.0f, 1.0f); }

// Two nested groups at 0.5 give 0.25. A group that ignores its parents ends the walk, but only
// after the other groups on the same object have been multiplied in.
float GroupAlpha(const GameObject& o) {
    float a = 1.0f;
    for (const GameObject* g = &o; g; g = g->parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            a *= cg->alpha;
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return a;
}

}  // namespace engine

#pragma once
// The UI model. Positions and sizes are in canvas units of the game's
// reference screen (Canvas::SetReferenceResolution); the canvas scales them to the real screen. A UI
// object's local position (x, y) is the centre offset of its rectangle from
// its parent's pivot, y up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace engine {

class GameObject;

// A picture loaded from a resource folder (decoded by the renderer).
struct Sprite {
    std::string name;  // file name without extension
    std::string path;  // file on disk
    int width = 0;
    int height = 0;
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Root of a UI tree. Everything under it is drawn on top of the 3D view, in
// hierarchy order (later siblings on top).
class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;
    // Canvas units to pixels for a screen of the given size (match the
    // reference by width or height, whichever keeps all of it visible).
    static float ScaleFactor(glm::vec2 screenSize);
    // The screen the game lays its UI out on, in canvas units; set by the
    // game before the first frame. While it is unset a canvas unit is a pixel.
    static void SetReferenceResolution(glm::vec2 size);
    static glm::vec2 ReferenceResolution();
    // The screen the canvas is shown on, in pixels; set by the front end on
    // every resize (zero, as in headless runs: the reference alone). A
    // screen taller than the reference's shape shows more canvas height,
    // shared half above and half below the reference; a wider one keeps the
    // reference's height (its extra width stays unused).
    static void SetScreenSize(glm::vec2 pixels);
    // Screen pixels at the top and bottom that the screen's own furniture
    // covers (a phone's notch or status bar, its home bar): controls
    // anchored to an edge keep clear of them as far as the extra height
    // allows. Set by the front end that knows them (the browser's safe area).
    static void SetSafeInsets(float topPixels, float bottomPixels);
    static glm::vec2 SafeInsets();  // x top, y bottom, in screen pixels
    // That extra height in canvas units (0 unless the screen is taller).
    static float ExtraHeight();
    // The canvas the screen shows: the reference plus the extra height.
    static glm::vec2 VisibleSize();
    // Whether a canvas point is on what the screen shows (the reference's
    // width, the visible height); everywhere while no reference is set.
    static bool OnScreen(glm::vec2 point);
};

// Which edge of the visible canvas a rectangle keeps its distance to when the
// screen shows more height than the reference: the middle stays put, top
// moves up and bottom down by half the extra height (less what the screen's
// safe insets keep clear), with everything under it.
enum class VerticalAnchor { Middle, Top, Bottom };

// The rectangle of a UI object.
class RectTransform : public Behaviour<RectTransform> {
public:
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    VerticalAnchor verticalAnchor = VerticalAnchor::Middle;
    // Canvas units the anchor moves this rectangle up (down when negative)
    // by on the current screen; its parents' moves add to it.
    float AnchorShift() const;
    // Whether the anchor of this rectangle or of a parent moves it: it may
    // then stand beyond the reference, on the rest of the visible canvas.
    bool FollowsEdge() const;
    // Centre of the rectangle in canvas coordinates (origin at the screen
    // centre, y up), taking the parents' positions, scales and anchors into
    // account.
    glm::vec2 CanvasCenter() const;
    glm::vec2 CanvasSize() const;
    bool Contains(glm::vec2 canvasPoint) const;
};

// Anything drawn with a colour.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;  // blocks presses to what lies below
    // A pure input area (a drag or tap area drawn by nothing): takes presses
    // while its own colour is fully transparent; a group at alpha 0 still
    // hides it like any other control.
    bool inputArea = false;
    virtual glm::vec4 GetColor() const { return color; }
    virtual void SetColor(const glm::vec4& c) { color = c; }
};

class Image : public Behaviour<Image, Graphic> {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

enum class TextAlign { Left, Center, Right };

// A text fits its rectangle: it breaks lines only at spaces, and when it
// does not fit at `fontSize` it is drawn smaller, down to `minFontSize` (0:
// the game's readable minimum, SetMinimumFontSize).
class Text : public Behaviour<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 60.0f;  // canvas units
    float minFontSize = 0.0f;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;

    static void SetMinimumFontSize(float size);
    static float MinimumFontSize();
    // The smallest size this text may be drawn at (never above fontSize).
    float SmallestFontSize() const;
};

// A pressable control: clicks fire when a press is released over the button
// it started on, while the button and every group above it are interactable.
class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    // Fires the click handlers (what a release over the button does).
    void Click();
    // Interactable itself and under interactable groups.
    bool IsInteractable() const;
};

// Alpha, interactivity and input blocking for everything under it.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// A one-line text field. While it has the focus it takes the text typed
// (any script: the limit counts characters, not bytes), Backspace erases the
// last character; Return, the gamepad's A or B, or a press anywhere else end
// the edit, and Escape ends it with the text it had before. The key that
// ends the edit is used up (Input::UseKeyDown), so it presses nothing else.
// Letters typed then are text only: Input::typingText() holds.
class InputField : public Behaviour<InputField> {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool focused = false;
    // The text that shows the field (with a caret while focused); without
    // one the renderer draws the field's text itself.
    Ref<Text> textComponent;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    void SetText(const std::string& value);  // applies the limit, notifies
    void Focus();
    void EndEdit();
    void Update() override;
    void OnDisable() override;

    // The field that has the focus, if any: a press outside it ends its edit.
    static InputField* Focused();

private:
    void ShowText();
    std::string before_;  // the text when the edit began, for Escape
};

// A horizontally scrolling view: the content slides under a viewport.
class ScrollRect : public Behaviour<ScrollRect> {
public:
    Ref<GameObject> content;
    float horizontalNormalizedPosition = 0.0f;  // 0 left end, 1 right end
    void SetHorizontalNormalizedPosition(float v);
};

// Outline and drop shadow drawn behind a graphic.
class Shadow : public Behaviour<Shadow> {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
};
class Outline : public Behaviour<Outline> {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
};

// Effective alpha of a UI object: its groups' alphas multiplied.
float GroupAlpha(const GameObject& o);

}  // namespace engine

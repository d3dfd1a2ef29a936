/*
 * Builds HUD objects in layers from one base call: Rect creates the object with its place and
 * size, Box and Label add an image or a text, Pill adds the glossy look to a Box, and Button turns
 * a Pill into a control with a listener and a caption. The style is read once, in the constructor,
 * and gives Gloss and Button their colours and distances. The parent passed in decides whether a
 * new object joins the scene or a template, so a tree is built from its root down.
 */
#include "assembly/hud/hud_widgets.h"

#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"

namespace hud {

namespace {
using StyleFields = DesignerFields<Style>;
// Colours go through StyleFields::Color, while distances and font sizes are bound straight to the
// member. A Style member without a row here stays zero, which for a colour means fully
// transparent.
const StyleFields kStyleFields{"hud",
                               "style",
                               {
                                   {"colors/text", StyleFields::Color(&Style::text)},
                                   {"colors/textLight", StyleFields::Color(&Style::textLight)},
                                   {"colors/card", StyleFields::Color(&Style::card)},
                                   {"colors/cardOutline", StyleFields::Color(&Style::cardOutline)},
                                   {"colors/dim", StyleFields::Color(&Style::dim)},
                                   {"colors/band", StyleFields::Color(&Style::band)},
                                   {"colors/accent", StyleFields::Color(&Style::accent)},
                                   {"colors/shadow", StyleFields::Color(&Style::shadow)},
                                   {"colors/outline", StyleFields::Color(&Style::outline)},
                                   {"colors/play", StyleFields::Color(&Style::play)},
                                   {"colors/league", StyleFields::Color(&Style::league)},
                                   {"colors/neutral", StyleFields::Color(&Style::neutral)},
                                   {"colors/danger", StyleFields::Color(&Style::danger)},
                                   {"shadowDistance", &Style::shadowDistance},
                                   {"outlineDistance", &Style::outlineDistance},
                                   {"fonts/title", &Style::fontTitle},
                                   {"fonts/heading", &Style::fontHeading},
                                   {"fonts/button", &Style::fontButton},
                                   {"fonts/label", &Style::fontLabel},
                                   {"fonts/small", &Style::fontSmall},
                               }};
}  // namespace

Style Style::Load(const Content& c) {
    Style s;
    kStyleFields.Read(c, s);
    return s;
}

// Keeps references to the engine and the content, so both must outlive the builder. The style is a
// copy: content that changes later does not reach it.
Builder::Builder(engine::Engine& engine, const Content& content)
    : engine_(engine), content_(content), style_(Style::Load(content)) {}

engine::GameObject& Builder::Root(const std::string& name) {
    auto& o = engine_.CreateObject(name);
    o.layer = "UI";
    o.AddComponent<engine::RectTransform>().sizeDelta = game::kReferenceResolution;
    return o;
}

engine::GameObject& Builder::Rect(const std::string& name, engine::GameObject& parent, glm::vec2 pos,
                                  glm::vec2 size) {
    // Children of a template stay templates: no callbacks until copied.
    engine::GameObject* o = nullptr;
    // Under a scene object the child is created in the scene at once; under a template it is
    // created as a template first and then attached.
    if (parent.inScene()) {
        o = &engine_.CreateObject(name, &parent);
    } else {
        o = &engine_.CreateTemplate(name);
        o->SetParent(&parent, false);
    }
    o->layer = "UI";
    o->transform().localPosition = glm::vec3(pos, 0.0f);
    o->AddComponent<engine::RectTransform>().sizeDelta = size;
    return *o;
}

engine::Image& Builder::Box(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                            glm::vec4 color, bool pressable) {
    auto& image = Rect(name, parent, pos, size).AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = pressable;
    return image;
}

engine::Image& Builder::Pill(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                             glm::vec4 color) {
    auto& image = Box(name, parent, pos, size, color);
    Gloss(image.gameObject());
    return image;
}

// Adds new components at each call, so call it once per object; Pill and Button have already done
// so for theirs.
void Builder::Gloss(engine::GameObject& o) {
    auto& outline = o.AddComponent<engine::Outline>();
    outline.effectColor = style_.outline;
    outline.effectDistance = style_.outlineDistance;
    auto& shadow = o.AddComponent<engine::Shadow>();
    shadow.effectColor = style_.shadow;
    shadow.effectDistance = style_.shadowDistance;
}

engine::Text& Builder::Label(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                             const std::string& text, float fontSize, glm::vec4 color, bool bold) {
    auto& label = Rect(name, parent, pos, size).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

engine::Button& Builder::Button(const std::string& name, engine::GameObject& parent, glm::vec2 pos,
                                glm::vec2 size, glm::vec4 color, const std::string& caption, float fontSize,
                                std::function<void()> onClick) {
    auto& image = Pill(name, parent, pos, size, color);
    // Pill makes an image that ignores presses, so without this line the button would not get any.
    image.raycastTarget = true;
    auto& o = image.gameObject();
    auto& button = o.AddComponent<engine::Button>();
    // An empty onClick is allowed and adds no listener; one can be added later, as MakeRewarded
    // does.
    if (onClick) button.AddListener(std::move(onClick));
    // Builder::Caption looks for the name "Caption", so the two must change together. The text
    // area leaves 12 units at each side and 6 above and below: a 500 by 100 button gets a 476 by
    // 88 caption.
    Label("Caption", o, glm::vec2(0.0f), size - glm::vec2(24.0f, 12.0f), caption, fontSize, style_.textLight, true);
    return button;
}

engine::GameObject& Builder::Template(const std::string& name, glm::vec2 size) {
    auto& t = engine_.CreateTemplate(name);
    t.layer = "UI";
    t.AddComponent<engine::RectTransform>().sizeDelta = size;
    return t;
}

// Returns null when the object has no child of that name or the child holds no text, so code that
// uses the text must check.
engine::Text* Builder::Caption(engine::GameObject& button) {
    auto* caption = button.FindChild("Caption");
    return caption ? caption->GetComponent<engine::Text>() : nullptr;
}

void SetScale(engine::GameObject& o, float s) { o.transform().localScale = glm::vec3(s); }

}  // namespace hud

#include "assembly/game_identity.h"
#include "assembly/hud/hud_widgets.h"

namespace hud {

Style Style::Load(const Content& c) {
    Style s;
    auto color = [&c](const char* key, glm::vec4& v) { v = c.Color("hud", std::string("style/colors/") + key, v); };
    color("text", s.text);
    color("textLight", s.textLight);
    color("card", s.card);
    color("cardOutline", s.cardOutline);
    color("dim", s.dim);
    color("band", s.band);
    color("accent", s.accent);
    color("shadow", s.shadow);
    color("outline", s.outline);
    color("play", s.play);
    color("league", s.league);
    color("neutral", s.neutral);
    color("danger", s.danger);
    s.shadowDistance = c.Vec2("hud", "style/shadowDistance", s.shadowDistance);
    s.outlineDistance = c.Vec2("hud", "style/outlineDistance", s.outlineDistance);
    s.fontTitle = c.Float("hud", "style/fonts/title", s.fontTitle);
    s.fontHeading = c.Float("hud", "style/fonts/heading", s.fontHeading);
    s.fontButton = c.Float("hud", "style/fonts/button", s.fontButton);
    s.fontLabel = c.Float("hud", "style/fonts/label", s.fontLabel);
    s.fontSmall = c.Float("hud", "style/fonts/small", s.fontSmall);
    return s;
}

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
    auto& o = image.gameObject();
    auto& outline = o.AddComponent<engine::Outline>();
    outline.effectColor = style_.outline;
    outline.effectDistance = style_.outlineDistance;
    auto& shadow = o.AddComponent<engine::Shadow>();
    shadow.effectColor = style_.shadow;
    shadow.effectDistance = style_.shadowDistance;
    return image;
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
    image.raycastTarget = true;
    auto& o = image.gameObject();
    auto& button = o.AddComponent<engine::Button>();
    if (onClick) button.AddListener(std::move(onClick));
    Label("Caption", o, glm::vec2(0.0f), size - glm::vec2(24.0f, 12.0f), caption, fontSize, style_.textLight, true);
    return button;
}

engine::GameObject& Builder::Template(const std::string& name, glm::vec2 size) {
    auto& t = engine_.CreateTemplate(name);
    t.layer = "UI";
    t.AddComponent<engine::RectTransform>().sizeDelta = size;
    return t;
}

engine::Text* Builder::Caption(engine::GameObject& button) {
    auto* caption = button.FindChild("Caption");
    return caption ? caption->GetComponent<engine::Text>() : nullptr;
}

void SetScale(engine::GameObject& o, float s) { o.transform().localScale = glm::vec3(s); }

}  // namespace hud

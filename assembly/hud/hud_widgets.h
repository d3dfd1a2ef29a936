#pragma once
// Building blocks of the HUD: rectangles, labels, pills and the glossy
// buttons (image + outline + drop shadow), in canvas units, with the look read
// once from content/hud.json "style".
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "assembly/content.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace hud {

// Colours and font sizes shared by every panel, read from hud.json "style"
// (its keys and their meaning: docs/content.md).
struct Style {
    glm::vec4 text{0.0f};         // dark text on light cards
    glm::vec4 textLight{0.0f};    // light text on colours
    glm::vec4 card{0.0f};         // question and info cards
    glm::vec4 cardOutline{0.0f};  // card titles
    glm::vec4 dim{0.0f};          // behind result screens and overlays
    glm::vec4 band{0.0f};         // header bands
    glm::vec4 accent{0.0f};       // gold: logo, coins, crown
    glm::vec4 shadow{0.0f};
    glm::vec4 outline{0.0f};
    glm::vec4 play{0.0f};
    glm::vec4 league{0.0f};
    glm::vec4 neutral{0.0f};
    glm::vec4 danger{0.0f};
    glm::vec2 shadowDistance{0.0f};
    glm::vec2 outlineDistance{0.0f};
    float fontTitle = 0.0f;
    float fontHeading = 0.0f;
    float fontButton = 0.0f;
    float fontLabel = 0.0f;
    float fontSmall = 0.0f;

    static Style Load(const Content& c);
};

// Creates the HUD's objects under their parents. Every object gets a
// RectTransform; decorative images do not take presses.
class Builder {
public:
    Builder(engine::Engine& engine, const Content& content);

    engine::Engine& engine() { return engine_; }
    const Content& content() const { return content_; }
    const Style& style() const { return style_; }

    // A root object of the scene covering the whole canvas.
    engine::GameObject& Root(const std::string& name);
    // An empty rectangle at `pos` (centre, relative to the parent).
    engine::GameObject& Rect(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size);
    // A coloured rectangle; `pressable` lets it catch presses (modal backdrops).
    engine::Image& Box(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                       glm::vec4 color, bool pressable = false);
    // The controls' glossy look on any object: a white rim and a drop shadow.
    void Gloss(engine::GameObject& o);
    // A box with the glossy look.
    engine::Image& Pill(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                        glm::vec4 color);
    engine::Text& Label(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                        const std::string& text, float fontSize, glm::vec4 color, bool bold = false);
    // A pressable pill with a centred caption; `onClick` runs on release.
    engine::Button& Button(const std::string& name, engine::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                           glm::vec4 color, const std::string& caption, float fontSize,
                           std::function<void()> onClick);

    // A template (outside the scene) with a RectTransform; the objects built
    // under it with the calls above are templates too.
    engine::GameObject& Template(const std::string& name, glm::vec2 size);

    // The caption text of a button built above.
    static engine::Text* Caption(engine::GameObject& button);

private:
    engine::Engine& engine_;
    const Content& content_;
    Style style_;
};

void SetScale(engine::GameObject& o, float s);

}  // namespace hud

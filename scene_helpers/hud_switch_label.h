#pragma once
// Shows a settings switch's state in words and colour: the switch only swaps
// its image's picture between the ON and OFF sprites, which a flat-colour
// renderer cannot tell apart.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class HudSwitchLabel : public engine::Behaviour<HudSwitchLabel> {
public:
    engine::Ref<engine::Image> image;  // the switch's image
    engine::SpriteRef onSprite;
    engine::Ref<engine::Text> label;
    std::string onText = "ON";
    std::string offText = "OFF";
    glm::vec4 onColor{0.18f, 0.8f, 0.44f, 1.0f};
    glm::vec4 offColor{0.55f, 0.55f, 0.6f, 1.0f};
    // The words stand beside the knob, not under it: moved this far away
    // from the knob's side (left when on, right when off).
    float labelShift = 0.0f;
    // While it answers true (a sound switch at 0 % volume), an ON switch
    // reads `mutedText` in the off colour: it would still play nothing.
    std::function<bool()> muted;
    std::string mutedText = "MUTED";
    float mutedFontScale = 0.72f;  // the longer word in smaller letters

    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();

private:
    float fontSize_ = -1.0f;  // the label's own size, read at the first refresh
};

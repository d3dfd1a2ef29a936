#pragma once
// Text drawn in the 3D scene (names and ranks over the podiums), facing the
// object's forward axis. A line is characterSize * fontSize / 10 world units
// tall, so the defaults give one unit.
#include <string>

#include "platform/ui.h"

namespace engine {

class TextMesh : public Behaviour<TextMesh, Graphic> {
public:
    TextMesh() { raycastTarget = false; }
    std::string text;
    float characterSize = 1.0f;
    int fontSize = 10;
    TextAlign alignment = TextAlign::Center;
    // Widest the text may be drawn (world units); a longer text is drawn
    // smaller to fit. 0: no limit.
    float maxWidth = 0.0f;

    float LineHeight() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }
};

}  // namespace engine

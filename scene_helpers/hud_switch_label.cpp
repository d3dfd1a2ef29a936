/*
 * Derives the switch's colour, wording, letter size and label side from its current sprite and the
 * optional muted test.
 */
#include "scene_helpers/hud_switch_label.h"

#include "platform/game_object.h"

void HudSwitchLabel::Refresh() {
    if (!image) return;
    const bool on = image->sprite && image->sprite == onSprite;
    const bool silent = on && muted && muted();
    image->color = on && !silent ? onColor : offColor;
    if (!label) return;
    // Read once, so repeated refreshes do not shrink an already scaled size again.
    if (fontSize_ < 0.0f) fontSize_ = label->fontSize;
    label->text = silent ? mutedText : on ? onText : offText;
    label->fontSize = silent ? fontSize_ * mutedFontScale : fontSize_;
    label->transform().localPosition.x = on ? -labelShift : labelShift;
}

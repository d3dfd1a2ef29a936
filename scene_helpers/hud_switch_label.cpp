#include "scene_helpers/hud_switch_label.h"

void HudSwitchLabel::Refresh() {
    if (!image) return;
    const bool on = image->sprite && image->sprite == onSprite;
    image->color = on ? onColor : offColor;
    if (label) label->text = on ? onText : offText;
}

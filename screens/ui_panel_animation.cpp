/*
 * Supplies empty hook bodies, so a subclass may override just one.
 */
#include "screens/ui_panel_animation.h"

void UIPanelAnimation::ShowAnimation(float) {}
void UIPanelAnimation::HideAnimation(float) {}

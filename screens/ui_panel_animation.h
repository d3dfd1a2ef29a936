#pragma once
// Hook for a per-panel show/hide animation. A panel calls these on every show
// and hide; the base versions do nothing, so a scene adds behaviour by putting
// a subclass (engine::Behaviour<Sub, UIPanelAnimation>) on the panel's object.
#include "platform/component.h"

class UIPanelAnimation : public engine::Behaviour<UIPanelAnimation> {
public:
    virtual void ShowAnimation(float animDuration);
    virtual void HideAnimation(float animDuration);
};

#pragma once
// A full-screen panel of the HUD, shown and hidden by the panel controller.
// Concrete panels derive with engine::Behaviour<Sub, UIPanel>; a subclass that
// overrides Awake must call UIPanel::Awake() first.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/ui_panel_animation.h"
#include "screens/ui_panel_name.h"

class UIPanel : public engine::Behaviour<UIPanel> {
public:
    UIPanelName PanelName = UIPanelName::UNDEFINED;
    // Replaced at creation by every UIPanelAnimation on the panel's object.
    std::vector<engine::Ref<UIPanelAnimation>> panelAnimations;
    int ltid = -1;  // running alpha tween

    void Awake() override;

    virtual void ShowInstantly();
    virtual void Show(float animDuration);
    virtual void HideInstantly();
    virtual void Hide(float animDuration);

    // The group on the panel's own object, looked up once and cached; null
    // when the object carries none.
    engine::CanvasGroup* Group();

private:
    void SetGroupInput(bool on);
    engine::Ref<engine::CanvasGroup> group_;
};

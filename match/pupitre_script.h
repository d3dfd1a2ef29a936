#pragma once
// PupitreScript: a contestant's podium with its buzzer cap, its screen and
// the spots where the contestant's hands rest. One per podium template (the
// shop's podium skins are such templates).
#include <memory>
#include <vector>

#include "match/buzzer_screen.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "platform/ref.h"

class PupitreScript : public engine::Behaviour<PupitreScript> {
public:
    using State = BuzzerState;  // None, Wait, Win, Lose

    engine::Ref<engine::GameObject> posHandRight;
    engine::Ref<engine::GameObject> posHandLeft;
    engine::Ref<engine::GameObject> posScreen;
    engine::Ref<engine::GameObject> screenTemplate;  // designer: object holding a ScriptScreen
    engine::Ref<ScriptScreen> currentScreen;         // the copy made at creation
    std::shared_ptr<engine::Material> bordermat;     // optional
    engine::Ref<engine::GameObject> buzzerButton;    // the moving cap
    engine::Ref<engine::ParticleSystem> effectParticule;
    std::vector<engine::Ref<engine::GameObject>> listObjActivable;

    // Creation: replaces whatever sits on the screen mount by a copy of the
    // screen template.
    void Awake() override;

    // The buzz: the cap dips 0.05 and springs back (0.2 s in all); the screen
    // lights at the bottom of the dip.
    void ActivateBuzzer();
    void DisplayInfoBuzzer(bool display);
    void SetColorBuzzer(State state);
    void ActivateEffect();
    // Sinks the podium 6 units over 0.5 s (the winner's end of match).
    void Hide();

private:
    void OnCapDown();
    int idTweenCap_ = -1;
    bool restKnown_ = false;
    float restHeight_ = 0.0f;
};

// The podium: its screen copy, the buzz, the screen colours, the sinking at
// the end; the hands' weight on the buzzer.
#include <gtest/gtest.h>

#include "seat_scene.h"

using namespace seats;

namespace {

// Copies a podium template into a loaded scene and drives it through buzz, colours, sinking and
// decorations, then does the same for the hands that rest on it. Place, or Dress for the hands,
// has to run first because it fills the pointers the helpers use. The podium's screen is itself a
// copy that the podium puts on its mount. Cap, screen and hands change over time, so checks are
// placed between steps of known length.
struct PodiumScene : SeatScene {
    PupitreScript* podium = nullptr;
    ScriptScreen* screen = nullptr;

    // A podium copied onto a mount, as a seat gets it.
    void Place(std::shared_ptr<engine::Material> border = nullptr) {
        Load();
        // The material goes on the template before it is copied, so that the copy already has it
        // when it dresses its screen.
        if (border) t.podiums[0]->GetComponent<PupitreScript>()->bordermat = border;
        auto& copy = engine.Instantiate(*t.podiums[0], nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        podium = copy.GetComponent<PupitreScript>();
        screen = podium->currentScreen.get();
        Step();
    }
    // The first sprite tells whether the screen is on; the second carries the colour. The colour
    // can be read on a dark screen too.
    bool Lit() const { return screen->listSpriteInfo[0]->gameObject().activeSelf(); }
    glm::vec4 Colour() const { return screen->listSpriteInfo[1]->GetColor(); }
    float CapY() const { return podium->buzzerButton->transform().localPosition.y; }
};

}  // namespace

TEST_F(PodiumScene, TheScreenTemplateReplacesWhatSitsOnTheMount) {
    Place();
    ASSERT_NE(screen, nullptr);
    // Exactly one child means that whatever sat on the mount before is gone, not just covered by
    // the new screen.
    ASSERT_EQ(podium->posScreen->childCount(), 1);
    EXPECT_EQ(podium->posScreen->GetChild(0), &screen->gameObject());
    // Without a border material of its own the podium keeps the template's.
    auto* border = screen->meshRendererBorder[0].get();
    EXPECT_EQ(border->sharedMaterial(), t.screenBorder);
    EXPECT_FALSE(Lit());
}

TEST_F(PodiumScene, APodiumBorderMaterialDressesItsScreen) {
    auto gold = engine::MakeMaterial("Gold", {1, 0.8f, 0, 1});
    Place(gold);
    EXPECT_EQ(screen->meshRendererBorder[0]->sharedMaterial(), gold);
}

TEST_F(PodiumScene, TheBuzzDipsTheCapLightsTheScreenAndSpringsBack) {
    Place();
    podium->ActivateBuzzer();
    Step(2);  // 0.033 s
    EXPECT_LT(CapY(), 1.0f);
    EXPECT_FALSE(Lit());
    Step(2);  // 0.067 s: the dip is over
    EXPECT_TRUE(Lit());
    EXPECT_TRUE(screen->listSpriteInfo[1]->gameObject().activeSelf());
    EXPECT_EQ(Colour(), screen->colorPress);
    EXPECT_TRUE(podium->effectParticule->isPlaying());
    // Four frames are about 0.067 s, so the cap is already on its way up from its lowest point
    // near 0.95. The small margin allows for rounding.
    EXPECT_GT(CapY(), 0.95f - 1e-4f);
    Run(0.15f);  // 0.22 s
    EXPECT_FLOAT_EQ(CapY(), 1.0f);
}

TEST_F(PodiumScene, ABuzzDuringABuzzLeavesTheCapAtRest) {
    Place();
    podium->ActivateBuzzer();
    Step(4);
    // The second buzz arrives while the cap is still below its rest height. If that height were
    // taken as the new rest position, the cap would end a little lower after every such buzz.
    podium->ActivateBuzzer();
    Run(0.5f);
    EXPECT_FLOAT_EQ(CapY(), 1.0f);
}

TEST_F(PodiumScene, ScreenColoursAndVisibility) {
    Place();
    podium->SetColorBuzzer(PupitreScript::State::Win);
    EXPECT_FALSE(Lit());  // colouring a dark screen does not light it
    podium->DisplayInfoBuzzer(true);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(Colour(), screen->colorPress);
    podium->SetColorBuzzer(PupitreScript::State::Win);
    EXPECT_EQ(Colour(), screen->colorRight);
    podium->SetColorBuzzer(PupitreScript::State::None);
    // None is not a reset: the screen keeps the colour of the last verdict.
    EXPECT_EQ(Colour(), screen->colorRight);
    podium->SetColorBuzzer(PupitreScript::State::Lose);
    EXPECT_EQ(Colour(), screen->colorWrong);
    podium->DisplayInfoBuzzer(false);
    EXPECT_FALSE(Lit());
    EXPECT_EQ(Colour(), screen->colorWrong);
    podium->DisplayInfoBuzzer(true);
    // Switching the screen on is what brings the press colour back; switching it off left the
    // losing colour in place.
    EXPECT_EQ(Colour(), screen->colorPress);
}

TEST_F(PodiumScene, HidingSinksThePodiumSixUnitsInHalfASecond) {
    Place();
    const float y = podium->transform().position().y;
    podium->Hide();
    Run(0.25f);
    // The fall is even: half the time gives half of the six units.
    EXPECT_NEAR(podium->transform().position().y, y - 3.0f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(podium->transform().position().y, y - 6.0f);
}

TEST_F(PodiumScene, ActivatingTheEffectSwitchesTheDecorationsOn) {
    Place();
    EXPECT_FALSE(podium->listObjActivable[0]->activeSelf());
    podium->ActivateEffect();
    EXPECT_TRUE(podium->listObjActivable[0]->activeSelf());
}

namespace {
// Uses the dressed player's seat, whose hands start fully on the buzzer at height 1. Both pointers
// are borrowed from that seat and are valid for the loaded scene.
struct HandsScene : SeatScene {
    IKManager* ik = nullptr;
    engine::Animator* anim = nullptr;
    void Dress() {
        Load();
        DressPlayer();
        ik = player->ikM.get();
        anim = player->anim.get();
    }
    float Weight(engine::AvatarIKGoal g) const { return anim->GetIKPositionWeight(g); }
};
}  // namespace

TEST_F(HandsScene, AnotherMovementReplacesTheRunningOneFromWhereItIs) {
    Dress();
    ASSERT_EQ(ik->currentHeight, 1.0f);
    ik->MoveHandToBuzzer(false, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(ik->currentHeight, 0.5f, 0.02f);
    // A new movement starts from the current height and takes its full duration. From 0.5 up to 1,
    // half of the time gives 0.75; from 0.75 down to 0, half gives 0.375. Were the old movement
    // still running, the two would fight over the height.
    ik->MoveHandToBuzzer(true, 0.5f);
    EXPECT_TRUE(ik->ikActive);
    Run(0.25f);
    EXPECT_NEAR(ik->currentHeight, 0.75f, 0.02f);
    ik->MoveHandToBuzzer(false, 0.5f);
    Run(0.25f);
    EXPECT_NEAR(ik->currentHeight, 0.375f, 0.03f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(ik->currentHeight, 0.0f);
    EXPECT_EQ(Weight(engine::AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(anim->GetIKRotationWeight(engine::AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(HandsScene, TryHandAlternatesReachingAndLeaving) {
    Dress();
    // The hands are taken off first, so the first tryHand has to be a reach and the second a
    // release.
    ik->MoveHandToBuzzer(false, 0.1f);
    Run(0.2f);
    ik->tryHand(0.2f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(ik->currentHeight, 1.0f);
    EXPECT_TRUE(ik->ikActive);
    ik->tryHand(0.2f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(ik->currentHeight, 0.0f);
    EXPECT_FALSE(ik->ikActive);
}

TEST_F(HandsScene, TheHandsFollowTheirTargetsAndAHandWithoutTargetIsLeftAlone) {
    Dress();
    GameObject* right = player->Buzzer->posHandRight.get();
    ik->SetIK(right, nullptr);
    // A weight of 0.3 is neither of the two resting values, so it would show if the hand without a
    // target were written to.
    anim->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0.3f);
    // The target is moved after SetIK to show that its position is read again each frame, not
    // stored once.
    right->transform().localPosition += glm::vec3(0, 0.2f, 0);
    Step();
    EXPECT_EQ(anim->GetIKPosition(engine::AvatarIKGoal::RightHand), right->transform().position());
    EXPECT_EQ(anim->GetIKRotation(engine::AvatarIKGoal::RightHand), right->transform().rotation());
    EXPECT_EQ(Weight(engine::AvatarIKGoal::RightHand), 1.0f);
    EXPECT_FLOAT_EQ(Weight(engine::AvatarIKGoal::LeftHand), 0.3f);
}

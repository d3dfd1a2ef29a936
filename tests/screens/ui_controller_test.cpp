// Panel controller: instant and faded shows on unscaled time, the history and
// the back operations, unknown names, forwards, and the overlays.
#include <map>

#include "director/qa.h"
#include "platform/tween.h"
#include "screen_scene.h"
#include "screens/gameplay_panel.h"
#include "world/menu_panel.h"

namespace {

using engine::LogCapture;
using N = UIPanelName;

// Drives a UIController over five real panels and checks what shows, hides, back steps and
// overlays do to active flags, alpha, input settings and history. Build creates the scene,
// registers the panels and steps one frame, so it must run before ui is used; the absent-panel
// test makes its own bare controller instead. Faded operations need Run to reach their end state,
// while instant ones are checked straight after the call. The panels map is the tests' own record,
// which ExpectOnlyShown walks to catch a panel left in the wrong state.
struct ControllerTest : ScreenTest {
    UIController* ui = nullptr;
    std::map<N, UIPanel*> panels;
    RecordingAnimation* gameplayAnim = nullptr;
    Menu_Panel* menu = nullptr;
    engine::GameObject* leagueButtonNote = nullptr;
    engine::GameObject* lockedNote = nullptr;
    engine::CanvasGroup* cash = nullptr;
    engine::Image* flash = nullptr;
    engine::GameObject* lock = nullptr;

    // Panels: TITLE_SCREEN (a Menu_Panel), GAMEPLAY (with a recording
    // animation), SHOP, TREASURE_ROOM; LEVEL_SUCCESS is a plain panel, so it
    // is registered under a name whose class it does not carry.
    void Build(bool withOverlays = true) {
        engine.SetSceneDefinition([this, withOverlays](engine::Engine& e) {
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            ui = &MakeController(e, canvas);
            menu = &MakePanel<Menu_Panel>(e, canvas, N::TITLE_SCREEN);
            menu->buttonleague = &e.CreateObject("League", &menu->gameObject()).AddComponent<engine::Button>();
            leagueButtonNote = &e.CreateObject("Open", &menu->gameObject());
            lockedNote = &e.CreateObject("Locked", &menu->gameObject());
            menu->infoAccessLeague = leagueButtonNote;
            menu->infoNoAccessLeague = lockedNote;
            menu->notificationShop = &e.CreateObject("Badge", &menu->gameObject());
            panels[N::TITLE_SCREEN] = menu;
            for (N n : {N::GAMEPLAY, N::SHOP, N::TREASURE_ROOM, N::LEVEL_SUCCESS}) panels[n] = &MakePanel(e, canvas, n);
            // Added after the panel component but still inside the scene definition, so it exists
            // by the time the panel gathers its animations.
            gameplayAnim = &panels[N::GAMEPLAY]->gameObject().AddComponent<RecordingAnimation>();
            for (N n : {N::TITLE_SCREEN, N::GAMEPLAY, N::SHOP, N::TREASURE_ROOM, N::LEVEL_SUCCESS})
                ui->UIPanels.emplace_back(panels[n]);
            // Sets the waits used below: 0.125 s lands near the middle of a fade and 0.3 s is past
            // its end.
            ui->AnimationDuration = 0.25f;
            // Leaves cash, flash and lock null, both here and on the controller, for the test of
            // missing overlays.
            if (!withOverlays) return;
            auto& cashObj = e.CreateObject("Cash", &canvas);
            cash = &cashObj.AddComponent<engine::CanvasGroup>();
            cash->alpha = 0.0f;
            ui->CashOverlay = cash;
            flash = &e.CreateObject("Flash", &canvas).AddComponent<engine::Image>();
            ui->FlashImage = flash;
            ui->FlashForce = 0.8f;
            lock = &e.CreateObject("Lock", &canvas);
            ui->RewardedLoadingLockGo = lock;
        });
        engine.LoadScene();
        Frames(1);
    }

    // Lists panel names from the oldest screen to the current one, so the last element is the top
    // that a back step removes.
    std::vector<N> History() const {
        std::vector<N> out;
        for (auto& p : ui->screenHistory) out.push_back(p->PanelName);
        return out;
    }
    // Compares alpha with exactly 1, so a faded show passes only once its fade has ended.
    void ExpectShown(N n) {
        SCOPED_TRACE(ToString(n));
        UIPanel& p = *panels[n];
        EXPECT_TRUE(Active(p));
        EXPECT_FLOAT_EQ(Alpha(p), 1.0f);
        EXPECT_TRUE(p.Group()->interactable);
        EXPECT_TRUE(p.Group()->blocksRaycasts);
    }
    void ExpectHidden(N n) {
        SCOPED_TRACE(ToString(n));
        UIPanel& p = *panels[n];
        EXPECT_FALSE(Active(p));
        EXPECT_FLOAT_EQ(Alpha(p), 0.0f);
        EXPECT_FALSE(p.Group()->interactable);
        EXPECT_FALSE(p.Group()->blocksRaycasts);
    }
    void ExpectOnlyShown(N shown) {
        for (auto& [n, p] : panels) n == shown ? ExpectShown(n) : ExpectHidden(n);
    }
};

TEST_F(ControllerTest, CreationRegistersPanelsAndHidesTheLoadingLock) {
    Build();
    EXPECT_EQ(UIController::Instance.get(), ui);
    EXPECT_EQ(ui->listUI.size(), panels.size());
    EXPECT_EQ(ui->listUI.at(N::SHOP).get(), panels[N::SHOP]);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(flash->color, glm::vec4(1, 1, 1, 0));
    ui->SetLoadingLockScreenState(true);
    EXPECT_TRUE(lock->activeSelf());
    ui->SetLoadingLockScreenState(false);
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(ControllerTest, ShowInstantlyHidesEveryOtherPanelAndAnimatesWithZeroDuration) {
    Build();
    ui->ShowPanelInstantly(N::GAMEPLAY, true);
    ExpectOnlyShown(N::GAMEPLAY);
    EXPECT_EQ(History(), std::vector<N>{N::GAMEPLAY});
    using Call = std::pair<std::string, float>;
    // The target is hidden along with the others before it is shown, which is why its own
    // animation gets a hide call first. Zero durations mark the instant path.
    EXPECT_EQ(gameplayAnim->calls, (std::vector<Call>{{"hide", 0.0f}, {"show", 0.0f}}));
    EXPECT_EQ(panels[N::GAMEPLAY]->panelAnimations.size(), 1u) << "collected when the panel was created";
}

TEST_F(ControllerTest, ShowWithoutHidingOthersKeepsThemAsTheyWere) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    ui->ShowPanelInstantly(N::SHOP, false);
    ExpectShown(N::TITLE_SCREEN);
    ExpectShown(N::SHOP);
    ExpectHidden(N::GAMEPLAY);
}

TEST_F(ControllerTest, HistoryGrowsOnlyForADifferentTopPanel) {
    Build();
    // Traced: TITLE_SCREEN is added, SHOP is added, the second SHOP equals the top and is skipped,
    // then TITLE_SCREEN is added again. Only the top counts, so a screen may appear twice, and the
    // faded show that follows adds nothing.
    for (N n : {N::TITLE_SCREEN, N::SHOP, N::SHOP, N::TITLE_SCREEN}) ui->ShowPanelInstantly(n, true);
    ui->ShowPanel(N::TITLE_SCREEN, true);
    ui->HidePanels();
    ui->HidePanelInstantly(N::SHOP);
    EXPECT_EQ(History(), (std::vector<N>{N::TITLE_SCREEN, N::SHOP, N::TITLE_SCREEN})) << "hiding never touches it";
}

TEST_F(ControllerTest, FadesRunOnUnscaledTimeWhileTheGameClockIsFrozen) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    engine::Time::SetTimeScale(0.0f);
    ui->ShowPanel(N::SHOP, true);
    UIPanel& shop = *panels[N::SHOP];
    UIPanel& title = *panels[N::TITLE_SCREEN];
    // Input settings flip at once, before any fade.
    EXPECT_TRUE(shop.Group()->interactable);
    EXPECT_FALSE(title.Group()->interactable);
    EXPECT_FALSE(title.Group()->blocksRaycasts);
    // Run stops after eight frames, about 0.133 s, so the shop is near 0.53 and the title near
    // 0.47. The 0.05 tolerance covers this overshoot.
    Run(0.125f);
    EXPECT_NEAR(Alpha(shop), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha(title), 0.5f, 0.05f);
    EXPECT_TRUE(Active(title)) << "still fading out";
    Run(0.15f);
    ExpectOnlyShown(N::SHOP);
    EXPECT_EQ(History(), (std::vector<N>{N::TITLE_SCREEN, N::SHOP}));
}

TEST_F(ControllerTest, AShowInterruptingAHideKeepsThePanelVisible) {
    Build();
    ui->ShowPanelInstantly(N::SHOP, true);
    ui->HidePanel(N::SHOP);
    Run(0.1f);
    EXPECT_LT(Alpha(*panels[N::SHOP]), 1.0f);
    ui->ShowPanel(N::SHOP, true);
    // Far longer than the rest of the hide, so a hide that was still running would have switched
    // the panel off by now.
    Run(1.0f);
    ExpectShown(N::SHOP);
}

TEST_F(ControllerTest, AHideInterruptingAShowFadesOutFromWhereItWas) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    ui->ShowPanel(N::SHOP, false);
    Run(0.1f);
    // About 0.4 after 0.1 s of a 0.25 s fade. A hide that began from full alpha would jump to
    // about 0.93 on the next frame and fail the comparison below.
    float reached = Alpha(*panels[N::SHOP]);
    ui->HidePanel(N::SHOP);
    Frames(1);
    EXPECT_LE(Alpha(*panels[N::SHOP]), reached);
    Run(0.3f);
    ExpectHidden(N::SHOP);
}

// Runs the same back scenario twice, with false for the faded call and true for the instant one;
// both must end in the same state.
struct BackTest : ControllerTest, ::testing::WithParamInterface<bool> {};

TEST_P(BackTest, PopsTheCurrentScreenAndShowsThePreviousOne) {
    const bool instantly = GetParam();
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    ui->ShowPanelInstantly(N::SHOP, true);
    instantly ? ui->ShowPreviousPanelInstantly() : ui->ShowPreviousPanel();
    if (!instantly) {
        EXPECT_TRUE(Active(*panels[N::SHOP])) << "fading out";
        EXPECT_LT(Alpha(*panels[N::TITLE_SCREEN]), 1.0f) << "fading in";
        Run(0.3f);
    }
    ExpectOnlyShown(N::TITLE_SCREEN);
    // The shop is gone and the title is not added a second time, so a back step shortens the
    // history by one.
    EXPECT_EQ(History(), std::vector<N>{N::TITLE_SCREEN});
}
INSTANTIATE_TEST_SUITE_P(WithFadeAndInstantly, BackTest, ::testing::Bool());

TEST_F(ControllerTest, BackWithOneScreenLogsAndChangesNothing) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    LogCapture log;
    ui->ShowPreviousPanel();
    ui->ShowPreviousPanelInstantly();
    EXPECT_EQ(log.Count("Not enough screens in history"), 2);
    EXPECT_EQ(History(), std::vector<N>{N::TITLE_SCREEN});
    // Gives time for a fade to show up, in case a refused back step had started one.
    Run(0.3f);
    ExpectOnlyShown(N::TITLE_SCREEN);
}

TEST_F(ControllerTest, BackAfterHidingEverythingReturnsBelowTheTop) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    ui->ShowPanelInstantly(N::GAMEPLAY, true);
    // Hiding leaves the history as TITLE_SCREEN, GAMEPLAY. The back step therefore still removes
    // GAMEPLAY, although it is already invisible, and shows the title.
    ui->HidePanels();
    Run(0.3f);
    for (auto& [n, p] : panels) ExpectHidden(n);
    ui->ShowPreviousPanelInstantly();
    ExpectOnlyShown(N::TITLE_SCREEN);
}

TEST_F(ControllerTest, UnknownNamesLogAndChangeNothing) {
    Build();
    ui->ShowPanelInstantly(N::TITLE_SCREEN, true);
    // LOTTERY is a valid enum value that Build does not register, so each call has to fail at the
    // lookup.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"ShowPanelInstantly", [&] { ui->ShowPanelInstantly(N::LOTTERY, true); }},
        {"ShowPanel", [&] { ui->ShowPanel(N::LOTTERY, true); }},
        {"HidePanel", [&] { ui->HidePanel(N::LOTTERY); }},
        {"HidePanelInstantly", [&] { ui->HidePanelInstantly(N::LOTTERY); }},
    };
    for (auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // A new capture for each call, so an error logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        call();
        Run(0.3f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIController] Panel not found : LOTTERY"));
        EXPECT_EQ(History(), std::vector<N>{N::TITLE_SCREEN});
        ExpectOnlyShown(N::TITLE_SCREEN);
    }
    // The integer overload takes a position in UIPanels. With five panels the valid range is 0 to
    // 4, so -1 and 5 test both edges.
    ui->HidePanel(-1);
    ui->HidePanel(static_cast<int>(ui->UIPanels.size()));
    Run(0.3f);
    ExpectOnlyShown(N::TITLE_SCREEN);
}

TEST_F(ControllerTest, TreasureRoomIsReportedAndStillShown) {
    Build();
    LogCapture log;
    ui->ShowPanelInstantly(N::TREASURE_ROOM, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "TRYING TO SHOW TREASURE ROOM"));
    ExpectOnlyShown(N::TREASURE_ROOM);
    // Drops the message of the instant show; otherwise the check after the faded show would find
    // it.
    log.Clear();
    ui->ShowPanel(N::TREASURE_ROOM, true);
    EXPECT_FALSE(log.Contains("TRYING TO SHOW TREASURE ROOM")) << "only the instant path reports it";
}

TEST_F(ControllerTest, ForwardsReachTheTitlePanel) {
    Build();
    // The notes start active, so refusing access first makes a visible change, and granting it
    // afterwards must undo that change.
    ui->CheckAccessRank(false);
    EXPECT_FALSE(menu->buttonleague->interactable);
    EXPECT_FALSE(leagueButtonNote->activeSelf());
    EXPECT_TRUE(lockedNote->activeSelf());
    ui->CheckAccessRank(true);
    EXPECT_TRUE(menu->buttonleague->interactable);
    EXPECT_TRUE(leagueButtonNote->activeSelf());
    EXPECT_FALSE(lockedNote->activeSelf());
    ui->NotificationShop(false);
    EXPECT_FALSE(menu->notificationShop->activeSelf());
    ui->NotificationShop(true);
    EXPECT_TRUE(menu->notificationShop->activeSelf());
}

// Every forward, on a controller where its panel is absent: nothing happens
// and nothing is logged.
void CallEveryForward(UIController& ui) {
    auto qa = std::make_shared<QA>();
    qa->question = "Q";
    qa->goodAnswer = "A";
    ui.CheckAccessRank(true);
    ui.NotificationShop(true);
    ui.DisplayQuestion(qa, false);
    ui.UnDisplayQuestion();
    // Null arguments are enough in this helper because the panels that would receive them do not
    // exist in its scene.
    ui.ChooseAnswer(true, nullptr);
    ui.DisplayGoodAnswer();
    ui.HideKeyBoard();
    ui.InitGameOver(false, 10);
    ui.InitSuccessLeague(nullptr);
    ui.SetCurrencyButton(10);
    ui.InitProgressLeague(1, 7);
    ui.SetProgressLeague(2, 7);
    ui.SetRewardedleague(nullptr);
    ui.InitLeagueUI(true, false);
    ui.DisplayInfoLeague(true);
}

TEST_F(ControllerTest, ForwardsToAbsentPanelsDoNothing) {
    engine.SetSceneDefinition([this](engine::Engine& e) { ui = &MakeController(e, e.CreateObject("Canvas")); });
    engine.LoadScene();
    Frames(1);
    LogCapture log;
    CallEveryForward(*ui);
    // Waits long enough for delayed work started by a forward to log something before the capture
    // is checked.
    Run(2.0f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ControllerTest, ForwardToAPanelOfAnotherClassIsReported) {
    Build();
    LogCapture log;
    // The name is registered, so the lookup succeeds and the class mismatch is what gets reported.
    // A name with no panel at all stays silent, as the previous test shows.
    ui->SetCurrencyButton(10);  // LEVEL_SUCCESS is a plain panel here
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LEVEL_SUCCESS"));
}

TEST_F(ControllerTest, CashOverlayFadesOnUnscaledTime) {
    Build();
    engine::Time::SetTimeScale(0.0f);
    ui->ShowCashOverlay();
    Run(0.125f);
    EXPECT_NEAR(cash->alpha, 0.5f, 0.05f);
    // Starts from about half alpha. If the earlier fade kept running it would pull the alpha back
    // up, and the exact zero below would not hold.
    ui->HideCashOverlay();  // replaces the running fade
    Run(0.3f);
    EXPECT_FLOAT_EQ(cash->alpha, 0.0f);
    ui->ShowCashOverlay();
    Run(0.3f);
    EXPECT_FLOAT_EQ(cash->alpha, 1.0f);
    EXPECT_TRUE(cash->interactable) << "input settings untouched";
}

TEST_F(ControllerTest, FlashFadesFromItsForceOnGameTime) {
    Build();
    // Switched off beforehand to show that Flash activates the object itself.
    flash->gameObject().SetActive(false);
    ui->FlashDuration = 0.2f;
    ui->Flash();
    EXPECT_TRUE(flash->gameObject().activeSelf());
    // Half of the 0.2 s duration, so the alpha has dropped from 0.8 to 0.4.
    Run(0.1f);
    EXPECT_NEAR(flash->color.a, 0.4f, 0.05f);
    EXPECT_EQ(glm::vec3(flash->color), glm::vec3(1.0f));
    ui->Flash();  // restarts from the force
    // One frame takes a twelfth of 0.8 away and leaves about 0.733. A second frame would give
    // 0.667 and fall below the 0.7 limit.
    Frames(1);
    EXPECT_GT(flash->color.a, 0.7f);
    engine::Time::SetTimeScale(0.0f);
    // Run measures unscaled time, so it still ends with the game clock stopped; the flash gets 60
    // frames without advancing.
    Run(1.0f);
    EXPECT_GT(flash->color.a, 0.7f) << "frozen with the game clock";
    engine::Time::SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
    // The object stays active after the flash and is invisible only through its alpha.
    EXPECT_TRUE(flash->gameObject().activeSelf());
}

TEST_F(ControllerTest, OverlaysWithoutTheirObjects) {
    Build(false);
    LogCapture log;
    ui->Flash();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't flash because FlashImage is null"));
    // These two calls carry no expectation; the test asks only that they and the half second after
    // them run through.
    ui->ShowCashOverlay();
    ui->SetLoadingLockScreenState(true);
    Run(0.5f);
}

TEST(UIPanelNameTest, NamesAsWritten) {
    EXPECT_STREQ(ToString(UIPanelName::UNDEFINED), "UNDEFINED");
    EXPECT_STREQ(ToString(UIPanelName::TITLE_SCREEN), "TITLE_SCREEN");
    EXPECT_STREQ(ToString(UIPanelName::TUTO_UNLOCKED_LOTTERY), "TUTO_UNLOCKED_LOTTERY");
    EXPECT_STREQ(ToString(UIPanelName::LEAGUE), "LEAGUE");
    // Pins the number itself, so inserting or reordering enum values before this one fails the
    // test.
    EXPECT_EQ(static_cast<int>(UIPanelName::TREASURE_ROOM), 21);
}

}  // namespace

// The results board (per-question marks, winner's side, crown, rank-up) and
// the payout panels (collect, the amount offered for a video, game over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/currency_manager.h"
#include "match/element_grid.h"
#include "match/game_manager.h"
#include "match/game_over_panel.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "match/question_manager.h"
#include "match/success_panel.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/render_model.h"
#include "platform/services/services.h"
#include "platform/ui.h"
#include "screens/ui_controller.h"
#include "world/world_script.h"

using engine::GameObject;
using engine::PlayerPrefs;
using State = ElementGrid::State;

namespace {

// One simulated frame. Every duration in these tests becomes a whole number of such steps:
// Run(1.45f) is 87 of them and Run(0.3f) is 18.
constexpr float kFrame = 1.0f / 60.0f;

// A mark template: one marker child per shown state.
GameObject& MarkTemplate(engine::Engine& e) {
    auto& cell = e.CreateTemplate("Mark");
    auto& grid = cell.AddComponent<ElementGrid>();
    // State::normal is left out on purpose: it has no marker, and a cell that was never scored is
    // expected to stay in that state.
    for (State s : {State::current, State::validate, State::wrong}) {
        auto& marker = e.CreateTemplate(ElementGrid::StateName(s));
        marker.SetParent(&cell, false);
        grid.listState.push_back({s, &marker});
    }
    return cell;
}

// The fixture holds raw pointers into the scene. They are null until Load, and each run of the
// scene definition points them at new objects, so a pointer copied from the fixture must not be
// used across a reload.
struct ResultsScene : ::testing::Test {
    engine::Engine engine;
    // Declared after the engine and before anything else, so the recording doubles are in place
    // before SetUp and before a scene loads. Tests read what was played from services.haptics.
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();

    GameManager* gm = nullptr;
    PlayerScript* player = nullptr;
    PlayerScript* bot = nullptr;
    ManageScoreEnd* board = nullptr;
    CurrencyManager* currency = nullptr;
    engine::Text* pendingHud = nullptr;
    Success_Panel* success = nullptr;
    GameOver_Panel* gameOver = nullptr;
    // Load hands this to the director, which makes it the number of marks on each row. A test that
    // wants another length must change it before calling Load.
    int countTurn = 3;

    // Stored ranks and balances outlive a scene, so they are wiped before and after each test.
    // Tests that need a stored value write it between this call and Load.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    engine::Text& Label(engine::Engine& e, const std::string& name, GameObject* parent) {
        return e.CreateObject(name, parent).AddComponent<engine::Text>();
    }

    // Builds the board with plain labels and anchors. The rows stay empty here, because filling
    // them from elementScore is part of what the tests check.
    void BuildBoard(engine::Engine& e) {
        auto& root = e.CreateObject("Board");
        board = &root.AddComponent<ManageScoreEnd>();
        board->namePlayer = &Label(e, "NamePlayer", &root);
        board->nameOpponent = &Label(e, "NameOpponent", &root);
        board->scorePlayerText = &Label(e, "ScorePlayer", &root);
        board->scoreOpponentText = &Label(e, "ScoreOpponent", &root);
        board->rankPlayer = &Label(e, "RankPlayer", &root);
        board->rankOpponent = &Label(e, "RankOpponent", &root);
        board->crown = &e.CreateObject("Crown", &root);
        board->crownPlayer = &e.CreateObject("CrownPlayer", &root);
        board->crownOpponent = &e.CreateObject("CrownOpponent", &root);
        // Places this anchor 300 units away from the root. The winner test wants the crown at
        // local position zero under it, which fails if the crown keeps its old world position when
        // it changes parent.
        board->crownOpponent->transform().localPosition = glm::vec3(300, 0, 0);
        // Differs from white, the colour the losing name is expected to have, so the two sides
        // cannot be confused.
        board->colorWin = glm::vec4(1, 0.8f, 0, 1);
        auto& shown = e.CreateObject("Shown", &root);
        // Starts hidden, so finding it active later proves that InitScoreEnd showed it.
        shown.SetActive(false);
        board->parentScore = &shown;
        board->elementScore = &MarkTemplate(e);
        board->parentScorePlayer = &e.CreateObject("RowPlayer", &root);
        board->parentScoreOpponent = &e.CreateObject("RowOpponent", &root);
        // Both arrows start at scale zero. Only the winner's is expected to grow to 1, and the
        // loser's zero is checked as well.
        for (auto* arrow : {&e.CreateObject("ArrowPlayer", &root), &e.CreateObject("ArrowOpponent", &root)})
            arrow->transform().localScale = glm::vec3(0.0f);
        // The loop above keeps no pointers, so the arrows are fetched by name. These strings must
        // match the names used there.
        board->arrowUpPlayer = e.Find("ArrowPlayer");
        board->arrowUpOpponent = e.Find("ArrowOpponent");
    }

    // Builds the currency display, the two end panels and the controller that lists them. The
    // tests that start from GameManager reach the panels through that controller.
    void BuildPanels(engine::Engine& e) {
        auto& hud = e.CreateObject("Hud");
        auto& currencyObj = e.CreateObject("Currency", &hud);
        currency = &currencyObj.AddComponent<CurrencyManager>();
        currency->currencyText = &Label(e, "Balance", &currencyObj);
        pendingHud = &Label(e, "Pending", &currencyObj);
        // Registers the pending label with the currency, so that the collect test can compare it
        // with the number on the button while both count down.
        currency->TMPCurrencyText.push_back(pendingHud);

        auto& successObj = e.CreateObject("Success", &hud);
        success = &successObj.AddComponent<Success_Panel>();
        success->PanelName = UIPanelName::LEVEL_SUCCESS;
        success->textButton = &Label(e, "CollectAmount", &successObj);
        success->tripleButtonText = &Label(e, "TripleAmount", &successObj);
        // Lowest amount the video may offer. Three times 10 is 30 and gives way to 50, while three
        // times 17 is 51 and stands.
        success->amountMiniSuccess = 50;
        success->normalSuccess = &e.CreateObject("Normal", &successObj);
        success->leagueSuccess = &e.CreateObject("League", &successObj);
        success->posrewarded = &e.CreateObject("RewardSpot", &successObj);
        success->lostITObj = &e.CreateObject("LostIt", &successObj);

        auto& overObj = e.CreateObject("GameOver", &hud);
        gameOver = &overObj.AddComponent<GameOver_Panel>();
        gameOver->PanelName = UIPanelName::GAME_OVER;
        gameOver->NormalGO = &e.CreateObject("NormalGO", &overObj);
        gameOver->LeagueGO = &e.CreateObject("LeagueGO", &overObj);
        gameOver->RestartButton = &e.CreateObject("Restart", &overObj);
        // Starts invisible, so any scale above zero comes from the timed pop and not from the way
        // the scene was built.
        gameOver->RestartButton->transform().localScale = glm::vec3(0.0f);
        gameOver->amountCurrency = &Label(e, "OverAmount", &overObj);

        auto& ui = hud.AddComponent<UIController>();
        // Both panels must be listed here for the director's GameOver and LevelSuccess to have
        // something to show.
        ui.UIPanels = {success, gameOver};
    }

    // The director with two plain seats; it initialises them and the board.
    void Load() {
        // The definition is kept by the engine and runs again on each reload, including the one
        // that collecting a reward causes. Capturing this is fine because the fixture owns the
        // engine.
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto& director = e.CreateObject("Director");
            gm = &director.AddComponent<GameManager>();
            // Set while the scene is being built, before the first frame, since the director
            // creates the marks from it when it initialises the board.
            gm->countTurn = countTurn;
            player = &e.CreateObject("PlayerSeat").AddComponent<PlayerScript>();
            player->isPlayer = true;
            bot = &e.CreateObject("BotSeat").AddComponent<PlayerScript>();
            gm->player = player;
            gm->opponent = {bot};
            BuildBoard(e);
            BuildPanels(e);
        });
        // The first call loads the scene and runs one frame. Later calls reload it and run two,
        // one for the reload and the one both paths share. This lets a test call Load inside a
        // loop of cases.
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            engine.ReloadScene();
            Step();
        }
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // Rounds to the nearest frame instead of truncating, because a quotient such as 86.9999 would
    // otherwise lose a frame and shift the tight time windows below.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // Reads the x axis only, which is enough for the pops tested here because they scale objects
    // evenly.
    static float ScaleOf(GameObject* o) { return o->transform().localScale.x; }
};

// --- results board ----------------------------------------------------------------

TEST_F(ResultsScene, TheDirectorBuildsOneMarkPerQuestionOnEachRow) {
    // Nothing but Load is called, so the three marks per row come from the director's own start-up
    // with countTurn at 3. Every marker must begin at scale zero, or marks would show before a
    // question is answered.
    Load();
    ASSERT_EQ(board->elementListPlayer.size(), 3u);
    ASSERT_EQ(board->elementListOpponent.size(), 3u);
    EXPECT_EQ(board->parentScorePlayer->childCount(), 3);
    EXPECT_EQ(board->parentScoreOpponent->childCount(), 3);
    for (auto& cell : board->elementListPlayer)
        for (State s : {State::current, State::validate, State::wrong}) EXPECT_EQ(ScaleOf(cell->Marker(s)), 0.0f);
}

// Each call names a question index and the outcome of both sides. Questions 0 and 1 are given
// opposite results, so a swap of the two rows would be noticed.
TEST_F(ResultsScene, EachQuestionPopsTheMarkOfEachSideWithoutHaptics) {
    Load();
    // Drops whatever was recorded while loading, so the final check covers the marks alone.
    services.haptics->played.clear();
    board->SetScore(0, State::validate, State::wrong);
    board->SetScore(1, State::wrong, State::validate);
    board->SetScore(7, State::wrong, State::wrong);  // past the rows: nothing
    // 12 frames, enough for a marker to reach its full scale of 1.
    Run(0.2f);
    auto shown = [](ElementGrid* cell, State s) { return ScaleOf(cell->Marker(s)); };
    EXPECT_FLOAT_EQ(shown(board->elementListPlayer[0].get(), State::validate), 1.0f);
    EXPECT_FLOAT_EQ(shown(board->elementListPlayer[0].get(), State::wrong), 0.0f);
    EXPECT_FLOAT_EQ(shown(board->elementListOpponent[0].get(), State::wrong), 1.0f);
    EXPECT_FLOAT_EQ(shown(board->elementListPlayer[1].get(), State::wrong), 1.0f);
    EXPECT_FLOAT_EQ(shown(board->elementListOpponent[1].get(), State::validate), 1.0f);
    // The third question was never scored, and the call with index 7 must not have spilled into
    // it.
    EXPECT_EQ(board->elementListPlayer[2]->currentState, State::normal);
    EXPECT_TRUE(services.haptics->played.empty());
}

TEST_F(ResultsScene, TheWinnerSideIsHighlightedCrownedAndItsShownRankRises) {
    struct Case {
        int scorePlayer, scoreOpponent;
        // A draw goes to the player: 3 to 3 expects the same winner as 4 to 1, and only 2 to 4
        // crowns the opponent.
        bool opponentWins;
    } cases[] = {{3, 3, false}, {2, 4, true}, {4, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scorePlayer) + " to " + std::to_string(c.scoreOpponent));
        // Stored before Load, because the player's seat takes its rank from there. The bot's rank
        // has no stored value and is set on the seat once it exists.
        PlayerPrefs::SetInt("Rank", 4);
        Load();
        bot->SetRank(6);
        board->InitScoreEnd(c.scorePlayer, c.scoreOpponent);

        EXPECT_TRUE(board->parentScore->activeSelf());
        EXPECT_EQ(board->scorePlayerText->text, std::to_string(c.scorePlayer));
        EXPECT_EQ(board->scoreOpponentText->text, std::to_string(c.scoreOpponent));
        // From here on the expectations are written in terms of winner and loser, so one block
        // covers both sides of the board.
        engine::Text* winName = c.opponentWins ? board->nameOpponent.get() : board->namePlayer.get();
        engine::Text* loseName = c.opponentWins ? board->namePlayer.get() : board->nameOpponent.get();
        engine::Text* winScore = c.opponentWins ? board->scoreOpponentText.get() : board->scorePlayerText.get();
        EXPECT_EQ(winName->color, board->colorWin);
        EXPECT_EQ(winScore->color, board->colorWin);
        EXPECT_EQ(loseName->color, glm::vec4(1.0f));
        GameObject* anchor = c.opponentWins ? board->crownOpponent.get() : board->crownPlayer.get();
        EXPECT_EQ(board->crown->parent(), anchor);
        EXPECT_EQ(board->crown->transform().localPosition, glm::vec3(0.0f));

        engine::Text* winRank = c.opponentWins ? board->rankOpponent.get() : board->rankPlayer.get();
        engine::Text* loseRank = c.opponentWins ? board->rankPlayer.get() : board->rankOpponent.get();
        // A copy, not a reference: the label's text is replaced when the rank rises, and the old
        // value is needed for both comparisons.
        const std::string before = winRank->text;
        EXPECT_EQ(board->rankPlayer->text, "4");
        EXPECT_EQ(board->rankOpponent->text, "6");
        // Brackets the moment of the rise. After 1.45 s the old rank still shows, and after 1.75 s
        // the winner's is one higher, for example 6 becomes 7 when the opponent wins.
        Run(1.45f);
        EXPECT_EQ(winRank->text, before);
        Run(0.3f);
        EXPECT_EQ(winRank->text, std::to_string(std::stoi(before) + 1));
        // The loser's label must keep its first value: 4 if the player lost, 6 if the bot did.
        EXPECT_EQ(loseRank->text, c.opponentWins ? "4" : "6");
        // By 1.95 s the arrow has finished growing and the rank label is back at its normal size.
        Run(0.2f);
        GameObject* winArrow = c.opponentWins ? board->arrowUpOpponent.get() : board->arrowUpPlayer.get();
        GameObject* loseArrow = c.opponentWins ? board->arrowUpPlayer.get() : board->arrowUpOpponent.get();
        EXPECT_FLOAT_EQ(ScaleOf(winArrow), 1.0f);
        EXPECT_FLOAT_EQ(ScaleOf(loseArrow), 0.0f);
        EXPECT_FLOAT_EQ(ScaleOf(&winRank->gameObject()), 1.0f);
        // The board shows the rise only: the stored rank is the seat's business.
        EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 4);
    }
}

// --- success panel ----------------------------------------------------------------

TEST_F(ResultsScene, TheVideoOffersThreeTimesThePendingAmountOrTheMinimum) {
    Load();
    // The offer is the larger of three times the pending amount and the minimum of 50. Pending 0
    // and 10 fall below it, 17 gives 51 just above it, and 40 gives 120. The plain collect label
    // always shows the amount unchanged.
    struct Case {
        int pending;
        const char* collect;
        const char* triple;
    } cases[] = {{0, "0", "50"}, {10, "10", "50"}, {17, "17", "51"}, {40, "40", "120"}};
    for (const auto& c : cases) {
        success->SetButtonCurrency(c.pending);
        EXPECT_EQ(success->amountSave, c.pending);
        EXPECT_EQ(success->textButton->text, c.collect);
        EXPECT_EQ(success->tripleButtonText->text, c.triple);
    }
    EXPECT_TRUE(success->normalSuccess->activeSelf());
    EXPECT_FALSE(success->leagueSuccess->activeSelf());
}

TEST_F(ResultsScene, CollectingCreditsThePendingAmountOnceCountsItDownAndReloads) {
    // The balance has to be stored before Load so that the currency starts from 100.
    PlayerPrefs::SetInt("TotalCurrencyKey", 100);
    Load();
    currency->AddTMPCurrency(40);
    success->SetButtonCurrency(currency->TMPCurrency);
    const long loads = engine.sceneLoadCount();

    // The credit is made at the press and not at the end of the count-down. Paying 40 once gives
    // 140; a second payment would give 180.
    success->CollectAndContinue();
    success->CollectAndContinue();  // a second press before the reload pays nothing more
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 140);
    // Halfway through the count-down the number must lie strictly between 0 and 40, and the
    // pending label must show the same value as the button.
    Run(0.5f);
    const int halfway = std::stoi(success->textButton->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 40);
    EXPECT_EQ(pendingHud->text, success->textButton->text);
    Run(0.55f);
    EXPECT_EQ(success->textButton->text, "0");
    EXPECT_EQ(pendingHud->text, "0");
    // The reload comes after the count-down has ended, somewhere between 1.15 s and 1.25 s after
    // the press. Counting loads on both sides of that window catches one that is early, late or
    // doubled.
    Run(0.1f);  // 1.15 s after the press
    EXPECT_EQ(engine.sceneLoadCount(), loads);
    Run(0.1f);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    // Read from storage because the scene, with its panels and currency, has just been rebuilt.
    // The reload must not pay again.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 140);
}

TEST_F(ResultsScene, LeagueSuccessSwitchesViewsAndPopsTheLateControl) {
    Load();
    // BuildPanels sets no scale on this object, unlike the restart control, so the zero is the
    // result of loading the panel.
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
    auto& pin = engine.CreateObject("Pin").AddComponent<ScriptLocalisation>();
    success->DisplayLeagueSuccess(&pin);
    EXPECT_FALSE(success->normalSuccess->activeSelf());
    EXPECT_TRUE(success->leagueSuccess->activeSelf());
    // Still hidden at 1.45 s and at full size by 2.05 s, so the pop starts in between.
    Run(1.45f);
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(ScaleOf(success->lostITObj.get()), 1.0f);
}

TEST_F(ResultsScene, LeagueSuccessWithoutLocalisationReportsTheMissingItem) {
    Load();
    // Must exist before the call, since it collects the messages logged during its lifetime.
    engine::LogCapture log;
    success->DisplayLeagueSuccess(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing Rewarded Item"));
    EXPECT_TRUE(success->leagueSuccess->activeSelf());
    // The missing item stops only the late control. The league view is still shown, but the
    // control stays at zero well past the 2.05 s at which it is full in the normal case.
    Run(2.5f);
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
}

TEST_F(ResultsScene, TheRewardModelIsShownAloneOnTheHudLayerAtItsScale) {
    Load();
    auto& model = engine.CreateTemplate("Trophy");
    // A nested child, to prove that the layer is applied to the whole model and not just to its
    // root.
    engine.CreateTemplate("Cup").SetParent(&model, false);
    // An earlier occupant of the spot, which ShowRewardModel has to remove. The frame stepped
    // after the call lets that removal take effect before the children are counted.
    engine.CreateObject("Old", success->posrewarded.get());
    success->ShowRewardModel(model, glm::vec3(2.5f));
    Step();
    ASSERT_EQ(success->posrewarded->childCount(), 1);
    GameObject* shown = success->posrewarded->GetChild(0);
    EXPECT_EQ(shown->layer, "UI");
    EXPECT_EQ(shown->GetChild(0)->layer, "UI");
    EXPECT_EQ(shown->transform().localScale, glm::vec3(2.5f));
}

// --- game over panel --------------------------------------------------------------

TEST_F(ResultsScene, GameOverShowsTheNormalViewWithTheAmount) {
    Load();
    gameOver->Init(false, 30);
    EXPECT_TRUE(gameOver->NormalGO->activeSelf());
    EXPECT_FALSE(gameOver->LeagueGO->activeSelf());
    EXPECT_EQ(gameOver->amountCurrency->text, "30");
    // Just short of three seconds, so the restart control must not have begun to show.
    Run(2.95f);
    EXPECT_EQ(ScaleOf(gameOver->RestartButton.get()), 0.0f);
}

// The amount shows only beside a control that pays it.
TEST_F(ResultsScene, GameOverShowsTheAmountOnlyWithAControlThatPaysIt) {
    Load();
    auto& view = engine.CreateObject("AmountView", &gameOver->gameObject());
    gameOver->amountView = &view;
    gameOver->Init(false, 30);
    // With no pay button assigned the amount is hidden. The same Init after assigning one shows
    // it, so Init decides afresh on each call.
    EXPECT_FALSE(view.activeSelf());
    gameOver->payButton = &engine.CreateObject("PayButton", &gameOver->gameObject());
    gameOver->Init(false, 30);
    EXPECT_TRUE(view.activeSelf());
}

TEST_F(ResultsScene, GameOverRestartControlPopsInAfterThreeSeconds) {
    Load();
    gameOver->Init(false, 30);
    // The control is at zero after 2.95 s and at full size after 3.25 s, which leaves 0.3 s for
    // both the end of the delay and the pop.
    Run(2.95f);
    EXPECT_EQ(ScaleOf(gameOver->RestartButton.get()), 0.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(gameOver->RestartButton.get()), 1.0f);
}

TEST_F(ResultsScene, LeagueGameOverShowsOnlyTheLeagueView) {
    Load();
    // A marker text that Init would overwrite if it filled in the amount; finding it unchanged
    // shows that the league view leaves the label alone.
    gameOver->amountCurrency->text = "-";
    gameOver->Init(true, 30);
    EXPECT_FALSE(gameOver->NormalGO->activeSelf());
    EXPECT_TRUE(gameOver->LeagueGO->activeSelf());
    // Longer than the 3.25 s in which the normal view brings in its restart control, so a zero
    // here means it was not scheduled.
    Run(4.0f);
    EXPECT_EQ(gameOver->amountCurrency->text, "-");
    EXPECT_EQ(ScaleOf(gameOver->RestartButton.get()), 0.0f);
}

// The floor of a lost match's payout is the director's; the panel shows what
// the panel controller forwards.
TEST_F(ResultsScene, ALostMatchOffersAtLeastTheDirectorsMinimum) {
    struct Case {
        int pending, minimum;
        const char* shown;
    } cases[] = {{10, 25, "25"}, {40, 25, "40"}};
    for (const auto& c : cases) {
        // A new scene for each case also starts the pending amount again: the second case would
        // show 50 instead of 40 if the first 10 were carried over.
        Load();
        gm->miniGameOverCurrency = c.minimum;
        currency->AddTMPCurrency(c.pending);
        // Goes through the director and the panel controller instead of calling Init, so the
        // wiring between them is tested along with the minimum.
        gm->GameOver();
        EXPECT_EQ(gameOver->amountCurrency->text, c.shown);
        EXPECT_TRUE(gameOver->gameObject().activeSelf());
    }
}

TEST_F(ResultsScene, AWonMatchOffersThePendingAmountThroughTheController) {
    Load();
    // 20 is chosen so that its triple, 60, lies above the panel's minimum of 50 and the label
    // shows the multiplication itself.
    currency->AddTMPCurrency(20);
    gm->LevelSuccess();
    EXPECT_EQ(success->textButton->text, "20");
    EXPECT_EQ(success->tripleButtonText->text, "60");
    EXPECT_TRUE(success->gameObject().activeSelf());
}

}  // namespace

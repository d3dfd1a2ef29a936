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

// Builds a small match scene in code, with a director, a player seat, two bots, a three-row board
// and two payout panels, and checks what is shown and paid when a match ends. Load has to run
// before the fixture's pointers are used, since it builds the scene they point into and sets them
// again each time. Some tests call the board or a panel directly, while others go through the
// director, which leads to the same panels. Time passes only in frame steps, so the length of each
// run decides which animation or delayed action a check sees.
constexpr float kFrame = 1.0f / 60.0f;

// A mark template: one marker child per shown state.
GameObject& MarkTemplate(engine::Engine& e) {
    // The cell and its markers are templates, not scene objects, because the board makes its own
    // cells from them, one per question and row.
    auto& cell = e.CreateTemplate("Mark");
    auto& grid = cell.AddComponent<ElementGrid>();
    for (State s : {State::current, State::validate, State::wrong}) {
        auto& marker = e.CreateTemplate(ElementGrid::StateName(s));
        marker.SetParent(&cell, false);
        // Links each state to its marker child. The normal state has no entry because it shows no
        // marker.
        grid.listState.push_back({s, &marker});
    }
    return cell;
}

// Keeps plain pointers into the current scene, which owns the objects. They are null until the
// first Load, and after a reload the old values no longer matter because the scene definition has
// assigned new ones.
struct ResultsScene : ::testing::Test {
    engine::Engine engine;
    // Replaces the platform services with recorders, which lets a test check that no haptics were
    // played.
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();

    GameManager* gm = nullptr;
    PlayerScript* player = nullptr;
    PlayerScript* bot = nullptr;
    PlayerScript* bot2 = nullptr;
    ManageScoreEnd* board = nullptr;
    CurrencyManager* currency = nullptr;
    engine::Text* pendingHud = nullptr;
    Success_Panel* success = nullptr;
    GameOver_Panel* gameOver = nullptr;
    // The number of questions, and so of marks per row. It is copied while the scene is being
    // built, so a test that wants another value must set it before Load.
    int countTurn = 3;

    // Balance and rank are kept in preferences, which survive a scene reload, so they are cleared
    // before and after each test.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    engine::Text& Label(engine::Engine& e, const std::string& name, GameObject* parent) {
        return e.CreateObject(name, parent).AddComponent<engine::Text>();
    }

    // One row per seat: the player's, then the two bots'.
    void BuildBoard(engine::Engine& e) {
        auto& root = e.CreateObject("Board");
        board = &root.AddComponent<ManageScoreEnd>();
        for (int i = 0; i < 3; ++i) {
            const std::string who = std::to_string(i);
            ManageScoreEnd::Row row;
            row.name = &Label(e, "Name" + who, &root);
            row.score = &Label(e, "Score" + who, &root);
            row.rank = &Label(e, "Rank" + who, &root);
            row.crownSpot = &e.CreateObject("CrownSpot" + who, &root);
            // Puts the spots at heights 0, -100 and -200 so that each row has its own place for
            // the crown.
            row.crownSpot->transform().localPosition = glm::vec3(0, -100.0f * i, 0);
            row.marks = &e.CreateObject("Row" + who, &root);
            row.arrow = &e.CreateObject("Arrow" + who, &root);
            // The arrow starts invisible at scale 0; a rank-up brings it to 1.
            row.arrow->transform().localScale = glm::vec3(0.0f);
            board->rows.push_back(row);
        }
        board->crown = &e.CreateObject("Crown", &root);
        board->colorWin = glm::vec4(1, 0.8f, 0, 1);
        auto& shown = e.CreateObject("Shown", &root);
        // Starts hidden so that the end-of-match test can tell that the director revealed it.
        shown.SetActive(false);
        board->parentScore = &shown;
        board->elementScore = &MarkTemplate(e);
    }

    void BuildPanels(engine::Engine& e) {
        auto& hud = e.CreateObject("Hud");
        auto& currencyObj = e.CreateObject("Currency", &hud);
        currency = &currencyObj.AddComponent<CurrencyManager>();
        currency->currencyText = &Label(e, "Balance", &currencyObj);
        pendingHud = &Label(e, "Pending", &currencyObj);
        // Registers the label as a display of the pending amount; the collect test expects it to
        // count down together with the button's text.
        currency->TMPCurrencyText.push_back(pendingHud);

        auto& successObj = e.CreateObject("Success", &hud);
        success = &successObj.AddComponent<Success_Panel>();
        success->PanelName = UIPanelName::LEVEL_SUCCESS;
        success->textButton = &Label(e, "CollectAmount", &successObj);
        success->tripleButtonText = &Label(e, "TripleAmount", &successObj);
        // The smallest amount the video offer may show. It wins whenever three times the pending
        // amount is below 50.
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
        // Starts at scale 0 so that the delayed pop of the control can be seen.
        gameOver->RestartButton->transform().localScale = glm::vec3(0.0f);
        gameOver->amountCurrency = &Label(e, "OverAmount", &overObj);

        auto& ui = hud.AddComponent<UIController>();
        // The controller is given both panels, so they have to exist before this line.
        ui.UIPanels = {success, gameOver};
    }

    // The director with two plain seats; it initialises them and the board.
    void Load() {
        // The definition is stored and runs again on every load, including a reload started by the
        // code under test, and each run points the fixture at the new objects.
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto& director = e.CreateObject("Director");
            gm = &director.AddComponent<GameManager>();
            gm->countTurn = countTurn;
            player = &e.CreateObject("PlayerSeat").AddComponent<PlayerScript>();
            player->isPlayer = true;
            bot = &e.CreateObject("BotSeat").AddComponent<PlayerScript>();
            bot2 = &e.CreateObject("BotSeat2").AddComponent<PlayerScript>();
            gm->player = player;
            // The order matters: the first bot fills row 1 of the board and the second fills row
            // 2, after the player in row 0.
            gm->opponent = {bot, bot2};
            BuildBoard(e);
            BuildPanels(e);
        });
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            // A reload gets a frame of its own before the shared step below, so that the new scene
            // is in place before the test goes on.
            engine.ReloadScene();
            Step();
        }
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // Rounds to the nearest frame. In floating point 0.1 s may come out just under 6 frames, and
    // plain truncation would then run only 5.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // Reads x alone, so a scale that differs between axes would go unnoticed.
    static float ScaleOf(GameObject* o) { return o->transform().localScale.x; }
};

// --- results board ----------------------------------------------------------------

TEST_F(ResultsScene, TheDirectorBuildsOneMarkPerQuestionOnEachRow) {
    Load();
    ASSERT_EQ(board->rows.size(), 3u);
    for (auto& row : board->rows) {
        ASSERT_EQ(row.cells.size(), 3u);
        // Three questions give three cells in each row, and every marker in them starts invisible.
        EXPECT_EQ(row.marks->childCount(), 3);
        for (auto& cell : row.cells)
            for (State s : {State::current, State::validate, State::wrong}) EXPECT_EQ(ScaleOf(cell->Marker(s)), 0.0f);
    }
}

TEST_F(ResultsScene, EachQuestionPopsTheMarkOfEachRowWithoutHaptics) {
    Load();
    services.haptics->played.clear();
    // The first argument is the question, which picks the cell; the list holds one state per row,
    // starting with the player's.
    board->SetScore(0, {State::validate, State::wrong, State::validate});
    board->SetScore(1, {State::wrong, State::validate});  // a row left out keeps its cell
    board->SetScore(7, {State::wrong, State::wrong, State::wrong});  // past the rows: nothing
    // Long enough for the marks to reach full size before they are compared with 1.
    Run(0.2f);
    auto shown = [&](int row, int cell, State s) { return ScaleOf(board->rows[row].cells[cell]->Marker(s)); };
    EXPECT_FLOAT_EQ(shown(0, 0, State::validate), 1.0f);
    EXPECT_FLOAT_EQ(shown(0, 0, State::wrong), 0.0f);
    EXPECT_FLOAT_EQ(shown(1, 0, State::wrong), 1.0f);
    EXPECT_FLOAT_EQ(shown(2, 0, State::validate), 1.0f);
    EXPECT_FLOAT_EQ(shown(0, 1, State::wrong), 1.0f);
    EXPECT_FLOAT_EQ(shown(1, 1, State::validate), 1.0f);
    // The second question listed only two states, so the third row's cell for it must be
    // untouched.
    EXPECT_EQ(board->rows[2].cells[1]->currentState, State::normal);
    // The same kind of cell does play haptics on a seat's own progress grid; on the board it must
    // stay silent.
    EXPECT_TRUE(services.haptics->played.empty());
}

// The board crowns the director's winner among all seats (the player wins a
// tie; between bots the first seat does) and counts the player's rank up to
// the stored one only after a won match.
TEST_F(ResultsScene, TheRealWinnerIsCrownedAndOnlyAWinCountsTheRankUpToTheStoredRank) {
    struct Case {
        const char* what;
        int player, bot1, bot2;
        int winnerRow;
    } cases[] = {
        {"the second bot ahead of a tie", 3, 3, 4, 2},
        {"the second bot alone", 2, 1, 3, 2},
        {"the player wins a tie", 3, 3, 1, 0},
        {"two bots tie above the player", 1, 3, 3, 1},
        {"the player alone", 4, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every case because a won case stores 5, which would otherwise carry over
        // into the next one.
        PlayerPrefs::SetInt("Rank", 4);
        Load();
        // Ranks and scores are set after Load, which replaces the seats, and before EndGame, which
        // puts them on the board.
        player->SetRank(4);
        bot->SetRank(6);
        bot2->SetRank(2);
        player->score = c.player, bot->score = c.bot1, bot2->score = c.bot2;
        gm->EndGame();
        EXPECT_TRUE(board->parentScore->activeSelf());
        // Listed in row order, so the index matches the board's rows.
        const int scores[] = {c.player, c.bot1, c.bot2};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(board->rows[r].score->text, std::to_string(scores[r]));
            // Only the winner's name and score take the winning colour; the other rows stay white.
            // With scores 1, 3, 3 that is row 1, the first of the tied bots.
            const glm::vec4 expected = r == c.winnerRow ? board->colorWin : glm::vec4(1.0f);
            EXPECT_EQ(board->rows[r].name->color, expected) << "row " << r;
            EXPECT_EQ(board->rows[r].score->color, expected) << "row " << r;
        }
        EXPECT_EQ(board->crown->parent(), board->rows[c.winnerRow].crownSpot.get());
        EXPECT_EQ(board->rows[0].rank->text, "4") << "the rank of the match, first";
        EXPECT_EQ(board->rows[1].rank->text, "6");
        EXPECT_EQ(board->rows[2].rank->text, "2");
        // Leaves time for the count-up. Right after EndGame the player's row still shows 4, and
        // only a win turns it, and the stored rank, into 5.
        Run(1.8f);
        const bool won = c.winnerRow == 0;
        EXPECT_EQ(PlayerPrefs::GetInt("Rank"), won ? 5 : 4);
        EXPECT_EQ(board->rows[0].rank->text, won ? "5" : "4") << "the board shows the stored rank";
        EXPECT_EQ(board->rows[1].rank->text, "6") << "a bot's rank never rises";
        EXPECT_EQ(board->rows[2].rank->text, "2");
        EXPECT_FLOAT_EQ(ScaleOf(board->rows[0].arrow.get()), won ? 1.0f : 0.0f);
        for (int r = 1; r < 3; ++r) EXPECT_FLOAT_EQ(ScaleOf(board->rows[r].arrow.get()), 0.0f);
    }
}

// --- success panel ----------------------------------------------------------------

TEST_F(ResultsScene, TheVideoOffersThreeTimesThePendingAmountOrTheMinimum) {
    Load();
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
    // Stored before Load so the match starts with a balance of 100; collecting 40 must then give
    // 140, and paying twice would give 180.
    PlayerPrefs::SetInt("TotalCurrencyKey", 100);
    Load();
    currency->AddTMPCurrency(40);
    success->SetButtonCurrency(currency->TMPCurrency);
    // Counts loads from here, since setting up the scene has already added some.
    const long loads = engine.sceneLoadCount();

    success->CollectAndContinue();
    success->CollectAndContinue();  // a second press before the reload pays nothing more
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 140);
    Run(0.5f);
    // Only the bounds are checked, so the test does not depend on the exact pace of the countdown.
    const int halfway = std::stoi(success->textButton->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 40);
    EXPECT_EQ(pendingHud->text, success->textButton->text);
    Run(0.55f);
    EXPECT_EQ(success->textButton->text, "0");
    EXPECT_EQ(pendingHud->text, "0");
    Run(0.1f);  // 1.15 s after the press
    // The reload is delayed: it has not happened 1.15 s after the press but has by 1.25 s, once
    // the countdown has ended.
    EXPECT_EQ(engine.sceneLoadCount(), loads);
    Run(0.1f);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    // Read from preferences because the reload replaced the panel and currency objects; it also
    // shows that reloading pays nothing more.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 140);
}

TEST_F(ResultsScene, LeagueSuccessSwitchesViewsAndPopsTheLateControl) {
    Load();
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
    auto& pin = engine.CreateObject("Pin").AddComponent<ScriptLocalisation>();
    success->DisplayLeagueSuccess(&pin);
    EXPECT_FALSE(success->normalSuccess->activeSelf());
    EXPECT_TRUE(success->leagueSuccess->activeSelf());
    // The control is still hidden at 1.45 s and fully shown by 2.05 s.
    Run(1.45f);
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(ScaleOf(success->lostITObj.get()), 1.0f);
}

TEST_F(ResultsScene, LeagueSuccessWithoutLocalisationReportsTheMissingItem) {
    Load();
    engine::LogCapture log;
    // Without a localisation the error is logged and the league view still opens, but the late
    // control stays hidden even after 2.5 s.
    success->DisplayLeagueSuccess(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing Rewarded Item"));
    EXPECT_TRUE(success->leagueSuccess->activeSelf());
    Run(2.5f);
    EXPECT_EQ(ScaleOf(success->lostITObj.get()), 0.0f);
}

TEST_F(ResultsScene, TheRewardModelIsShownAloneOnTheHudLayerAtItsScale) {
    Load();
    auto& model = engine.CreateTemplate("Trophy");
    // The nested child is there to show that the layer is applied to the whole model, not just to
    // its root.
    engine.CreateTemplate("Cup").SetParent(&model, false);
    // A leftover model in the reward spot, which the new one has to replace.
    engine.CreateObject("Old", success->posrewarded.get());
    success->ShowRewardModel(model, glm::vec3(2.5f));
    // Gives the old model a frame to be removed; until then it could still count as a child of the
    // spot.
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
    // Stops just before the three-second mark, when the restart control must still be hidden.
    Run(2.95f);
    EXPECT_EQ(ScaleOf(gameOver->RestartButton.get()), 0.0f);
}

// The amount shows only beside a control that pays it.
TEST_F(ResultsScene, GameOverShowsTheAmountOnlyWithAControlThatPaysIt) {
    Load();
    auto& view = engine.CreateObject("AmountView", &gameOver->gameObject());
    gameOver->amountView = &view;
    // No pay control is set yet, so the amount's view has to be hidden. The same call after one is
    // assigned shows it again.
    gameOver->Init(false, 30);
    EXPECT_FALSE(view.activeSelf());
    gameOver->payButton = &engine.CreateObject("PayButton", &gameOver->gameObject());
    gameOver->Init(false, 30);
    EXPECT_TRUE(view.activeSelf());
}

TEST_F(ResultsScene, GameOverRestartControlPopsInAfterThreeSeconds) {
    Load();
    gameOver->Init(false, 30);
    Run(2.95f);
    EXPECT_EQ(ScaleOf(gameOver->RestartButton.get()), 0.0f);
    // Now 3.25 s after Init, which covers both the three-second wait and the pop itself.
    Run(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(gameOver->RestartButton.get()), 1.0f);
}

TEST_F(ResultsScene, LeagueGameOverShowsOnlyTheLeagueView) {
    Load();
    // A marker text that Init would overwrite if the league view also filled in the amount.
    gameOver->amountCurrency->text = "-";
    gameOver->Init(true, 30);
    EXPECT_FALSE(gameOver->NormalGO->activeSelf());
    EXPECT_TRUE(gameOver->LeagueGO->activeSelf());
    // Runs past the three seconds after which the normal view shows its restart control, to prove
    // the league view never starts that pop.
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
        Load();
        // Set after Load because each load creates a new director.
        gm->miniGameOverCurrency = c.minimum;
        currency->AddTMPCurrency(c.pending);
        gm->GameOver();
        EXPECT_EQ(gameOver->amountCurrency->text, c.shown);
        EXPECT_TRUE(gameOver->gameObject().activeSelf());
    }
}

TEST_F(ResultsScene, AWonMatchOffersThePendingAmountThroughTheController) {
    Load();
    currency->AddTMPCurrency(20);
    gm->LevelSuccess();
    EXPECT_EQ(success->textButton->text, "20");
    // Three times 20 is 60, above the panel's minimum of 50, so the product is offered.
    EXPECT_EQ(success->tripleButtonText->text, "60");
    EXPECT_TRUE(success->gameObject().activeSelf());
}

}  // namespace

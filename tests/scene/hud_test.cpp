// The HUD as the game content builds it: the panel controller and its panels,
// every UI field the game classes read, the answer layouts and the keyboard a
// person can actually press, the end screens and settings driven by the real
// match director, and the fallbacks of broken content.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assembly/game_identity.h"
#include "autoplay/autoplay.h"
#include "assembly/content.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/studio/studio_builder.h"
#include "economy/currency_manager.h"
#include "match/game_manager.h"
#include "match/game_over_panel.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "match/question_manager.h"
#include "match/success_panel.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"
#include "read_only.h"
#include "screens/gameplay_panel.h"
#include "screens/input_button_answer.h"
#include "screens/manage_keyboard.h"
#include "screens/back_navigation.h"
#include "screens/pause_menu.h"
#include "screens/quit_prompt.h"
#include "screens/ui_controller.h"
#include "services/settings.h"
#include "world/league_panel.h"
#include "world/level_manager_game.h"
#include "world/menu_panel.h"

namespace {

using engine::GameObject;
using State = ElementGrid::State;
constexpr float kFrame = 1.0f / 60.0f;

// Counts the frames in which a key went down, as the typed-answer flow sees them.
class KeyProbe : public engine::Behaviour<KeyProbe> {
public:
    engine::KeyCode key = engine::KeyCode::None;
    int downs = 0;
    void Update() override {
        // GetKeyDown holds for the frame in which the key goes down, so a key that stays held is
        // counted once.
        if (engine::Input::GetKeyDown(key)) ++downs;
    }
};

class HudScene : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    Content content;
    Studio studio;
    Hud hud;
    bool withDirector = false;
    glm::vec2 openingWait{30.0f, 30.0f};  // keeps the opening waiting
    engine::Ref<GameManager> gm;

    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        engine::Random::InitState(99);
        engine::Log::SetStderr(false);
        engine::Canvas::SetReferenceResolution(game::kReferenceResolution);  // as a game run sets it
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        engine::Log::SetStderr(true);
    }

    // The scene as the game assembles it; with the director, also the match
    // director and the currency wired to the HUD the way the game scene does.
    void Load(const std::filesystem::path& dir = QS_SOURCE_DIR "/content") {
        content = Content::Load(dir);
        engine.SetSceneDefinition([this](engine::Engine& e) {
            studio = BuildStudio(e, content);
            hud = BuildHud(e, content, studio);
            if (withDirector) WireDirector(e);
        });
        engine.LoadScene();
        Step();
    }
    void WireDirector(engine::Engine& e) {
        auto& d = e.CreateObject("GameManager").AddComponent<GameManager>();
        d.player = studio.player;
        d.opponent = studio.opponents;
        d.searchingText = hud.searchingText;
        d.textCountBR = hud.textCountBR;
        d.settingObj = hud.settingObj;
        d.currencyPerGoodAnswer = 10;
        d.timeFindPlayer = openingWait;
        d.typingON = true;
        gm = d;
        auto& qm = e.CreateObject("QuestionManager").AddComponent<QuestionManager>();
        for (int i = 0; i < 6; ++i) {
            auto qa = Question(1 + i % 3);
            qa->index = i;
            qm.ListQuestionUS.Add(*qa);
        }
        auto& cm = e.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
        cm.currencyText = hud.currencyText;
        cm.TMPCurrencyText = hud.TMPCurrencyText;
        cm.currencyDisplayerPanel = hud.currencyDisplayerPanel;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    GameObject* Find(const std::string& name) { return engine.Find(name); }

    // What a person can press: on screen, not at scale 0, and the topmost
    // target at its centre belongs to this very button.
    bool Pressable(const std::string& name) {
        GameObject* o = Find(name);
        if (!o) return false;
        auto* rect = o->GetComponent<engine::RectTransform>();
        auto* button = o->GetComponent<engine::Button>();
        if (!rect || !button || !button->IsInteractable()) return false;
        glm::vec2 at = rect->CanvasCenter(), size = rect->CanvasSize();
        // A control scaled to 0 has no size on the canvas and is turned away here.
        if (size.x < 1.0f || size.y < 1.0f) return false;
        // The canvas has its origin in the middle and measures 1080 by 1920, so its edges are at
        // 540 and 960. Just the centre is tested: a control may stick out over the edge.
        if (std::abs(at.x) > 540.0f || std::abs(at.y) > 960.0f) return false;
        // The ray may hit a caption or icon inside the button, so the search climbs to the nearest
        // Button. If that is another button, or an overlay with none above it, the control counts
        // as covered.
        for (GameObject* hit = engine.events().RaycastTop(engine, at); hit; hit = hit->parent())
            if (auto* b = hit->GetComponent<engine::Button>()) return b == button;
        return false;
    }
    void Press(const std::string& name) {
        // A failed ASSERT here leaves this helper but not the test that called it, so the test
        // goes on without the press.
        ASSERT_TRUE(Pressable(name)) << name;
        glm::vec2 at = Find(name)->GetComponent<engine::RectTransform>()->CanvasCenter();
        // Down and up are queued together at the button's centre, and the single step below
        // handles both.
        engine::Input::QueuePointerDown(at);
        engine::Input::QueuePointerUp(at);
        Step();
    }

    // A wrongCount of 0 gives a question without choices, which the keyboard test shows as a typed
    // one.
    static QAPtr Question(int wrongCount, bool picture = false) {
        auto qa = std::make_shared<QA>();
        qa->question = "Which planet is known as the red planet?";
        qa->goodAnswer = "Mars";
        for (int i = 0; i < wrongCount; ++i) qa->wrongAnswer.push_back("Wrong" + std::to_string(i));
        if (picture) qa->questionImage = std::make_shared<engine::Sprite>(engine::Sprite{"flag", "", 160, 120});
        return qa;
    }
    // Counts the object itself and its whole subtree. Activity is not looked at, so objects on
    // hidden panels count too.
    static int CountNamed(const GameObject& o, const std::string& name) {
        int n = o.name == name ? 1 : 0;
        for (auto& c : o.children()) n += CountNamed(*c, name);
        return n;
    }
};

TEST_F(HudScene, NoSaveNoticeWhileProgressIsSaved) {
    Load();
    EXPECT_EQ(Find("SaveNotice"), nullptr);
}

class SaveNoticeScene : public HudScene {
public:
    // The notice is up over the title and the title's controls still work.
    void ExpectSaveNoticeLettingPressesThrough() {
        GameObject* notice = Find("SaveNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->activeInHierarchy());
        // Brings up the title whatever panel the scene opened on, so the press below tests the
        // notice and not the choice of panel.
        hud.uiC->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
        Step();
        EXPECT_TRUE(Pressable("PlayButton"));
    }
};

// The player is told on screen, not only in the log, and can still play.
TEST_F(SaveNoticeScene, SaveNoticeShowsWhenProgressCannotBeSavedAndLetsPressesThrough) {
    TempDir dir;
    {
        std::ofstream(dir.path() / "file") << "x";
    }
    engine::PlayerPrefs::Open(dir.path() / "file/prefs.sqlite");  // a file where the folder should be
    // The scene is loaded after the failed Open, because the notice is expected in the scene that
    // this builds.
    Load();
    ExpectSaveNoticeLettingPressesThrough();
    engine::PlayerPrefs::Close();
}

// The disk fills up in the middle of a match: the game runs on, what the
// player earns stays for the rest of the run (the next scene reads it back)
// and the same notice tells the player it is not saved.
TEST_F(SaveNoticeScene, ADiskFillingUpMidMatchKeepsTheGameAndItsValuesAndShowsTheNotice) {
    TempDir dir;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.path() / "prefs.sqlite"));
    engine::PlayerPrefs::SetInt(CurrencyManager::CurrencyAmountKey, 500);
    withDirector = true;
    Load();
    ASSERT_TRUE(gm);
    EXPECT_EQ(Find("SaveNotice"), nullptr);
    Press("PlayButton");
    Run(1.0f);
    {
        FullDisk full;
        ASSERT_TRUE(full.active());
        CurrencyManager::Instance->AddCurrency(40, 0.2f);
        Run(1.0f);
        EXPECT_FALSE(engine::PlayerPrefs::SaveProblem().empty());
        GameObject* band = Find("SaveNotice");  // at once, not at the next scene
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->activeInHierarchy());
        gm->RestartGame();  // the next scene, as after the match: still full
        Step(2);
    }
    ASSERT_TRUE(CurrencyManager::Instance);
    EXPECT_EQ(CurrencyManager::Instance->totalCurrency, 540);
    ExpectSaveNoticeLettingPressesThrough();
    EXPECT_EQ(engine::PrefsStore(dir.path() / "prefs.sqlite", engine::PrefsAccess::ReadOnly)
                  .GetInt(CurrencyManager::CurrencyAmountKey), 500);
    // Room again: the next scene saves everything and the band goes.
    ASSERT_TRUE(gm);
    gm->RestartGame();
    Step(2);
    EXPECT_EQ(Find("SaveNotice"), nullptr);
    engine::PlayerPrefs::Close();
    EXPECT_EQ(engine::PrefsStore(dir.path() / "prefs.sqlite").GetInt(CurrencyManager::CurrencyAmountKey), 540);
}

// An equipped item that cannot be written raises the same band at once.
TEST_F(SaveNoticeScene, AFailedEquippedItemWriteShowsTheNoticeAtOnce) {
    TempDir dir;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.path() / "prefs.sqlite"));
    engine::DataFolder::SetPath(dir.path());
    Load();
    EXPECT_EQ(Find("SaveNotice"), nullptr);
    {
        FullDisk full;
        EXPECT_FALSE(engine::DataFolder::Write("SKIN", R"({"ShopCategoryItem":1,"SavedItemID":"SkinBlazer"})"));
        Step();
        ExpectSaveNoticeLettingPressesThrough();
    }
    ASSERT_TRUE(engine::DataFolder::RetryPending());
    Step();
    EXPECT_EQ(Find("SaveNotice"), nullptr);
    engine::PlayerPrefs::Close();
    engine::DataFolder::ClearPath();
}

// A damaged save read back in part: the player is told on screen what was
// kept and what was lost, and presses the notice away.
TEST_F(SaveNoticeScene, ASalvagedSaveTellsThePlayerWhatWasKeptAndLost) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        engine::PrefsStore store(file);
        store.SetInt("LM_CurrentLevel", 19);
        for (int i = 0; i < 300; ++i) store.SetString("Rank" + std::to_string(1000 + i), std::string(200, 'v'));
        store.SetInt("TotalCurrencyKey", 2510);
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The leaf holding the coins (and the rows beside it) is damaged.
    size_t page = 0;
    for (size_t at = bytes.find("TotalCurrencyKey"); at != std::string::npos; at = bytes.find("TotalCurrencyKey", at + 1))
        if (bytes[at / 4096 * 4096] == 10) page = at / 4096;  // a leaf, not the page above the leaves
    ASSERT_GT(page, 1u);
    for (size_t i = page * 4096; i < (page + 1) * 4096; ++i) bytes[i] = static_cast<char>(0x5A ^ (i * 7));
    std::ofstream(file, std::ios::binary) << bytes;
    engine::PlayerPrefs::Open(file);
    Load();
    GameObject* notice = Find("SalvageNotice");
    ASSERT_NE(notice, nullptr);
    const std::string text = Find("SalvageNotice")->GetComponentInChildren<engine::Text>()->text;
    EXPECT_NE(text.find("VALUES RECOVERED, SOME LOST (COINS)"), std::string::npos) << text;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LM_CurrentLevel"), 19);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TotalCurrencyKey"));
    Press("SalvageNotice");
    EXPECT_EQ(Find("SalvageNotice"), nullptr);
    hud.uiC->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
    Step();
    EXPECT_TRUE(Pressable("PlayButton"));
    engine::PlayerPrefs::Close();
}

// A save from a league match while the studio has no league screen opens
// on the title, in the studio, as after any match: never on no screen at all.
TEST_F(HudScene, SavedReturnToTheLeagueOpensTheLeagueScreenOnce) {
    // Must be saved before Load, since the director takes it up while the scene starts.
    engine::PlayerPrefs::SetInt("LeagueON", 1);
    withDirector = true;
    Load();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->isLeague);
    EXPECT_TRUE(hud.leaguePanel->gameObject().activeSelf());
    EXPECT_TRUE(Pressable("LeaguePlayButton"));
    // The flag is used up by the first scene, so a later start does not open the league again. The
    // default of -1 would show if the key had been deleted instead of set to 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LeagueON", -1), 0);
}

namespace {
UIPanel* PanelOf(UIPanelName name) {
    // The argument true includes inactive objects. Without it a hidden panel would not be found,
    // and only one panel is shown at a time.
    for (auto* p : engine::Engine::Get().FindObjectsOfType<UIPanel>(true))
        if (p->PanelName == name) return p;
    return nullptr;
}
}  // namespace

TEST_F(HudScene, ControllerRegistersEveryPanelAndShowsOneAtATime) {
    Load();
    ASSERT_TRUE(hud.uiC);
    EXPECT_EQ(UIController::Instance.get(), hud.uiC.get());
    // Pairs each name with the panel the builder returned for it. GO_TO_CHEST_ROOM is looked up in
    // the scene instead. A null entry is caught by the ASSERT in the loop below.
    const std::map<UIPanelName, UIPanel*> expected = {{UIPanelName::TITLE_SCREEN, hud.titlePanel.get()},
                                                      {UIPanelName::GAMEPLAY, hud.gameplayPanel.get()},
                                                      {UIPanelName::LEVEL_SUCCESS, hud.successPanel.get()},
                                                      {UIPanelName::GAME_OVER, hud.gameOverPanel.get()},
                                                      {UIPanelName::LEAGUE, hud.leaguePanel.get()},
                                                      {UIPanelName::SHOP, hud.shopPanel.get()},
                                                      {UIPanelName::TREASURE_ROOM, hud.treasurePanel.get()},
                                                      {UIPanelName::GO_TO_CHEST_ROOM, PanelOf(UIPanelName::GO_TO_CHEST_ROOM)}};
    // Equal sizes, together with the lookup of each name below, rule out both a missing panel and
    // an extra one.
    ASSERT_EQ(hud.uiC->UIPanels.size(), expected.size());
    for (auto& [name, panel] : expected) {
        ASSERT_NE(panel, nullptr) << ToString(name);
        // Asserted first because at() throws when the key is missing.
        ASSERT_TRUE(hud.uiC->listUI.count(name)) << ToString(name);
        EXPECT_EQ(hud.uiC->listUI.at(name).get(), panel) << ToString(name);
        EXPECT_NE(panel->Group(), nullptr) << ToString(name);
    }
    EXPECT_EQ(hud.uiC->CashOverlay.get(), hud.cashOverlay.get());
    EXPECT_EQ(hud.uiC->FlashImage.get(), hud.flashImage.get());
    EXPECT_EQ(hud.uiC->RewardedLoadingLockGo.get(), hud.loadingLock.get());
    EXPECT_EQ(hud.uiC->canvas.get(), hud.canvas.get());
    EXPECT_FALSE(hud.loadingLock->activeSelf());

    // Shows the eight panels in turn and checks all eight after each change, 64 checks in total,
    // so a panel left open by an earlier change is found as well.
    for (auto& [name, shown] : expected) {
        hud.uiC->ShowPanelInstantly(name, true);
        Step();
        for (auto& [other, panel] : expected)
            EXPECT_EQ(panel->gameObject().activeSelf(), panel == shown) << ToString(name) << " / " << ToString(other);
    }

    // The overlays above the panels never swallow a press meant for them.
    hud.uiC->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
    hud.uiC->Flash();
    // The flash image must still be active at this point, or the two presses below would prove
    // nothing about it.
    Run(0.3f);
    EXPECT_TRUE(hud.flashImage->gameObject().activeSelf());
    EXPECT_TRUE(Pressable("PlayButton"));
    EXPECT_TRUE(Pressable("SettingsButton"));
    hud.uiC->SetLoadingLockScreenState(true);
    EXPECT_FALSE(Pressable("PlayButton"));  // the lock does block everything
}

TEST_F(HudScene, EveryUiFieldTheGameReadsIsSet) {
    Load();
    ASSERT_TRUE(studio.player);
    ASSERT_EQ(studio.opponents.size(), 2u);
    std::vector<std::pair<std::string, bool>> checks;
    auto add = [&checks](const std::string& what, bool ok) { checks.emplace_back(what, ok); };

    const GamePlay_Panel& gp = *hud.gameplayPanel;
    add("gameplay parentQuestion", bool(gp.parentQuestion));
    add("gameplay text-only variant", gp.parentQuestionNoImage && gp.textQuestionNoImage);
    add("gameplay picture variant", gp.parentQuestionImage && gp.textQuestionImage && gp.imageQuestion);
    add("gameplay keyboard", gp.keyBoard && gp.keyBoard->GetComponent<ManageKeyboard>());
    add("gameplay zoom", gp.zoomImage && gp.buttonZoom && gp.exitZoom);
    const Success_Panel& sp = *hud.successPanel;
    add("success texts", sp.textButton && sp.tripleButtonText);
    add("success views", sp.normalSuccess && sp.leagueSuccess && sp.posrewarded && sp.lostITObj);
    add("success minimum offer", sp.amountMiniSuccess > 0);
    const GameOver_Panel& go = *hud.gameOverPanel;
    add("game over", go.NormalGO && go.LeagueGO && go.RestartButton && go.amountCurrency);
    const ManageScoreEnd& board = *hud.resultsBoard;
    add("board rows", board.rows.size() == studio.opponents.size() + 1);
    for (const auto& row : board.rows)
        add("board row", row.name && row.rank && row.score && row.arrow && row.crownSpot && row.marks);
    add("board crown", board.crown && board.parentScore && board.elementScore &&
                           board.elementScore->GetComponent<ElementGrid>());
    const Menu_Panel& menu = *hud.titlePanel;
    add("title", menu.field && menu.buttonleague && menu.infoAccessLeague && menu.infoNoAccessLeague);
    add("director fields", hud.searchingText && hud.settingObj && hud.textTurn);
    add("currency fields", hud.currencyText && hud.currencyDisplayerPanel && !hud.TMPCurrencyText.empty() &&
                               hud.TMPCurrencyText[0]);
    add("keyboard line", hud.keyboard && hud.keyboard->textWriting);
    add("level label", studio.levelManager && studio.levelManager->textLevel.get() == hud.textLevel.get());
    add("player rank and name", studio.player->rankTextUI && studio.player->playerChangeText);
    for (size_t i = 0; i < studio.opponents.size(); ++i) add("bot name " + std::to_string(i), bool(studio.opponents[i]->namePlayerUI));
    for (PlayerScript* seat : {studio.player.get(), studio.opponents[0].get(), studio.opponents[1].get()}) {
        const std::string who = seat->isPlayer ? "player" : "bot";
        add(who + " score", bool(seat->scoreText));
        add(who + " grid", seat->parentGridScore && seat->element && seat->element->GetComponent<ElementGrid>() &&
                               seat->posInfoAnswer);
    }
    for (auto& [what, ok] : checks) EXPECT_TRUE(ok) << what;

    // Designed states the game relies on.
    EXPECT_EQ(hud.searchingText->transform().localScale, glm::vec3(0.0f));
    EXPECT_EQ(go.RestartButton->transform().localScale, glm::vec3(0.0f));
    EXPECT_FALSE(hud.settingObj->activeSelf());
    EXPECT_FALSE(board.parentScore->activeSelf());
    EXPECT_EQ(board.rows[0].name->text, "Player");
}

TEST_F(HudScene, AnswerLayoutsServeTwoThreeAndFourAnswersAndArePressable) {
    Load();
    GamePlay_Panel& gp = *hud.gameplayPanel;
    std::set<size_t> counts;
    for (auto& layout : gp.listAnswer) {
        counts.insert(layout.listAnswer.size());
        for (auto& b : layout.listAnswer) {
            ASSERT_TRUE(b);
            const GameObject& o = b->gameObject();
            EXPECT_TRUE(o.GetComponent<engine::Image>() && o.GetComponent<engine::Outline>() &&
                        o.GetComponent<engine::Shadow>() && o.GetComponent<engine::Button>())
                << o.name;
            EXPECT_TRUE(b->textAnswer) << o.name;
            EXPECT_NE(b->directionHide, glm::vec3(0.0f)) << o.name;
            EXPECT_EQ(CountNamed(*hud.root, o.name), 1) << o.name;
        }
    }
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
    // Scripts and autoplay press controls by name: every name is unique.
    std::vector<engine::Button*> buttons;
    hud.root->GetComponentsInChildren<engine::Button>(buttons, true);
    std::set<std::string> names;
    for (auto* b : buttons) EXPECT_TRUE(names.insert(b->gameObject().name).second) << b->gameObject().name;
    for (const char* name : {"PlayButton", "LeagueButton", "SettingsButton", "CollectButton", "RestartButton",
                             "VibrationToggle", "SettingsCloseButton", "KeyReturn", "KeyBackspace", "Key_A", "Key_Z"})
        EXPECT_TRUE(names.count(name)) << name;

    hud.uiC->ShowPanelInstantly(UIPanelName::GAMEPLAY, true);
    for (int wrong = 1; wrong <= 3; ++wrong) {
        const int n = wrong + 1;
        gp.DisplayQuestion(Question(wrong));
        Run(1.2f);
        ASSERT_TRUE(gp.current);
        ASSERT_EQ(gp.current->listAnswer.size(), static_cast<size_t>(n));
        std::multiset<std::string> shown;
        for (int k = 0; k < n; ++k) {
            const std::string name = "AnswerButton" + std::to_string(n) + "_" + std::to_string(k);
            EXPECT_TRUE(Pressable(name)) << name;
            shown.insert(gp.current->listAnswer[k]->textAnswer->text);
        }
        std::multiset<std::string> expected = {"Mars"};
        for (int i = 0; i < wrong; ++i) expected.insert("Wrong" + std::to_string(i));
        EXPECT_EQ(shown, expected);

        Press("AnswerButton" + std::to_string(n) + "_0");
        for (int k = 0; k < n; ++k) EXPECT_FALSE(gp.current->listAnswer[k]->interactable());
        gp.UnDisplayQuestion();
        Run(0.5f);
    }

    // A picture question: the zoom opens over the answers and closes on a press.
    gp.DisplayQuestion(Question(3, true));
    Run(1.2f);
    EXPECT_TRUE(gp.parentQuestionImage->activeSelf());
    // The zoom control sits on the card, clear of the picture and the text.
    auto box = [&](const std::string& name) {
        auto* r = Find(name)->GetComponent<engine::RectTransform>();
        return std::pair(r->CanvasCenter(), r->CanvasSize() * 0.5f);
    };
    auto overlap = [&](const std::string& a, const std::string& b) {
        auto [ca, ha] = box(a);
        auto [cb, hb] = box(b);
        return glm::all(glm::lessThan(glm::abs(ca - cb), ha + hb));
    };
    EXPECT_FALSE(overlap("ZoomButton", "QuestionPictureText"));
    EXPECT_FALSE(overlap("ZoomButton", "QuestionPicture"));
    auto [zoomAt, zoomHalf] = box("ZoomButton");
    auto [cardAt, cardHalf] = box("QuestionPictureCard");
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(zoomAt - cardAt) + zoomHalf, cardHalf))) << "inside the card";
    Press("ZoomButton");
    Run(0.6f);
    EXPECT_FALSE(Pressable("AnswerButton4_0"));  // the zoom covers them
    // The hint says how to close it, clear of the picture; a press on the
    // hint itself reaches the backdrop and closes the zoom.
    ASSERT_TRUE(Find("ZoomCloseHint") && Find("ZoomCloseHint")->activeInHierarchy());
    EXPECT_FALSE(overlap("ZoomCloseHint", "QuestionPicture"));
    const glm::vec2 hintAt = Find("ZoomCloseHint")->GetComponent<engine::RectTransform>()->CanvasCenter();
    engine::Input::QueuePointerDown(hintAt);
    engine::Input::QueuePointerUp(hintAt);
    Step();
    Run(0.6f);
    EXPECT_TRUE(Pressable("AnswerButton4_0"));
}

TEST_F(HudScene, KeyboardHasEveryLetterOnScreenAndTypesLikeTheKey) {
    Load();
    ASSERT_TRUE(hud.keyboard);
    EXPECT_EQ(ManageKeyboard::instance.get(), hud.keyboard.get());
    std::set<std::string> letters;
    for (auto& key : hud.keyboard->listLetter) {
        ASSERT_TRUE(key);
        letters.insert(key->letter);
        EXPECT_EQ(key->gameObject().name, "Key_" + key->letter);
    }
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_EQ(*letters.begin(), "A");
    EXPECT_EQ(*letters.rbegin(), "Z");

    GamePlay_Panel& gp = *hud.gameplayPanel;
    hud.uiC->ShowPanelInstantly(UIPanelName::GAMEPLAY, true);
    Run(0.6f);
    // Hidden: the whole keyboard lies below the screen.
    auto* rect = gp.keyBoard->GetComponent<engine::RectTransform>();
    EXPECT_LT(rect->CanvasCenter().y + rect->CanvasSize().y * 0.5f, -960.0f);

    gp.DisplayQuestion(Question(0), true);
    Run(1.2f);
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(Pressable(std::string("Key_") + c)) << c;
    EXPECT_TRUE(Pressable("KeyReturn"));
    EXPECT_TRUE(Pressable("KeyBackspace"));

    auto& probe = engine.CreateObject("Probe").AddComponent<KeyProbe>();
    probe.key = engine::KeyCode::Q;
    Step();
    Press("Key_Q");
    Step(3);
    EXPECT_EQ(probe.downs, 1);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Q));  // released again

    EXPECT_TRUE(hud.keyboard->letterPress("q"));
    hud.keyboard->SetText("MARS");
    EXPECT_EQ(hud.keyboard->textWriting->text, "MARS");
    hud.keyboard->SetBlanks(6);
    EXPECT_EQ(hud.keyboard->textWriting->text, "MARS _ _") << "the letters still to type, as blanks";
}

TEST_F(HudScene, SeatsShowScoresGridsAndThePendingCoins) {
    withDirector = true;
    Load();
    hud.uiC->ShowPanelInstantly(UIPanelName::GAMEPLAY, true);
    Step();
    const int turns = gm->countTurn;
    for (PlayerScript* seat : {studio.player.get(), studio.opponents[0].get(), studio.opponents[1].get()}) {
        // The grid has one cell for each turn of the match, so SetTurn(0, ...) below has a cell to
        // mark.
        ASSERT_EQ(static_cast<int>(seat->listElement.size()), turns);
        auto* card = seat->parentGridScore->parent()->GetComponent<engine::RectTransform>();
        // Starts far to the left so that the first cell passes. After that a cell must lie more
        // than 20 units to the right of the one before.
        float previous = -1e9f;
        for (auto& cell : seat->listElement) {
            glm::vec2 at = cell->gameObject().GetComponent<engine::RectTransform>()->CanvasCenter();
            EXPECT_GT(at.x, previous + 20.0f);  // side by side, not stacked
            EXPECT_TRUE(card->Contains(at));
            previous = at.x;
        }
    }

    PlayerScript& player = *studio.player;
    // Marks the first turn as answered correctly. The two seconds that follow leave time for the
    // mark's flight and the score.
    player.SetTurn(0, State::validate);
    Run(2.0f);
    EXPECT_EQ(player.scoreText->text, "1");
    // One good answer at the 10 coins set in WireDirector.
    EXPECT_EQ(hud.TMPCurrencyText[0]->text, "10");
    // The mark landed over the question and flew back into its cell.
    GameObject* mark = player.listElement[0]->Marker(State::validate);
    ASSERT_NE(mark, nullptr);
    // Compares world positions with a small tolerance: the mark must end on its own cell and at
    // full size, not stay where it landed over the question.
    EXPECT_NEAR(glm::distance(mark->transform().position(), player.listElement[0]->transform().position()), 0.0f, 0.5f);
    EXPECT_NEAR(mark->transform().localScale.x, 1.0f, 1e-3f);
}

TEST_F(HudScene, EndScreensCollectRestartAndShowTheBoard) {
    withDirector = true;
    Load();
    Step();
    ManageScoreEnd& board = *hud.resultsBoard;
    ASSERT_EQ(static_cast<int>(board.rows[0].cells.size()), gm->countTurn);
    board.SetScore(0, {State::validate, State::wrong, State::wrong});
    board.InitScoreEnd({{3, 1, 2}, {1, 1, 1}, 0, -1});
    EXPECT_TRUE(board.parentScore->activeSelf());
    EXPECT_EQ(board.crown->parent(), board.rows[0].crownSpot.get());

    hud.uiC->InitGameOver(false, 30);
    hud.uiC->ShowPanelInstantly(UIPanelName::GAME_OVER, true);
    Step();
    EXPECT_EQ(hud.gameOverPanel->amountCurrency->text, "30");
    EXPECT_FALSE(Pressable("RestartButton"));
    EXPECT_FALSE(hud.gameOverPanel->amountView->activeInHierarchy()) << "no control pays the amount yet";
    Run(2.8f);
    EXPECT_FALSE(Pressable("RestartButton"));
    Run(0.6f);
    EXPECT_TRUE(Pressable("RestartButton"));
    // The board's marks sit on its card, side by side, clear of the panel's control.
    auto* card = Find("ResultsCard")->GetComponent<engine::RectTransform>();
    auto* restart = Find("RestartButton")->GetComponent<engine::RectTransform>();
    float previous = -1e9f;
    for (const auto& row : board.rows) {
        previous = -1e9f;
        for (auto& cell : row.cells) {
            glm::vec2 at = cell->gameObject().GetComponent<engine::RectTransform>()->CanvasCenter();
            EXPECT_TRUE(card->Contains(at));
            EXPECT_FALSE(restart->Contains(at));
            EXPECT_GT(at.x, previous + 20.0f);
            previous = at.x;
        }
    }

    hud.uiC->SetCurrencyButton(40);
    hud.uiC->ShowPanelInstantly(UIPanelName::LEVEL_SUCCESS, true);
    Step();
    EXPECT_EQ(hud.successPanel->textButton->text, "40");
    EXPECT_EQ(hud.successPanel->tripleButtonText->text, "120");
    const long loads = engine.sceneLoadCount();
    Press("CollectButton");
    Run(1.3f);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);  // collected, then the next match
}

TEST_F(HudScene, TitleControlsReachTheDirectorAndSettingsSwitchVibration) {
    withDirector = true;
    Load();
    Step();
    ASSERT_TRUE(hud.titlePanel->gameObject().activeSelf());
    EXPECT_TRUE(Pressable("PlayButton"));

    Press("SettingsButton");
    EXPECT_TRUE(hud.settingObj->activeSelf());
    EXPECT_FALSE(Pressable("PlayButton"));  // the overlay is modal
    auto* caption = Find("VibrationToggle")->FindChild("Caption")->GetComponent<engine::Text>();
    // One more frame before the caption is read, after the overlay has been opened.
    Step();
    EXPECT_EQ(caption->text, "ON");
    // Forgets earlier haptics, so that the count below covers the two presses of the toggle.
    services.haptics->played.clear();
    Press("VibrationToggle");
    EXPECT_FALSE(UserConfig::Vibration());
    EXPECT_EQ(caption->text, "OFF");
    Press("VibrationToggle");
    EXPECT_TRUE(UserConfig::Vibration());
    EXPECT_EQ(caption->text, "ON");
    // The toggle goes off and then on again. Exactly one medium impact is allowed for the pair, so
    // one of the two presses has to pass without it.
    EXPECT_EQ(std::count(services.haptics->played.begin(), services.haptics->played.end(),
                         engine::HapticType::MediumImpact),
              1);
    Press("SettingsCloseButton");
    EXPECT_FALSE(hud.settingObj->activeSelf());

    Press("PlayButton");
    Run(0.5f);
    EXPECT_FALSE(hud.titlePanel->Group()->interactable);
    // Accepts a scale from 0.85 to 1.15. The text started at 0, so this is enough to tell that it
    // has come up.
    EXPECT_NEAR(hud.searchingText->transform().localScale.x, 1.0f, 0.15f);  // the opening has begun
}

// The switches' words stand beside the knob, and at 0 % volume the sound
// switches say they play nothing, though they stay on.
TEST_F(HudScene, SwitchWordsClearTheKnobAndSoundSwitchesReadMutedAtZeroVolume) {
    withDirector = true;
    Load();
    Step();
    Press("SettingsButton");
    auto Caption = [&](const char* name) { return Find(name)->FindChild("Caption")->GetComponent<engine::Text>(); };
    Step();
    EXPECT_LT(Caption("VibrationToggle")->transform().localPosition.x, 0.0f) << "on: the knob is on the right";
    EXPECT_GT(Caption("ButtonHintsToggle")->transform().localPosition.x, 0.0f) << "off: the knob is on the left";
    for (int i = 0; i < 10; ++i) Press("VolumeDownButton");
    ASSERT_EQ(UserConfig::Volume(), 0);
    Step();
    for (const char* name : {"SoundToggle", "MusicToggle"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Caption(name)->text, "MUTED");
        EXPECT_EQ(Find(name)->GetComponent<engine::Image>()->color, content.Color("hud", "settings/offColor"));
    }
    EXPECT_EQ(Caption("VibrationToggle")->text, "ON") << "vibration is no sound";
    Press("VolumeUpButton");
    Step();
    EXPECT_EQ(Caption("MusicToggle")->text, "ON");
}

// A whole match played the way a person plays it, through the HUD's controls
// only: play, answer buttons, the keyboard's keys for the typed question, then
// collect or restart.
TEST_F(HudScene, AutoplayFinishesAMatchThroughTheControls) {
    withDirector = true;
    // Replaces the 30 s that hold the opening back in the other tests, so that the match starts
    // soon after the press.
    openingWait = {0.5f, 0.5f};
    Load();
    AutoPlayer player(1, 70, 5);
    // The limit is 60 * 120 = 7200 frames, two minutes of simulated time. A match that gets stuck
    // ends the loop there and fails the ASSERT below.
    for (int f = 0; f < 60 * 120 && !player.done(); ++f) {
        // The player acts before the step, so that its input is handled in that same frame.
        player.BeforeFrame(engine);
        engine.Step(kFrame);
    }
    ASSERT_TRUE(player.done());
    EXPECT_TRUE(player.records().front().typed);
    // The first load is the one made by Load, and the second comes from the control pressed on the
    // end screen.
    EXPECT_EQ(engine.sceneLoadCount(), 2);  // collected or restarted: the next match is up
}

// A saved name of 100,000 characters and a designer title of 200,000 are cut
// where they enter, before anything is laid out, never in a character.
TEST_F(HudScene, OverlongSavedNameAndCaptionsAreCut) {
    std::string name;
    // Two-byte characters are used because a cut made at a byte count could fall in the middle of
    // one.
    for (int i = 0; i < 50000; ++i) name += "\xC3\xA9";  // "é", two bytes each
    engine::PlayerPrefs::SetString("NamePlayer", name);
    TempDir dir;
    for (const auto& f : std::filesystem::directory_iterator(QS_SOURCE_DIR "/content"))
        if (f.path().extension() == ".json") std::filesystem::copy_file(f.path(), dir / f.path().filename().string());
    auto hudJson = engine::Json::parse(std::ifstream(dir / "hud.json"));
    hudJson["title"]["logo"] = std::string(200000, 'Q');
    std::ofstream(dir / "hud.json") << hudJson.dump();
    engine::LogCapture log;
    Load(dir.path());
    const std::string shownName = Find("NameText")->GetComponent<engine::Text>()->text;
    // The limit counts characters, and each takes two bytes here, so the text is twice as many
    // bytes long. The next check shows that what is left is the beginning of the name, unchanged.
    EXPECT_EQ(shownName.size(), 2 * PlayerScript::kNameLengthLimit);
    EXPECT_EQ(shownName, name.substr(0, shownName.size()));
    // The title is made of one-byte letters, so its 200000 characters are cut to 500 bytes.
    EXPECT_EQ(Find("Logo")->GetComponent<engine::Text>()->text.size(), 500u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "title/logo"));
}

// hud.json "anchors" names the HUD objects that keep to the top or bottom
// edge of a tall phone: every shipped name finds its object; a name that
// finds none, a value that is no name and an edge that does not exist are
// each reported, and the rest still applies.
TEST_F(HudScene, AnchorsFindTheirObjectsAndReportWhatTheyCannotUse) {
    auto anchor = [this](const std::string& name) {
        GameObject* o = engine.Find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::RectTransform>()->verticalAnchor : engine::VerticalAnchor::Middle;
    };
    {
        engine::LogCapture log;
        Load();
        EXPECT_FALSE(log.Contains("anchors")) << "every shipped anchor finds its object";
        for (const char* name : {"PauseButton", "QuestionCount", "TitleBand"})
            EXPECT_EQ(anchor(name), engine::VerticalAnchor::Top) << name;
        EXPECT_EQ(anchor("Keyboard"), engine::VerticalAnchor::Bottom);
        EXPECT_EQ(anchor("AnswerButton4_0"), engine::VerticalAnchor::Middle);
    }
    TempDir dir;
    std::ofstream(dir / "hud.json") << R"({"anchors": {"top": ["GameplayPanel/PauseButton", "TitlePanel/NoSuchThing", 5],
        "bottom": ["Keyboard"], "left": ["PlayButton"]}})";
    engine::LogCapture log;
    Load(dir.path());
    content.ReportUnusedKeys();
    EXPECT_EQ(anchor("PauseButton"), engine::VerticalAnchor::Top);
    EXPECT_EQ(anchor("Keyboard"), engine::VerticalAnchor::Bottom);
    EXPECT_EQ(anchor("PlayButton"), engine::VerticalAnchor::Middle);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "anchors/top: no HUD object \"TitlePanel/NoSuchThing\"; skipped"));
    EXPECT_TRUE(log.Contains("anchors/top/2")) << "a number is no object name";
    EXPECT_TRUE(log.Contains("anchors/left")) << "no such edge";
}

TEST_F(HudScene, MalformedContentFallsBackWithAMessage) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // The second case has layouts with one, zero, two and two slots, so none serves three answers
    // and the message names that number. Its QWERTY rows hold six different letters. The third
    // case gives a number and a string where lists belong. The checks below want the same full HUD
    // from all three.
    const Case cases[] = {
        {"not json", "{ this is not json", "not a valid JSON object"},
        {"bad layouts",
         R"({"gameplay": {"answers": {"layouts": [{"slots": [[0, 0]]}, {"slots": []},
             {"size": [900, 160], "slots": [{"position": [0, -200]}, {"position": [0, -400]}]},
             {"slots": [{"position": [0, 1]}, {"position": [0, 2]}]}]}},
             "keyboard": {"rows": ["QWERTY", "QWERTY"]}, "style": {"colors": {"play": "green"}, "fonts": {"title": "big"}}})",
         "no answer layout for 3 answers"},
        {"layouts not a list", R"({"gameplay": {"answers": {"layouts": 4}}, "keyboard": {"rows": "ABC"}})",
         "should be a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // This is the one file in the folder, so the builders also have to do without the other
        // content files.
        std::ofstream(dir / "hud.json") << c.json;
        engine::LogCapture log;
        engine::Engine e;
        Content content = Content::Load(dir.path());
        Studio s;
        Hud h;
        e.SetSceneDefinition([&](engine::Engine& en) {
            s = BuildStudio(en, content);
            h = BuildHud(en, content, s);
        });
        e.LoadScene();
        // Half a second of play shows that the fallback HUD can run and not just be built.
        for (int i = 0; i < 30; ++i) e.Step(kFrame);
        EXPECT_TRUE(log.Contains(c.message));
        ASSERT_TRUE(h.gameplayPanel);
        std::set<size_t> counts;
        for (auto& l : h.gameplayPanel->listAnswer) counts.insert(l.listAnswer.size());
        // Layouts for two, three and four answers must exist whatever the file held, since
        // questions come with one to three wrong answers.
        EXPECT_TRUE(counts.count(2) && counts.count(3) && counts.count(4));
        ASSERT_TRUE(h.keyboard);
        EXPECT_EQ(h.keyboard->listLetter.size(), 26u);
        // The same eight panels that the game's own content gives.
        EXPECT_EQ(h.uiC->listUI.size(), 8u);
    }
}

}  // namespace

// The title's name field: a tap gives it the focus, typed text (accents
// included) goes in up to the limit, Backspace erases a whole character, and
// Return or a tap elsewhere ends the edit and renames the player everywhere.
TEST_F(HudScene, TheNameFieldEditsTheNameAndRenamesThePlayer) {
    withDirector = true;
    Load();
    Step();
    engine::InputField& field = *hud.nameField;
    auto type = [&](const std::string& text) {
        engine::Input::QueueText(text);
        Step();
    };
    auto key = [&](engine::KeyCode k) {
        engine::Input::QueueKeyDown(k);
        Step();
        engine::Input::QueueKeyUp(k);
        Step();
    };
    Press("NameField");
    ASSERT_TRUE(field.focused);
    EXPECT_TRUE(engine::Input::typingText()) << "letters are text, not shortcuts";
    for (int i = 0; i < 6; ++i) key(engine::KeyCode::Backspace);  // "Player" erased
    type("Zoé");
    key(engine::KeyCode::Backspace);
    type("é");
    EXPECT_EQ(field.text, "Zoé");
    EXPECT_EQ(Find("NameText")->GetComponent<engine::Text>()->text, "Zoé|") << "one text, with its caret";
    key(engine::KeyCode::Return);
    EXPECT_FALSE(field.focused);
    EXPECT_FALSE(engine::Input::typingText());
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerScript::kNamePlayerKey, ""), "Zoé");
    EXPECT_EQ(studio.player->namePlayer->text, "Zoé") << "the seat";
    EXPECT_EQ(hud.resultsBoard->rows[0].name->text, "Zoé") << "the results board";

    // The limit counts characters; a tap elsewhere ends; an empty name keeps the old one.
    Press("NameField");
    type(std::string(40, 'x'));
    EXPECT_EQ(static_cast<int>(field.text.size()), field.characterLimit + 1);  // é takes two bytes
    for (int i = 0; i < 40; ++i) key(engine::KeyCode::Backspace);
    EXPECT_EQ(field.text, "");
    engine::Input::QueuePointerDown({0.0f, 0.0f});
    engine::Input::QueuePointerUp({0.0f, 0.0f});
    Step();
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(field.text, "Zoé");
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerScript::kNamePlayerKey, ""), "Zoé");
}

// Back on the title asks whether to quit where the front end can end the
// game; where it cannot (a browser's page) back does nothing there and says
// so, and the page's own back gesture leaves instead. In a match it pauses
// either way.
TEST_F(HudScene, BackOnTheTitleOffersQuittingOnlyWhereTheGameCanEnd) {
    withDirector = true;
    openingWait = {1.0f, 1.0f};
    Load();
    ASSERT_TRUE(BackNavigation::instance && QuitPrompt::instance);
    engine.SetQuitAllowed(false);
    EXPECT_FALSE(BackNavigation::instance->Back());
    Step();
    EXPECT_FALSE(QuitPrompt::instance->isOpen());
    engine.SetQuitAllowed(true);
    EXPECT_TRUE(BackNavigation::instance->Back());
    EXPECT_TRUE(QuitPrompt::instance->isOpen());
    Press("QuitNoButton");
    EXPECT_FALSE(QuitPrompt::instance->isOpen());

    engine.SetQuitAllowed(false);
    Press("PlayButton");
    Run(0.5f);
    EXPECT_TRUE(BackNavigation::instance->Back());
    EXPECT_TRUE(PauseMenu::instance->isOpen());
}

// Escape (or the pause control) asks before throwing the match away, and the
// game clock stands still meanwhile.
TEST_F(HudScene, EscapePausesTheMatchAndAsksBeforeLeavingIt) {
    withDirector = true;
    // With an opening of one second, the first pause falls in the middle of it, half a second
    // after the press.
    openingWait = {1.0f, 1.0f};
    Load();
    Press("PlayButton");
    Run(0.5f);
    auto escape = [&] {
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        Step();
        engine::Input::QueueKeyUp(engine::KeyCode::Escape);
        Step();
    };
    escape();
    // The instance is tested first, so a missing pause menu fails the test instead of being
    // dereferenced.
    ASSERT_TRUE(PauseMenu::instance && PauseMenu::instance->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const float clock = engine::Time::time();
    Run(5.0f);
    // Exact equality is meant: at a time scale of 0 each of the 300 frames adds nothing to the
    // clock.
    EXPECT_EQ(engine::Time::time(), clock) << "the game clock stops";
    EXPECT_FALSE(Pressable("AnswerButton4_0")) << "the match waits behind the confirmation";
    // The press has to work with the clock stopped, or the menu could not be left again.
    Press("ResumeButton");
    EXPECT_FALSE(PauseMenu::instance->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Run(5.0f);  // the questions start
    const long loads = engine.sceneLoadCount();
    Press("PauseButton");
    ASSERT_TRUE(PauseMenu::instance->isOpen());
    // The same key closes the menu without leaving the match, and the load count taken above must
    // not change until LeaveButton is pressed.
    escape();  // Escape again goes on with the match
    EXPECT_FALSE(PauseMenu::instance->isOpen());
    Press("PauseButton");
    Press("LeaveButton");
    // One more frame for the scene load that the button asked for.
    Step();
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    // The time scale is static and outlives the scene, so leaving from the pause has to set it
    // back or the next match would stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The treasure keys and the room's chests, and the developer keys that open
// the shop and the room.
#include "economy/equipped_items_displayer.h"
#include "economy/tr_chest.h"
#include "economy/tr_chest_manager.h"
#include "economy/tr_key_displays.h"
#include "economy/tr_key_manager.h"
#include "platform/input.h"
#include "services/developer_keys.h"
#include "shop/shop_fixture.h"

using engine::PlayerPrefs;

namespace {

// LoadRoom builds the whole room and stores raw pointers into the scene it has just loaded. A test
// has to call it before touching keys, road, row or all, and must take the pointers afresh after a
// reload. The scene hook, loading, frame stepping and currency come from ShopTest.
struct TreasureTest : ShopTest {
    TR_KeyManager* keys = nullptr;
    TR_ChestManager* chests = nullptr;
    TR_RoadToChestRoomOverlay* road = nullptr;
    TR_PanelTreasureRoom_KeyDisplayer* row = nullptr;
    engine::GameObject* stand = nullptr;
    std::vector<TR_Chest*> all;
    std::vector<engine::Text*> sums;
    // Read while the scene is being built, like chestCount, so a test that wants other values must
    // set them before LoadRoom.
    std::vector<int> money{20, 50};
    int chestCount = 6;

    void LoadRoom() {
        addToScene = [this](engine::Engine& e) {
            // LoadRoom may run many times in one test. Without the clearing, the lists would keep
            // pointers to the chests and texts of the scene before.
            all.clear();
            sums.clear();
            keys = &e.CreateObject("Keys").AddComponent<TR_KeyManager>();
            // Three matches the three road steps below, and it is the cap that the key tests count
            // up to.
            keys->_maxKeyNumber = 3;
            auto& roadObj = e.CreateObject("Road");
            road = &roadObj.AddComponent<TR_RoadToChestRoomOverlay>();
            for (int i = 0; i < 3; ++i) {
                road->_roadStepsFill.emplace_back(e.CreateObject("Step", &roadObj).AddComponent<engine::Image>());
                road->_trophysEnabled.emplace_back(&e.CreateObject("Trophy", &roadObj));
            }
            road->_finalStepFill = e.CreateObject("Final", &roadObj).AddComponent<engine::Image>();
            auto& panel = e.CreateObject("TreasurePanel");
            row = &panel.AddComponent<TR_PanelTreasureRoom_KeyDisplayer>();
            for (const char* n : {"MoreKeys", "NoThanks", "Remaining", "Home"}) {
                auto& o = e.CreateObject(n, &panel);
                if (std::string(n) == "MoreKeys") row->_rewardedButtonMoreKeys = &o;
                if (std::string(n) == "NoThanks") row->_buttonNoThanksMoreKeys = &o;
                if (std::string(n) == "Remaining") row->_keysRemainingDisplay = &o;
                if (std::string(n) == "Home") row->_homeButton = &o;
            }
            stand = &e.CreateObject("Stand");
            chests = &e.CreateObject("Chests").AddComponent<TR_ChestManager>();
            chests->_possibleMoneyAmountInChests = money;
            chests->_bestRewardSpawn = stand;
            for (int i = 0; i < chestCount; ++i) {
                auto& c = e.CreateObject("Chest");
                auto& chest = c.AddComponent<TR_Chest>();
                chest._chestVisual = &e.CreateObject("Body", &c);
                // The lid hangs under the body and is attached through FindChild, so the body has
                // to exist first.
                chest._chestUpObject = &e.CreateObject("Lid", c.FindChild("Body"));
                auto& text = e.CreateObject("Sum", &c).AddComponent<engine::Text>();
                chest._moneyText = &text;
                sums.push_back(&text);
                chests->_allChests.emplace_back(&chest);
                all.push_back(&chest);
            }
        };
        Load();
    }

    // Opens one chest and waits for its reveal.
    void Open(TR_Chest& chest) {
        // Half a second of simulated time passes even when the tap is refused, so a check for
        // "nothing happened" also covers late effects.
        chest.Action();
        Run(0.5f);
    }
};

}  // namespace

TEST_F(TreasureTest, KeysAreStoredAtEveryChangeAndSurviveAReload) {
    LoadRoom();
    EXPECT_EQ(keys->CurrentKeyNumber(), 0);
    keys->AddKey(1);
    keys->AddKey(1);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentTreasureKeyNumber"), 2);
    // The second load creates a new key manager, so the 2 can come from the stored value and not
    // from the old object.
    LoadRoom();
    EXPECT_EQ(keys->CurrentKeyNumber(), 2);
    keys->AddKey(3);  // capped at the maximum
    EXPECT_EQ(keys->CurrentKeyNumber(), 3);

    int raised = 0;
    // The event is static and outlives the scene, while the handler holds a reference to a local
    // counter. It has to be removed before the test returns.
    const int token = TR_KeyManager::OnKeyUsedEvent.Add([&] { ++raised; });
    engine::LogCapture log;
    // Adding to a full store is refused with a message, unlike the earlier AddKey(3), where 2 + 3
    // was cut to 3.
    keys->AddKey(1);
    EXPECT_TRUE(log.Contains("Can't add more key : current key number would be higher than max key number"));
    EXPECT_EQ(raised, 0);
    keys->UseKey();
    EXPECT_EQ(raised, 1);
    LoadRoom();
    EXPECT_EQ(keys->CurrentKeyNumber(), 2);
    TR_KeyManager::OnKeyUsedEvent.Remove(token);
}

TEST_F(TreasureTest, RoadFillsAStepPerKeyAndTheFinalStepAtThree) {
    LoadRoom();
    auto lit = [&] {
        int n = 0;
        // The comparison adds 1 for a step in the enabled colour and 0 otherwise.
        for (auto& s : road->_roadStepsFill) n += s->color == road->_roadStepEnabledColor;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(road->_finalStepFill->color, road->_roadStepDisabledColor);
    for (int k = 1; k <= 3; ++k) {
        keys->AddKey(1);
        EXPECT_EQ(lit(), k);
        EXPECT_TRUE(road->_trophysEnabled[k - 1]->activeSelf());
    }
    EXPECT_EQ(road->_finalStepFill->color, road->_roadStepEnabledColor);
    ShopManager::OnShopOpenedEvent.Invoke();
    EXPECT_FALSE(road->gameObject().activeSelf());
    ShopManager::OnShopExitEvent.Invoke();
    EXPECT_TRUE(road->gameObject().activeSelf());
}

TEST_F(TreasureTest, ExactlyOneChestHoldsALockedSkinShownOnTheStand) {
    for (int seed = 0; seed < 20; ++seed) {
        // The seed is set before the load because the chests are already filled when LoadRoom
        // returns. Twenty seeds check the rule over many draws instead of one lucky layout.
        engine::Random::InitState(seed);
        LoadRoom();
        int skinChests = 0;
        for (auto* c : all) {
            if (c->chestType() == ChestType::Skin) {
                ++skinChests;
                EXPECT_FALSE(c->_skinToUnlock->IsUnlocked());
            } else {
                EXPECT_TRUE(c->_moneyAmount == 20 || c->_moneyAmount == 50);
            }
        }
        EXPECT_EQ(skinChests, 1);
        // This is an ASSERT because the next line takes child 0 and needs it to exist.
        ASSERT_EQ(stand->childCount(), 1);
        auto& shown = *stand->GetChild(0);
        EXPECT_NEAR(shown.transform().localScale.x, 1.5f, 1e-4f);
    }
}

TEST_F(TreasureTest, ChestsPayAndUseOneKeyEachThenTheRoomOffersMoreKeysOrHome) {
    LoadRoom();
    keys->OpenChestRoom();
    EXPECT_EQ(keys->CurrentKeyNumber(), 3);
    row->gameObject().SetActive(true);
    std::vector<TR_Chest*> moneyChests;
    TR_Chest* skinChest = nullptr;
    // Both branches of the conditional must have type void, as push_back does, hence the cast
    // around the assignment.
    for (auto* c : all) (c->chestType() == ChestType::Money ? moneyChests.push_back(c) : void(skinChest = c));
    ASSERT_TRUE(skinChest);

    engine::LogCapture log;
    // The amounts are drawn, so the expected balance is summed from the chests themselves: 20, 50
    // and 20 would give 90.
    int expected = 0;
    for (int i = 0; i < 3; ++i) {
        expected += moneyChests[i]->_moneyAmount;
        Open(*moneyChests[i]);
    }
    EXPECT_TRUE(log.Contains("Collected " + std::to_string(moneyChests[0]->_moneyAmount) + "Money"));
    EXPECT_EQ(currency->totalCurrency, expected);
    EXPECT_EQ(keys->CurrentKeyNumber(), 0);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentTreasureKeyNumber", -1), 0);
    EXPECT_TRUE(row->_rewardedButtonMoreKeys->activeSelf());
    EXPECT_TRUE(row->_buttonNoThanksMoreKeys->activeSelf());

    // No key: a tap does nothing.
    Open(*skinChest);
    EXPECT_FALSE(skinChest->HasBeenRecolted());

    // The video's keys open the rest; the skin is unlocked, not equipped.
    const std::string skin = skinChest->_skinToUnlock->UniqueID();
    skinChest->_skinToUnlock->displayName = "Quiz Master";
    auto& plate = engine::Engine::Get().CreateObject("SkinName", &skinChest->gameObject());
    // The plate starts hidden and the chest knows just the text inside it, so opening the chest
    // must activate the text's parent.
    plate.SetActive(false);
    skinChest->_skinNameText = &engine::Engine::Get().CreateObject("Text", &plate).AddComponent<engine::Text>();
    keys->AddKey(3);
    Open(*skinChest);
    EXPECT_TRUE(plate.activeSelf()) << "the won skin is named";
    EXPECT_EQ(skinChest->_skinNameText->text, "Quiz Master");
    EXPECT_TRUE(log.Contains("Collected Skin"));
    EXPECT_EQ(PlayerPrefs::GetInt("SHOP_" + skin), 1);
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinA");
    Open(*moneyChests[3]);
    EXPECT_FALSE(row->_homeButton->activeSelf());
    Open(*moneyChests[4]);
    EXPECT_TRUE(chests->AllChestsAreUnlocked());
    // The key count is back at 0, as when more keys were offered above, but no chest is left to
    // open, so the home button takes the place of that offer.
    EXPECT_TRUE(row->_homeButton->activeSelf());
    EXPECT_FALSE(row->_rewardedButtonMoreKeys->activeSelf());
    EXPECT_FALSE(row->_keysRemainingDisplay->activeSelf());

    // A collected chest never pays again.
    const int balance = currency->totalCurrency;
    // With a key in hand, a refusal can come from the chest's own state and not from a lack of
    // keys.
    keys->AddKey(1);
    Open(*moneyChests[0]);
    EXPECT_EQ(currency->totalCurrency, balance);
}

TEST_F(TreasureTest, OpeningTheRoomWithFullKeysAddsNone) {
    LoadRoom();
    keys->AddKey(3);
    // Capture starts after AddKey(3), so the message found below belongs to OpenChestRoom.
    engine::LogCapture log;
    keys->OpenChestRoom();
    EXPECT_EQ(keys->CurrentKeyNumber(), 3);
    EXPECT_TRUE(log.Contains("Can't add more key"));
}

TEST_F(TreasureTest, WithEverySkinUnlockedEveryChestPaysMoney) {
    // Unlocking comes before LoadRoom because the chests decide between skin and money during the
    // load.
    for (const char* id : {"SkinD", "SkinE"}) Unlocked(id);
    LoadRoom();
    for (auto* c : all) EXPECT_EQ(c->chestType(), ChestType::Money);
    EXPECT_EQ(stand->childCount(), 0);
}


TEST_F(TreasureTest, DeveloperKeysOpenTheShopAndTheRoomOnlyWithTheDeveloperOption) {
    // This replaces the room with a key manager and a displayer, since the test just counts the
    // two opening events.
    addToScene = [this](engine::Engine& e) {
        keys = &e.CreateObject("Keys").AddComponent<TR_KeyManager>();
        e.CreateObject("Displayer").AddComponent<EquippedItemsDisplayer>();
    };
    Load();
    int opened = 0, rooms = 0;
    const int shopToken = ShopManager::OnShopOpenedEvent.Add([&] { ++opened; });
    const int roomToken = TR_KeyManager::OnChestRoomOpenedEvent.Add([&] { ++rooms; });
    auto tap = [&](engine::KeyCode key) {
        engine::Input::QueueKeyDown(key);
        // Press and release are queued in separate frames, so the key is down for one frame and up
        // in the next.
        Frames(1);
        engine::Input::QueueKeyUp(key);
        Frames(1);
    };
    // The counters are not reset between rounds: they stay 0 with the option off, then reach
    // exactly 1 with it on.
    for (bool developer : {false, true}) {
        DeveloperKeys::SetEnabled(developer);
        tap(engine::KeyCode::UpArrow);
        tap(engine::KeyCode::P);
        EXPECT_EQ(opened, developer ? 1 : 0);
        EXPECT_EQ(rooms, developer ? 1 : 0);
    }
    // The option is static state, so it is switched off again for the tests that follow.
    DeveloperKeys::SetEnabled(false);
    ShopManager::OnShopOpenedEvent.Remove(shopToken);
    TR_KeyManager::OnChestRoomOpenedEvent.Remove(roomToken);
}

// The shop catalogue: prices, random unlocks and their pools, the equipped
// items and their files, and purchases cut short by a quit.
#include <algorithm>
#include <map>
#include <set>

#include "economy/shop_hint.h"
#include "rewards/mystery_manager.h"
#include "shop/shop_fixture.h"

using engine::PlayerPrefs;

namespace {
const std::string kLog = "equipped-item file";
}

// --- prices -------------------------------------------------------------------

TEST_F(ShopTest, PriceFollowsTheUnlockedCountAndRepeatsTheLastStep) {
    // Five defaults (3 skins, 2 podiums) and three locked items.
    struct Case {
        std::vector<std::string> bought;
        int price;
    };
    // The price step is the unlocked count minus five: 5 gives 100, 6 gives 200 and 7 gives 400.
    // With 8 the step would be 3, past the end of the three prices, so the last one is used again.
    const Case cases[] = {{{}, 100}, {{"SkinD"}, 200}, {{"SkinD", "SkinE"}, 400}, {{"SkinD", "SkinE", "PodC"}, 400}};
    for (const auto& c : cases) {
        // This removes the unlocks of the previous case, which would otherwise add to the count.
        PlayerPrefs::DeleteAll();
        for (const auto& id : c.bought) Unlocked(id);
        Load();
        EXPECT_EQ(shop->UnlockedItems(), 5 + static_cast<int>(c.bought.size()));
        EXPECT_EQ(shop->CurrentUnlockPrice(), c.price) << c.bought.size() << " bought";
    }
    // Fewer than five unlocked still pays the first price.
    skins = {{"SkinA", true}, {"SkinD"}};
    // One skin and one podium are now unlocked. Two minus five would be a negative step, which has
    // to be held at the first price.
    podiums = {{"PodA", true}};
    PlayerPrefs::DeleteAll();
    Load();
    EXPECT_EQ(shop->UnlockedItems(), 2);
    EXPECT_EQ(shop->CurrentUnlockPrice(), 100);
}

// --- equipped items and their files -------------------------------------------

TEST_F(ShopTest, FirstStartEquipsTheDefaultsAndWritesBothFilesInTheirFormat) {
    Load();
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinA");
    EXPECT_EQ(Equipped(ShopCategoryItem::PUPITRE), "PodA");
    // The skin file is written while no podium has been chosen yet, so its second entry holds the
    // placeholder. The podium file is written later and names both defaults.
    EXPECT_EQ(File("SKIN"), Entry(1, "SkinA") + Entry(2, "PupitreKey"));
    EXPECT_EQ(File("PUPITRE"), Entry(1, "SkinA") + Entry(2, "PodA"));
    EXPECT_FALSE(std::filesystem::exists(data / "SKIN.tmp"));
}

TEST_F(ShopTest, EquippedFilesAreReadBackAfterARestart) {
    // SkinE is locked in the catalogue. Without this flag its file would be turned down and the
    // default equipped.
    Unlocked("SkinE");
    // A file as the game writes it, other category's placeholder included.
    WriteData("SKIN", Entry(1, "SkinE") + Entry(2, "PupitreKey"));
    WriteData("PUPITRE", Entry(1, "SkinE") + Entry(2, "PodB"));
    Load();
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinE");
    EXPECT_EQ(Equipped(ShopCategoryItem::PUPITRE), "PodB");

    // Tapping another unlocked item rewrites only its category's file.
    Item("SkinB")->Action();
    // The podium entry now reads PodB in place of the placeholder, because a write records what is
    // equipped in both categories at that moment.
    EXPECT_EQ(File("SKIN"), Entry(1, "SkinB") + Entry(2, "PodB"));
    Load();
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinB");
}

TEST_F(ShopTest, AnUnusableFileEquipsTheDefaultWithAClearMessage) {
    // Unlocking SkinE makes sure that the cases naming it fail because of the damage to the file
    // and not because the item is locked.
    Unlocked("SkinE");
    struct Case {
        const char* what;
        std::string content;
    };
    // The file is accepted or refused as a whole: in the last case the first object is valid and
    // names an unlocked item, yet the default is equipped because the second object breaks off.
    const Case cases[] = {
        {"truncated", Entry(1, "SkinE").substr(0, 30)},
        {"truncated inside the id", "{\"ShopCategoryItem\":1,\"SavedItemID\":\"Skin"},
        {"unknown id", Entry(1, "SkinZ")},
        {"locked id", Entry(1, "SkinD")},
        {"garbage", "\x01\xff garbage }{ ,,:"},
        {"empty", ""},
        {"only the other category", Entry(2, "PodB")},
        {"second object broken", Entry(1, "SkinE") + "{\"ShopCategoryItem\":2,"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a message from an earlier case from satisfying this
        // one.
        engine::LogCapture log;
        WriteData("SKIN", c.content);
        Load();
        EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinA") << c.what;
        EXPECT_TRUE(log.Contains("The equipped-item file SKIN cannot be used")) << c.what;
        // The repaired file names the default.
        EXPECT_EQ(File("SKIN").substr(0, Entry(1, "SkinA").size()), Entry(1, "SkinA")) << c.what;
    }
}

TEST_F(ShopTest, AnOldFileSurvivesAWriteCutShort) {
    // SkinC is unlocked by default, so the file is valid without a stored unlock. The half-written
    // temporary file next to it must not be taken in its place.
    WriteData("SKIN", Entry(1, "SkinC") + Entry(2, "PupitreKey"));
    WriteData("SKIN.tmp", "{\"ShopCategoryItem\":1,\"Sav");  // a crash while replacing it
    Load();
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinC");
}

TEST_F(ShopTest, TappingALockedItemShakesItAndChangesNothing) {
    Load();
    const std::string before = File("SKIN");
    services.haptics->played.clear();
    Item("SkinD")->Action();
    // The 24 frames let the shake run, so a change made during or after it would show in the
    // checks below.
    Run(0.4f);
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinA");
    EXPECT_EQ(File("SKIN"), before);
    EXPECT_EQ(services.haptics->played, std::vector<engine::HapticType>{engine::HapticType::LightImpact});
}

TEST_F(ShopTest, ResetDeletesTheFilesButKeepsTheUnlocks) {
    Unlocked("SkinD");
    Load();
    engine::LogCapture log;
    shop->ResetShopPrefs();
    EXPECT_FALSE(std::filesystem::exists(data / "SKIN"));
    EXPECT_TRUE(log.Contains("Prefs of the shop category PUPITRE deleted successfully"));
    // The second call finds no files left and has to report that instead of failing.
    shop->ResetShopPrefs();
    EXPECT_TRUE(log.Contains("There was no prefs saved for shop category : SKIN"));
    // Unlock flags are kept in the preferences, apart from the files that record what is worn.
    EXPECT_TRUE(Item("SkinD")->IsUnlocked());
}

// --- purchases -------------------------------------------------------------------

TEST_F(ShopTest, AnimatedDrawHopsBackwardsAndTheFirstOfTheShuffledPoolWins) {
    balance = 1000;
    Load();
    std::vector<std::string> hops;
    shop->_randomMovesBeforeUnlocking = 10;
    // Linear easing spreads the hops evenly over the animation, so the loop that looks once per
    // frame can see each of them.
    shop->_randomAnimationEase = engine::Ease::Linear;
    std::string announced;
    // The handler captures a local variable by reference and the event is static, so the token is
    // kept to remove the handler before the test ends.
    const int token = ShopManager::OnItemUnlocked.Add([&](ShopItem& item) { announced = item.UniqueID(); });
    // Calls recorded during start-up are dropped, so the list compared below holds just the
    // purchase.
    services.analytics->calls.clear();

    shop->TryUnlockRandom();
    // Charged at once, and the winner is already stored.
    EXPECT_EQ(currency->totalCurrency, 900);
    EXPECT_FALSE(shop->CanInteract());
    // Ten moves were asked for, but the draw settles on six, which is two rounds of the three
    // candidates.
    EXPECT_EQ(shop->randomMoves, 6);  // three candidates
    // Each stored unlock adds its id, so a second winner would show up as two names joined
    // together.
    std::string stored;
    for (const char* id : {"SkinD", "SkinE", "PodC"})
        if (PlayerPrefs::GetInt(std::string("SHOP_") + id) == 1) stored += id;
    ASSERT_EQ(stored.size(), 5u) << stored;
    EXPECT_EQ(services.analytics->calls, std::vector<std::string>{"ProgressionEvent(Complete, UNLOCKItems_1)"});

    shop->TryUnlockRandom();  // pressed during the animation
    EXPECT_EQ(currency->totalCurrency, 900);

    // The starting index is read before any frame runs, so the loop records changes only. The
    // assignment inside push_back moves it on to the value just seen.
    int lastT = shop->lastT;
    std::vector<int> seen;
    while (!shop->CanInteract()) {
        Frames(1);
        if (shop->lastT != lastT) seen.push_back(lastT = shop->lastT);
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));  // six hops, the last on the winner
    // The event comes with the reveal, so it must name the very item that was stored at the draw.
    EXPECT_EQ(announced, stored);
    EXPECT_TRUE(Item(stored)->IsUnlocked());
    const auto kind = stored == "PodC" ? ShopCategoryItem::PUPITRE : ShopCategoryItem::SKIN;
    EXPECT_EQ(Equipped(kind), stored);
    ShopManager::OnItemUnlocked.Remove(token);
}

// The coins are taken and the winner stored at the draw, before any hop, so a restart in the
// middle finds both or neither.
TEST_F(ShopTest, QuittingDuringTheAnimationKeepsCoinsAndItemConsistent) {
    balance = 150;
    Load();
    shop->TryUnlockRandom();
    Run(1.0f);  // the hops are running
    ASSERT_FALSE(shop->CanInteract());
    std::string won;
    for (const char* id : {"SkinD", "SkinE", "PodC"})
        if (PlayerPrefs::GetInt(std::string("SHOP_") + id) == 1) won = id;
    ASSERT_FALSE(won.empty());

    Load();  // the game starts again
    // The 150 coins less the price of 100 leave 50. The fixture cleared its balance after the
    // first Load, so this value comes from the preferences.
    EXPECT_EQ(currency->totalCurrency, 50);
    EXPECT_TRUE(Item(won)->IsUnlocked());
    const auto kind = won == "PodC" ? ShopCategoryItem::PUPITRE : ShopCategoryItem::SKIN;
    // The winner is equipped after the restart although its reveal did not run, which shows that
    // the equipped file is written at the draw.
    EXPECT_EQ(Equipped(kind), won);
    EXPECT_EQ(shop->UnlockedItems(), 6);
}

// The winner is on file from the draw on, but leaving the shop during the
// hops must not dress the player in it before the reveal.
TEST_F(ShopTest, LeavingDuringTheDrawKeepsThePreviousItemWornUntilTheReveal) {
    balance = 150;
    Load();
    // Both categories are noted before the draw, because the winner may belong to either.
    const std::string skinBefore = Equipped(ShopCategoryItem::SKIN);
    const std::string podiumBefore = Equipped(ShopCategoryItem::PUPITRE);
    shop->TryUnlockRandom();
    Run(1.0f);
    ASSERT_FALSE(shop->CanInteract());
    std::string won;
    for (const char* id : {"SkinD", "SkinE", "PodC"})
        if (PlayerPrefs::GetInt(std::string("SHOP_") + id) == 1) won = id;
    ASSERT_FALSE(won.empty());
    const auto kind = won == "PodC" ? ShopCategoryItem::PUPITRE : ShopCategoryItem::SKIN;

    shop->OnShopExitButton();
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), skinBefore) << "the prize shows only at the reveal";
    EXPECT_EQ(Equipped(ShopCategoryItem::PUPITRE), podiumBefore);
    while (!shop->CanInteract()) Frames(1);
    // Leaving the shop does not stop the hops: they run on to the reveal, and only then is the
    // winner worn.
    EXPECT_EQ(Equipped(kind), won);
}

// The end of the mystery gift's opening: the gift's item (the shop's n-th
// mystery item) is unlocked, selected, worn and shown on the gift holder.
TEST_F(ShopTest, AnOpenedMysteryGiftUnlocksEquipsAndShowsItsItem) {
    // The last flag marks the item as a mystery gift. It is not unlocked by default, so the test
    // sees it change.
    skins.push_back({"SkinGift", false, false, true});
    engine::GameObject* holder = nullptr;
    // The object is created while Load runs, so holder is null until then.
    addToScene = [&](engine::Engine& e) { holder = &e.CreateObject("GiftHolder"); };
    Load();
    auto* mm = MysteryManager::Instance();
    mm->_mysteryGiftHolder = holder;
    ASSERT_FALSE(Item("SkinGift")->IsUnlocked());
    // The index counts mystery items only: SkinGift is the sixth skin in the catalogue but the
    // first gift, hence 0.
    mm->currentMysteryGiftIndex = 0;
    mm->OnGiftOpenedSequenceEnded();
    EXPECT_TRUE(Item("SkinGift")->IsUnlocked());
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinGift");
    EXPECT_TRUE(Item("SkinGift")->gameObject().activeSelf());
    ASSERT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(holder->GetChild(0)->name, "ModelSkinGift");

    engine::LogCapture log;
    // Index 1 is past the only gift. The manager has to warn and leave the equipped item alone.
    mm->currentMysteryGiftIndex = 1;  // no second gift
    mm->OnGiftOpenedSequenceEnded();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no shop item"));
    Frames(1);
    EXPECT_EQ(Equipped(ShopCategoryItem::SKIN), "SkinGift");
}

// The hint under the purchase control answers what a player meets: too few
// coins says how to earn more; a tap on a locked item says how to get one.
TEST_F(ShopTest, TheHintSaysHowToEarnCoinsAndWhatALockedItemNeeds) {
    engine::Text* text = nullptr;
    // The label is created by the scene definition and the pointer is captured by reference, so
    // text may be read only after Load.
    addToScene = [&](engine::Engine& e) {
        auto& o = e.CreateObject("Hint");
        text = &o.AddComponent<engine::Text>();
        o.AddComponent<ShopHint>().label = text;
    };
    Load();
    Frames(1);
    // The expected wording is taken from a default ShopHint, so a change to the texts does not
    // break the test.
    const ShopHint defaults;
    EXPECT_EQ(text->text, defaults.earnText) << "0 coins";
    Item("SkinD")->Select();  // locked
    Frames(1);
    EXPECT_EQ(text->text, defaults.lockedText);
    // The message about the locked item is temporary. Three seconds are enough for it to give way
    // to the hint about earning coins.
    Run(3.0f);
    EXPECT_EQ(text->text, defaults.earnText);
    // The coins are written straight to the preferences, and one frame later the hint follows
    // them. 1000 covers the first price of 100.
    PlayerPrefs::SetInt("TotalCurrencyKey", 1000);
    Frames(1);
    EXPECT_EQ(text->text, defaults.wearText);
}

TEST_F(ShopTest, APoolOfOneIsUnlockedAtOnceForThePriceShown) {
    Unlocked("SkinD");
    Unlocked("SkinE");
    balance = 500;
    Load();
    // The price is read before the purchase, which raises the unlocked count. Seven unlocked items
    // give step 2, so 400, and 500 - 400 leaves 100.
    const int price = shop->CurrentUnlockPrice();
    EXPECT_EQ(price, 400);
    services.analytics->calls.clear();
    shop->TryUnlockRandom();
    // No frame has run since the purchase: with a single candidate there is nothing to hop
    // between, and the item is unlocked within the call.
    EXPECT_TRUE(shop->CanInteract());
    EXPECT_EQ(currency->totalCurrency, 100);
    EXPECT_TRUE(Item("PodC")->IsUnlocked());
    EXPECT_EQ(Equipped(ShopCategoryItem::PUPITRE), "PodC");
    EXPECT_EQ(services.analytics->calls, std::vector<std::string>{"ProgressionEvent(Complete, UNLOCKItems_4)"});
}

TEST_F(ShopTest, NothingLeftToUnlockChargesNothingAndReportsEachTime) {
    // With all three locked items taken, the pool is empty, and this has to be found out before
    // any coins are charged.
    for (const char* id : {"SkinD", "SkinE", "PodC"}) Unlocked(id);
    balance = 5000;
    Load();
    services.analytics->calls.clear();
    engine::LogCapture log;
    shop->TryUnlockRandom();
    shop->TryUnlockRandom();
    EXPECT_EQ(currency->totalCurrency, 5000);
    EXPECT_EQ(services.analytics->calls,
              (std::vector<std::string>{"DesignEvent(ALL ITEMS ARE UNLOCKED)", "DesignEvent(ALL ITEMS ARE UNLOCKED)"}));
    EXPECT_EQ(log.Count("No more items to unlock ! Aborting."), 2);
}

TEST_F(ShopTest, AnUnaffordablePurchaseIsRefusedSilently) {
    // One coin short of the first price, so the test sits right at the limit.
    balance = 99;
    Load();
    engine::LogCapture log;
    shop->TryUnlockRandom();
    EXPECT_EQ(currency->totalCurrency, 99);
    EXPECT_TRUE(shop->CanInteract());
    EXPECT_TRUE(log.lines().empty());
}

// --- pools -------------------------------------------------------------------------

TEST_F(ShopTest, PerCategoryDrawsLeaveLeagueRewardsOutAndStayInTheShownTab) {
    // SkinLeague is locked like the others, but a draw by category must pass over it.
    skins = {{"SkinA", true}, {"SkinLeague", false, true}, {"SkinD"}, {"SkinE"}};
    perCategory = true;
    // The balance is far above the prices, so only the pools can stop a draw.
    balance = 100000;
    Load();
    std::set<std::string> won;
    for (int i = 0; i < 2; ++i) {
        shop->TryUnlockRandom();
        // A press during the animation is ignored, so each draw gets 3.5 s to finish before the
        // next one.
        Run(3.5f);
        // The set is rebuilt from all items in each round, so after the loop it holds everything
        // won so far.
        won.clear();
        for (auto& item : shop->listItems())
            if (item->IsUnlocked() && !item->_isUnlockByDefault) won.insert(item->UniqueID());
    }
    EXPECT_EQ(won, (std::set<std::string>{"SkinD", "SkinE"}));
    engine::LogCapture log;
    // SkinLeague is the only skin still locked, so the skin tab's pool is empty and the draw is
    // refused with a message.
    shop->TryUnlockRandom();
    EXPECT_TRUE(log.Contains("NO MORE ITEMS TO UNLOCK IN THIS SECTION"));
    EXPECT_TRUE(shop->CanInteract());
    EXPECT_FALSE(Item("SkinLeague")->IsUnlocked());

    // The podium tab draws podiums.
    tabs[1]->OnTabClicked();
    // PodC is the only locked podium, so it is unlocked within this call and no frames are needed.
    shop->TryUnlockRandom();
    EXPECT_TRUE(Item("PodC")->IsUnlocked());
}

TEST_F(ShopTest, WholeShopDrawsAndTheChestRewardMayGiveALeagueReward) {
    skins = {{"SkinA", true}, {"SkinLeague", false, true}};
    podiums = {{"PodA", true}};
    balance = 100;
    Load();
    // This call only picks an item. SkinLeague stays locked, which is why the purchase below can
    // still win it.
    EXPECT_EQ(shop->GetRandomItemNotUnlocked(ShopCategoryItem::SKIN)->UniqueID(), "SkinLeague");
    shop->TryUnlockRandom();  // the one locked item of the whole shop
    EXPECT_TRUE(Item("SkinLeague")->IsUnlocked());
    engine::LogCapture log;
    // With no locked skin left the result is null, so a caller has to check it before use.
    EXPECT_EQ(shop->GetRandomItemNotUnlocked(ShopCategoryItem::SKIN), nullptr);
    EXPECT_TRUE(log.Contains("NO MORE SKINS TO UNLOCK IN CATEGORY SKIN"));
}

TEST_F(ShopTest, DrawsAreUniformOverThePool) {
    std::map<std::string, int> wins;
    for (int i = 0; i < 300; ++i) {  // three candidates
        // Clearing the preferences locks the three candidates again, so every round draws from the
        // same pool. The balance is set anew because Load uses it up.
        PlayerPrefs::DeleteAll();
        balance = 100;
        // A different fixed seed for each round varies the draws while the totals stay the same
        // from run to run.
        engine::Random::InitState(100 + i);
        Load();
        shop->UnlockRandomItem();
        for (const char* id : {"SkinD", "SkinE", "PodC"})
            if (PlayerPrefs::GetInt(std::string("SHOP_") + id) == 1) ++wins[id];
    }
    // 300 draws over three items give 100 each on average, with a standard deviation of about 8. A
    // margin of 30 is more than three times that, yet a clearly biased draw falls outside it.
    for (const char* id : {"SkinD", "SkinE", "PodC"}) EXPECT_NEAR(wins[id], 100, 30) << id;
}

// --- screen ------------------------------------------------------------------------

TEST_F(ShopTest, TabsPaintAndShowTheirCategory) {
    Load();
    // The first category in the list is the one shown at the start, before any tab is clicked.
    EXPECT_EQ(shop->CurrentCategorySelected(), categories[0]);
    EXPECT_TRUE(categories[0]->gameObject().activeSelf());
    EXPECT_FALSE(categories[1]->gameObject().activeSelf());
    tabs[1]->OnTabClicked();
    EXPECT_EQ(shop->CurrentCategorySelected(), categories[1]);
    EXPECT_FALSE(categories[0]->gameObject().activeSelf());
    // The colours are compared with the shop's own settings, so the test holds whatever colours
    // are chosen.
    EXPECT_EQ(tabs[1]->_tabImage->color, shop->_tabSelectedColor);
    EXPECT_EQ(tabs[0]->_tabImage->color, shop->_tabUnselectedColor);
}

TEST_F(ShopTest, BuyButtonAndBadgeFollowAffordability) {
    balance = 99;
    Load();
    shop->CheckButtonBuy();
    EXPECT_FALSE(buy->interactable);
    // One coin brings 99 to exactly 100, the first price. Having just enough must count as
    // affordable.
    currency->AddCurrency(1, 0.0f);
    // The test asks for the button to be refreshed itself, so the result does not depend on a
    // frame running in between.
    shop->CheckButtonBuy();
    EXPECT_TRUE(buy->interactable);
}

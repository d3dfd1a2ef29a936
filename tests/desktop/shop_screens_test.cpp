// The shop and the treasure room drawn offscreen as a player sees them: the
// shop with a bought skin worn on its stand and its card picked out, the same
// skin on the player's seat in a match, and the treasure room with its chests
// and key row, one chest opened.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assembly/content.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "economy/shop_manager.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "platform/data_folder.h"
#include "platform/desktop/input_script.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/temp_dir.h"

using namespace engine;
using namespace desktop_test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShopScreens : public ::testing::Test {
protected:
    // The saved game before the start: what the player bought and wears.
    void Start(const std::function<void()>& save) {
        AppOptions o;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 3;
        runtime = std::make_unique<Runtime>(o);
        save();
        game().SetSceneDefinition(GameScene(runtime->content()));
        game().LoadScene();
    }
    void TearDown() override { runtime.reset(); }
    Engine& game() { return runtime->engine(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game().Step(kFrame);
    }
    bool StepUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    bool Pressable(const std::string& name) {
        glm::vec2 at;
        return desktop::FindPressPoint(game(), name, at);
    }
    void Press(const std::string& name) {
        ASSERT_TRUE(StepUntil([&] { return Pressable(name); })) << name;
        glm::vec2 at;
        desktop::FindPressPoint(game(), name, at);
        Input::QueuePointerDown(at);
        Step();
        Input::QueuePointerUp(at);
        Step(6);
    }
    glm::vec2 At(const std::string& name) {
        auto* o = game().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return screen.Pixel(o->GetComponent<RectTransform>()->CanvasCenter());
    }
    // Pixels in a box of the picture (in canvas units) passing `test`.
    int Count(const Picture& pic, glm::vec2 from, glm::vec2 to, const std::function<bool(Pixel)>& test) {
        const glm::vec2 a = screen.Pixel(from), b = screen.Pixel(to);
        int n = 0;
        for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
            for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) n += test(pic.at(x, y)) ? 1 : 0;
        return n;
    }
    static void WearQuizMaster() {
        PlayerPrefs::SetInt("SHOP_SkinQuizMaster", 1);
        DataFolder::Write("SKIN", R"({"ShopCategoryItem":1,"SavedItemID":"SkinQuizMaster"})"
                                  R"({"ShopCategoryItem":2,"SavedItemID":"PupitreKey"})");
    }

    TempDir data;
    Offscreen screen;
    std::unique_ptr<Runtime> runtime;
};

// The default skin wears a red shirt; the quiz master a dark top hat over
// dark hair, and red only on his bow tie.
bool Red(Pixel p) { return p.r > 150 && p.g < 90 && p.b < 90; }
bool Dark(Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; }

TEST_F(ShopScreens, TheShopShowsTheWornSkinOnItsStandAndPicksOutItsCard) {
    Start(WearQuizMaster);
    Press("ShopButton");
    Step(60);  // the camera reaches the skins' stand, the row its item
    Picture pic = screen.Render(game());
    // The stand in the upper half wears the quiz master's look.
    // (The default skin there gives about 5400 red and 300 dark pixels.)
    EXPECT_LT(Count(pic, {-300.0f, 800.0f}, {300.0f, 100.0f}, Red), 1500);
    EXPECT_GT(Count(pic, {-300.0f, 800.0f}, {300.0f, 100.0f}, Dark), 1500);
    // Its card is in view, in the selected colour, and not locked.
    const glm::vec2 card = At("SkinQuizMaster");
    ASSERT_TRUE(card.x > 0 && card.x < pic.width) << "the equipped card is scrolled into view";
    const Pixel selected{255, 211, 77, 255};  // shop.json itemSelectedColor
    const glm::vec2 corner = screen.Pixel(game().Find("SkinQuizMaster")->GetComponent<RectTransform>()->CanvasCenter() +
                                          glm::vec2(90.0f, 120.0f));
    EXPECT_TRUE(Near(pic.at(corner), selected, 8)) << Show(pic.at(corner));
    EXPECT_FALSE(game().Find("SkinQuizMaster")->FindChild("Lock")->activeSelf());
    EXPECT_TRUE(game().Find("SkinRocker")->FindChild("Lock")->activeSelf());
    // The counter: two defaults and the bought skin.
    EXPECT_EQ(game().Find("ShopCounter")->GetComponent<Text>()->text, "03/29");
}

// The worn skin stands on its plinth: straight under its red body comes the
// stand's light top, not the shop's dark wall.
TEST_F(ShopScreens, TheWornSkinStandsOnItsPlinth) {
    Start([] {});
    Press("ShopButton");
    Step(60);
    Picture pic = screen.Render(game());
    const int x = pic.width / 2;
    int lastRed = -1;
    for (int y = 0; y < pic.height / 2 + 40; ++y)
        if (Red(pic.at(x, y))) lastRed = y;
    ASSERT_GT(lastRed, 0) << "the default skin's red body";
    // Past the body's shaded rim (dark red), the first other colour.
    int y = lastRed + 1;
    while (y < pic.height - 1 && pic.at(x, y).r > 2 * pic.at(x, y).g + 10) ++y;
    const Pixel under = pic.at(x, y + 2);
    EXPECT_LT(y - lastRed, 12) << "nothing else between the body and what is under it";
    EXPECT_TRUE(under.r > 150 && under.g > 120) << "the plinth, not the wall: " << Show(under);
}

// The item row shows it scrolls: an arrow at each end with cards beyond it.
TEST_F(ShopScreens, TheItemRowShowsArrowsWhereMoreCardsLie) {
    Start([] {});
    Press("ShopButton");
    Step(60);
    GameObject* row = game().Find("CategorySKIN");
    ASSERT_NE(row, nullptr);
    auto* scroll = row->GetComponent<ScrollRect>();
    GameObject* left = row->FindChild("MoreLeft");
    GameObject* right = row->FindChild("MoreRight");
    ASSERT_TRUE(scroll && left && right);
    EXPECT_FALSE(left->activeSelf()) << "at the left end";
    EXPECT_TRUE(right->activeSelf());
    scroll->SetHorizontalNormalizedPosition(0.5f);
    Step();
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    scroll->SetHorizontalNormalizedPosition(1.0f);
    Step();
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf()) << "at the right end";
}

TEST_F(ShopScreens, ThePlayerWearsTheEquippedSkinInAMatch) {
    Start(WearQuizMaster);
    Press("PlayButton");
    ASSERT_TRUE(StepUntil([&] { return GameManager::instance && GameManager::instance->questionDisplay; }));
    Step(60);
    EXPECT_EQ(GameManager::instance->player->SkinName(), "SkinQuizMasterModel");
    Picture pic = screen.Render(game());
    // The player's seat stands in the middle of the studio.
    const glm::vec2 from{-90.0f, 300.0f}, to{90.0f, -150.0f};
    // (With the default skin: about 2600 red and 500 dark pixels.)
    EXPECT_LT(Count(pic, from, to, Red), 1300);
    EXPECT_GT(Count(pic, from, to, Dark), 1500);
}

TEST_F(ShopScreens, TheTreasureRoomShowsItsChestsAndPaysTheFirstOne) {
    Start([] { PlayerPrefs::SetInt("CurrentTreasureKeyNumber", 3); });
    Step(60);  // the title screen opens, then the room's offer over it
    Press("GoToChestRoomButton");
    Step(60);
    Picture pic = screen.Render(game());
    const Pixel gold{255, 200, 61, 255};  // hud.json accent: the key row
    for (int i = 0; i < 3; ++i) {
        GameObject* key = game().Find("Key" + std::to_string(i));
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(Near(pic.at(At(key->name)), gold, 8)) << "key " << i << ": its shaft";
        // A key, not a gold square: its ring has a hole.
        const glm::vec2 hole = (key->FindChild("RingLeft")->GetComponent<RectTransform>()->CanvasCenter() +
                                key->FindChild("RingRight")->GetComponent<RectTransform>()->CanvasCenter()) * 0.5f;
        EXPECT_FALSE(Near(pic.at(screen.Pixel(hole)), gold, 40)) << "key " << i << ": its ring";
    }
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 at = At("ChestButton" + std::to_string(i));
        EXPECT_TRUE(at.x > 0 && at.x < pic.width && at.y > pic.height * 0.3f && at.y < pic.height * 0.8f)
            << "chest " << i << " at " << at.x << ", " << at.y;
    }
    EXPECT_TRUE(game().Find("KeysRemaining", true)->activeSelf());
    EXPECT_FALSE(game().Find("HomeButton", true)->activeSelf());

    const int before = PlayerPrefs::GetInt("TotalCurrencyKey", 0);
    Press("ChestButton0");
    Step(60);
    pic = screen.Render(game());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentTreasureKeyNumber"), 2);
    EXPECT_FALSE(Near(pic.at(At("KeySlot2")), gold, 40)) << "a key is spent: its slot's dim key shows";
    auto* sum = game().Find("ChestButton0")->FindChild("Sum");
    const bool paidMoney = PlayerPrefs::GetInt("TotalCurrencyKey", 0) > before;
    EXPECT_EQ(sum->activeSelf(), paidMoney) << "a money chest shows its sum";
}

}  // namespace

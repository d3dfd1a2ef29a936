/*
 * Builds a shop scene from values that a test may change first, then runs it in whole frames. Load
 * reads the catalogues, prices, balance and addToScene, so they have to be set before it is
 * called. Preferences and the data folder are reset once per test and not by Load, so a second
 * Load acts as a restart that finds the earlier unlocks, coins and files. Every Load renews the
 * raw pointers to the shop objects, and pointers taken earlier must not be used after it.
 */
#pragma once
// A small shop on the simulated clock: a balance, two categories (skins and
// podiums) of items with templates, the two tabs and a purchase button, in a
// scratch data folder. Tests choose how many items each category holds and
// which are unlocked by default or league rewards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/temp_dir.h"

constexpr float kShopFrame = 1.0f / 60.0f;

// With all flags false an entry is an ordinary locked item. The tests fill the fields by position,
// so their order matters: in {"SkinGift", false, false, true} the last value is mystery.
struct CatalogueEntry {
    std::string id;
    bool byDefault = false;
    bool league = false;
    bool mystery = false;
};

struct ShopTest : ::testing::Test {
    // Members are destroyed in reverse order, so the folder declared here outlives the engine that
    // may still use its files.
    TempDir data;
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    // Together with the podiums this makes five items unlocked by default and three locked ones:
    // SkinD, SkinE and PodC.
    std::vector<CatalogueEntry> skins{{"SkinA", true}, {"SkinB", true}, {"SkinC", true}, {"SkinD"}, {"SkinE"}};
    std::vector<CatalogueEntry> podiums{{"PodA", true}, {"PodB", true}, {"PodC"}};
    std::vector<int> prices{100, 200, 400};
    bool perCategory = false;
    int balance = 0;
    std::function<void(engine::Engine&)> addToScene;  // more of the scene, built after the shop

    ShopManager* shop = nullptr;
    CurrencyManager* currency = nullptr;
    engine::Button* buy = nullptr;
    std::vector<ItemCategory*> categories;
    std::vector<ShopTab*> tabs;

    ShopTest() {
        engine::PlayerPrefs::DeleteAll();
        engine::DataFolder::SetPath(data.path());
        // The fixed seed makes the draws repeatable; a test that needs varied draws seeds again
        // itself.
        engine::Random::InitState(7);
        // The switch is global, so the destructor turns it back on for the tests that follow.
        engine::Log::SetStderr(false);
    }
    ~ShopTest() override {
        engine::Log::SetStderr(true);
        engine::PlayerPrefs::DeleteAll();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kShopFrame);
    }
    // Adding 0.5 rounds to the nearest frame. A quotient just under 24 for 0.4 s would otherwise
    // be cut to 23.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kShopFrame + 0.5f)); }

    // Makes one button object per entry, named by its id, with its own model template. The model
    // is called "Model" plus the id, which lets a test recognise the spawned object by name.
    ItemCategory& Category(engine::Engine& e, ShopCategoryItem kind, const std::vector<CatalogueEntry>& entries) {
        auto& obj = e.CreateObject(std::string("Category") + ToString(kind));
        auto& cat = obj.AddComponent<ItemCategory>();
        cat._itemCategory = kind;
        for (const auto& s : entries) {
            auto& model = e.CreateTemplate("Model" + s.id);
            auto& button = e.CreateObject(s.id, &obj);
            button.AddComponent<engine::RectTransform>();
            auto& bg = button.AddComponent<engine::Image>();
            auto& lock = e.CreateObject("Lock", &button);
            auto& item = button.AddComponent<ShopItem_Spawnable>();
            item._objectToSpawn = &model;
            item._isUnlockByDefault = s.byDefault;
            item.UnlockLeague = s.league;
            item._isMystery = s.mystery;
            item.ButtonBackground = &bg;
            item._lockedImage = &lock;
            cat._items.emplace_back(&item);
        }
        return cat;
    }

    // Builds (or rebuilds, as a restart would) the scene and runs its first frame.
    void Load() {
        // A balance of 0 writes nothing, so the coins already stored stay as they are.
        if (balance > 0) engine::PlayerPrefs::SetInt("TotalCurrencyKey", balance);
        engine.SetSceneDefinition([this](engine::Engine& e) {
            // The definition runs again on every reload. Without clearing, both lists would keep
            // pointers into the previous scene and grow each time.
            categories.clear();
            tabs.clear();
            currency = &e.CreateObject("Currency").AddComponent<CurrencyManager>();
            auto& shopObj = e.CreateObject("Shop");
            categories.push_back(&Category(e, ShopCategoryItem::SKIN, skins));
            categories.push_back(&Category(e, ShopCategoryItem::PUPITRE, podiums));
            for (auto kind : {ShopCategoryItem::SKIN, ShopCategoryItem::PUPITRE}) {
                auto& t = e.CreateObject(ShopTab::ObjectName(kind));
                t.AddComponent<engine::Image>();
                auto& tab = t.AddComponent<ShopTab>();
                tab._tabCategory = kind;
                tabs.push_back(&tab);
            }
            auto& cash = e.CreateObject("BuyButton");
            buy = &cash.AddComponent<engine::Button>();
            // The manager is added once the categories, tabs and button exist, so it can be wired
            // completely in one place.
            shop = &shopObj.AddComponent<ShopManager>();
            shop->_unlockPrice = prices;
            shop->_unlockRandomPerCategories = perCategory;
            shop->ButtonCash = &cash;
            for (auto* c : categories) shop->_itemCategories.emplace_back(c);
            for (auto* t : tabs) shop->_shopTabs.emplace_back(t);
            if (addToScene) addToScene(e);
        });
        // A restart: the previous scene, if any, goes first.
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            engine.ReloadScene();
            Frames(1);
        }
        Frames(1);
        // The balance is used up by one Load. Left in place, it would be written again at the next
        // restart and undo any spending in between.
        balance = 0;
    }

    // Returns null for an id that is not in the shop, and most callers follow the result directly,
    // so the id has to be in the catalogue.
    ShopItem* Item(const std::string& id) {
        for (auto& item : shop->listItems())
            if (item && item->UniqueID() == id) return item.get();
        return nullptr;
    }
    std::string Equipped(ShopCategoryItem kind) {
        auto* item = shop->GetCurrentlySelectedItem(kind);
        return item ? item->UniqueID() : "";
    }
    // Writes the stored unlock flag as an earlier session would have left it, so it is called
    // before Load.
    static void Unlocked(const std::string& id) { engine::PlayerPrefs::SetInt("SHOP_" + id, 1); }
    std::string File(const std::string& name) { return ReadFile(data / name); }
    void WriteData(const std::string& name, const std::string& content) { WriteFile(data / name, content); }
    // A file is a run of these objects with nothing between them. Category 1 is the skin and 2 the
    // podium, so Entry(1, "SkinA") gives {"ShopCategoryItem":1,"SavedItemID":"SkinA"}.
    static std::string Entry(int category, const std::string& id) {
        return "{\"ShopCategoryItem\":" + std::to_string(category) + ",\"SavedItemID\":\"" + id + "\"}";
    }
};

// The shop's screen: back control, title and unlocked-items counter at the
// top (the 3D shop shows above the lower card), the category tabs, the item
// rows (added by the shop builder) and the random-unlock button with its
// price.
#include "scene_helpers/hud_dim.h"
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "economy/shop_hint.h"
#include "economy/shop_buttons.h"
#include "economy/shop_tab.h"

namespace hud {

namespace {

using HintFields = DesignerFields<ShopHint>;
// Fills only earnText and lockedText. A ShopHint's wearText is missing here because BuyButton
// copies it from the label built with shop/hintText.
const HintFields kHintFields{"hud",
                             "shop",
                             {
                                 {"earnText", &ShopHint::earnText},
                                 {"lockedText", &ShopHint::lockedText},
                             }};

// Hangs its controls on the panel's root, not on the lower card, so moving the card leaves the
// back control, title and counter where they are.
void Header(Builder& b, engine::GameObject& panel) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& back = b.Button("ShopBackButton", panel, c.Vec2("hud", "shop/backPosition"),
                          glm::vec2(280.0f, 84.0f), s.neutral, c.String("hud", "shop/backText"),
                          s.fontSmall + 4.0f, nullptr);
    // The button is built with a null callback because the component it must call sits on the
    // button's own object and can be added only once that object exists. The tabs and the buy
    // button are wired in the same order.
    auto& close = back.gameObject().AddComponent<BUTTON_CloseShop>();
    // The listener outlives this function, so it keeps a Ref by value and tests it on each click.
    engine::Ref<BUTTON_CloseShop> closeRef(close);
    back.AddListener([closeRef] {
        if (closeRef) closeRef->Action();
    });
    b.Label("ShopTitle", panel, glm::vec2(-20.0f, 905.0f), glm::vec2(380.0f, 100.0f),
            c.String("hud", "shop/title"), s.fontHeading, s.accent, true);
    auto& pill = b.Pill("ShopCounterPill", panel, c.Vec2("hud", "shop/counterPosition"),
                        glm::vec2(300.0f, 84.0f), s.band).gameObject();
    // 00/00 is just the starting text; the tracker on the same object is handed the label through
    // m_Text.
    auto& counter = b.Label("ShopCounter", pill, glm::vec2(0.0f), glm::vec2(280.0f, 80.0f), "00/00", s.fontLabel + 6.0f,
                            s.textLight, true);
    counter.gameObject().AddComponent<ShopProgressTracker>().m_Text = counter;
}

// Builds one tab for each row of the table below. At x -250 and 250 with a width of 440 they cover
// -470 to -30 and 30 to 470, so a third category needs new positions or widths as well as a row.
void Tabs(Builder& b, engine::GameObject& card, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "shop/tabsY");
    struct TabDesc {
        ShopCategoryItem kind;
        const char* key;
        float x;
    };
    for (const TabDesc& t : {TabDesc{ShopCategoryItem::SKIN, "shop/skinsTab", -250.0f},
                             TabDesc{ShopCategoryItem::PUPITRE, "shop/podiumsTab", 250.0f}}) {
        // The object's name is derived from the category, so code that knows the category can work
        // the name out. Both tabs start in the unselected colour; none is chosen here.
        auto& button = b.Button(ShopTab::ObjectName(t.kind), card, glm::vec2(t.x, y), glm::vec2(440.0f, 110.0f),
                                c.Color("shop", "tabUnselectedColor"), c.String("hud", t.key), s.fontLabel + 6.0f, nullptr);
        auto& tab = button.gameObject().AddComponent<ShopTab>();
        tab._tabCategory = t.kind;
        engine::Ref<ShopTab> tabRef(tab);
        button.AddListener([tabRef] {
            if (tabRef) tabRef->OnTabClicked();
        });
        hud.shopTabs.emplace_back(tab);
    }
}

// Builds the control in three steps: caption and price, then the unlock component that needs the
// price display, then the listener. The hint below it is a separate label on the card.
void BuyButton(Builder& b, engine::GameObject& card, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 size{700.0f, 190.0f};
    auto& button = b.Button("BuyButton", card, glm::vec2(0.0f, c.Float("hud", "shop/buyY")), size, s.play, "",
                            s.fontLabel, nullptr);
    auto& o = button.gameObject();
    // The caption moves up to y 40 to leave room for the price under it: centred at -42 and 76
    // high, the price covers -80 to -4 of a button that ends at -95.
    if (auto* caption = Builder::Caption(o)) {
        caption->text = c.String("hud", "shop/buyText");
        caption->fontSize = s.fontLabel + 8.0f;
        caption->transform().localPosition.y = 40.0f;
    }
    auto& price = CoinAmount(b, o, "BuyPrice", glm::vec2(0.0f, -42.0f), glm::vec2(260.0f, 76.0f), s.band, s.accent,
                             s.fontLabel + 4.0f);
    auto& unlock = o.AddComponent<BUTTON_TryUnlockRandom>();
    unlock.m_PriceDisplayer = price;
    engine::Ref<BUTTON_TryUnlockRandom> unlockRef(unlock);
    button.AddListener([unlockRef] {
        if (unlockRef) unlockRef->Action();
    });
    // The group goes on first, so it is already on the object when HudDimWhenDisabled is added.
    o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<HudDimWhenDisabled>();
    hud.shopBuyButton = o;
    auto& hintText = b.Label("ShopHint", card, glm::vec2(0.0f, -380.0f), glm::vec2(1000.0f, 60.0f),
                             c.String("hud", "shop/hintText"), s.fontSmall, s.textLight, false);
    auto& hint = hintText.gameObject().AddComponent<ShopHint>();
    hint.label = hintText;
    // Taken from the label itself, so wearText and the text first shown start out equal.
    hint.wearText = hintText.text;
    kHintFields.Read(c, hint);
}

}  // namespace

// The card is centred at y -500 and 920 high, so it covers -960 to -40 and leaves the upper part
// open. Tabs, rows and buy button are children of the card and are placed from its centre. The
// panel is stored twice: as shopPanel and in the common list of panels.
void BuildShopPanel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    auto& panel = MakePanel<UIPanel>(b, canvas, "ShopPanel", UIPanelName::SHOP);
    hud.shopPanel = panel;
    hud.panels.emplace_back(panel);
    auto& root = panel.gameObject();
    const auto& c = b.content();
    // The lower card; the shop's 3D scene shows above it.
    auto& card = b.Box("ShopCard", root, glm::vec2(0.0f, -500.0f), glm::vec2(1080.0f, 920.0f),
                       c.Color("hud", "shop/cardColor"), true).gameObject();
    Header(b, root);
    Tabs(b, card, hud);
    // Left empty here; it spans the card's full width of 1080 and is kept in the Hud so that the
    // rows can be added later.
    hud.shopRows = b.Rect("ShopRows", card, glm::vec2(0.0f, c.Float("hud", "shop/rowY")), glm::vec2(1080.0f, 340.0f));
    BuyButton(b, card, hud);
}

}  // namespace hud

// The treasure room's screen (the chests stand in the 3D room above): its
// title and key row, the hint while keys are left, the more-keys video and
// no-thanks controls once they run out, and home once every chest is open.
// Also the prompt that offers the room over the title screen.
#include <fmt/format.h>

#include "assembly/hud/hud_parts.h"
#include "assembly/hud/rewarded_controls.h"
#include "economy/tr_buttons.h"
#include "economy/tr_key_displays.h"
#include "economy/tr_key_manager.h"
#include "economy/tr_room_flow.h"
#include "rewards/tr_rewarded_buttons.h"

namespace hud {

namespace {

// A control whose click runs `op` on the component `T` it carries.
template <class T>
engine::GameObject& Control(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                            glm::vec2 size, glm::vec4 color, const std::string& text, void (T::*op)()) {
    auto& button = b.Button(name, parent, pos, size, color, text, b.style().fontLabel + 4.0f, nullptr);
    auto& comp = button.gameObject().template AddComponent<T>();
    engine::Ref<T> ref(comp);
    button.AddListener([ref, op] {
        if (ref) (ref.get()->*op)();
    });
    return button.gameObject();
}

// A rewarded control: its press asks for a video; the reward comes after it.
template <class T>
engine::GameObject& Rewarded(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                             const std::string& text, const RewardedControl& control) {
    auto& button = b.Button(name, parent, pos, {760.0f, 150.0f}, b.style().play, text, b.style().fontLabel + 4.0f, nullptr);
    MakeRewarded<T>(b.content(), button, control);
    return button.gameObject();
}

void KeyRow(Builder& b, engine::GameObject& panel, TR_PanelTreasureRoom_KeyDisplayer& row) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& pill = b.Pill("TreasureKeys", panel, glm::vec2(0.0f, c.Float("hud", "treasure/keysY")),
                        glm::vec2(520.0f, 110.0f), s.band).gameObject();
    b.Label("KeysCaption", pill, glm::vec2(-150.0f, 0.0f), glm::vec2(200.0f, 80.0f),
            c.String("hud", "treasure/keysText"), s.fontLabel, s.textLight, true);
    for (int i = 0; i < TR_KeyManager::kRoomKeys; ++i) {
        const glm::vec2 at{-15.0f + 100.0f * i, 0.0f};
        // The dim key of the slot shows once the gold one over it is spent.
        KeyIcon(b, pill, fmt::format("KeySlot{}", i), at, 80.0f, c.Color("hud", "treasure/keyOffColor"));
        row._availableKeys.emplace_back(KeyIcon(b, pill, fmt::format("Key{}", i), at, 80.0f, s.accent));
    }
}

void Controls(Builder& b, engine::GameObject& panel, TR_PanelTreasureRoom_KeyDisplayer& row) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& hint = b.Pill("KeysRemaining", panel, glm::vec2(0.0f, -640.0f), glm::vec2(860.0f, 100.0f), s.band).gameObject();
    b.Label("HintText", hint, glm::vec2(0.0f), glm::vec2(840.0f, 90.0f),
            c.String("hud", "treasure/hintText"), s.fontLabel - 4.0f,
            s.textLight, true);
    row._keysRemainingDisplay = hint;
    row._rewardedButtonMoreKeys = Rewarded<TR_MoreKeysRewardedButton>(
        b, panel, "MoreKeysButton", {0.0f, -600.0f}, c.String("hud", "treasure/moreKeysText"),
        kMoreKeysReward);
    row._buttonNoThanksMoreKeys = Control<TR_NoThanksButton>(b, panel, "NoThanksButton", {0.0f, -790.0f},
                                                             {420.0f, 110.0f}, s.neutral,
                                                             c.String("hud", "treasure/noThanksText"),
                                                             &TR_NoThanksButton::Action);
    row._homeButton = Control<TR_HomeButton>(b, panel, "HomeButton", {0.0f, -680.0f}, {520.0f, 160.0f}, s.play,
                                             c.String("hud", "treasure/homeText"), &TR_HomeButton::Action);
}

// Over the title screen once the road is full.
void GoToRoomPrompt(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& prompt = MakePanel<UIPanel>(b, canvas, "ChestRoomPrompt", UIPanelName::GO_TO_CHEST_ROOM);
    hud.panels.emplace_back(prompt);
    auto& root = prompt.gameObject();
    b.Box("PromptDim", root, glm::vec2(0.0f), game::kReferenceResolution, s.dim, true);
    auto& card = b.Pill("PromptCard", root, glm::vec2(0.0f, 80.0f), glm::vec2(900.0f, 760.0f), s.card).gameObject();
    b.Label("PromptTitle", card, glm::vec2(0.0f, 260.0f), glm::vec2(860.0f, 110.0f),
            c.String("hud", "treasure/promptTitle"), s.fontHeading, s.cardOutline, true);
    b.Label("PromptText", card, glm::vec2(0.0f, 140.0f), glm::vec2(860.0f, 90.0f),
            c.String("hud", "treasure/promptText"), s.fontLabel, s.text, false);
    auto& offer = root.AddComponent<TR_ChestRoomOffer>();
    auto& manage = root.AddComponent<TR_ManageDisplaying>();
    auto& go = Control<TR_GoToChestRoomButton>(b, card, "GoToChestRoomButton", {0.0f, -20.0f}, {620.0f, 170.0f},
                                               s.play, c.String("hud", "treasure/goText"),
                                               &TR_GoToChestRoomButton::Action);
    go.GetComponent<engine::Button>()->AddListener([] { TR_KeyManager::Instance()->OpenChestRoom(); });
    manage._goToChestRoomButton = go;
    manage._rewardedButtonChestRoom = Rewarded<TR_GoToChestRoomRewardButton>(
        b, card, "ChestRoomVideoButton", {0.0f, -20.0f}, c.String("hud", "treasure/videoText"),
        kGoToRoomReward);
    // One "later" control serves both offers (no separate no-thanks).
    engine::Ref<TR_ChestRoomOffer> offerRef(offer);
    b.Button("ChestRoomLater", card, {0.0f, -230.0f}, {420.0f, 110.0f}, s.neutral,
             c.String("hud", "treasure/laterText"), s.fontLabel + 4.0f, [offerRef] {
                 if (offerRef) offerRef->Later();
             });
    manage.EnableGoToChestRoomButton();
}

}  // namespace

void BuildTreasurePanel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    auto& panel = MakePanel<UIPanel>(b, canvas, "TreasurePanel", UIPanelName::TREASURE_ROOM);
    hud.treasurePanel = panel;
    hud.panels.emplace_back(panel);
    auto& root = panel.gameObject();
    // Left of the balance, with room between them.
    b.Label("TreasureTitle", root, glm::vec2(-200.0f, 905.0f), glm::vec2(560.0f, 100.0f),
            c.String("hud", "treasure/title"), b.style().fontHeading * 0.66f, b.style().accent, true);
    hud.treasureChestCards = b.Rect("ChestCards", root, glm::vec2(0.0f), game::kReferenceResolution);
    auto& row = root.AddComponent<TR_PanelTreasureRoom_KeyDisplayer>();
    hud.treasureKeyRow = row;
    KeyRow(b, root, row);
    Controls(b, root, row);
    GoToRoomPrompt(b, canvas, hud);
}

}  // namespace hud

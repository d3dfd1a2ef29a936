#pragma once
// The HUD of the studio: one portrait canvas (1080 x 1920 units) holding the
// panel controller with the title, gameplay, success and game-over panels,
// the results board, the searching label, the balance display (the cash
// overlay), the settings overlay, the flash and the loading lock; it also
// fills the seats' HUD fields (score, names, rank, progress grids).
// Designer values come from content/hud.json (keys in docs/content.md).
#include <vector>

#include "assembly/content.h"
#include "assembly/scene_kind.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class UIController;
class UIPanel;
class Menu_Panel;
class League_Panel;
class GamePlay_Panel;
class Success_Panel;
class GameOver_Panel;
class ManageKeyboard;
class ManageScoreEnd;
class ToggleVibration;
class InputButtonAnswer;
class ShopTab;
class TR_PanelTreasureRoom_KeyDisplayer;
struct Studio;

struct Hud {
    SceneKind kind = SceneKind::Game;
    engine::Ref<engine::GameObject> root;  // the canvas object "HUD"
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<UIController> uiC;

    // Panels, in the controller's list order.
    std::vector<engine::Ref<UIPanel>> panels;
    engine::Ref<Menu_Panel> titlePanel;          // TITLE_SCREEN
    engine::Ref<League_Panel> leaguePanel;       // LEAGUE
    engine::Ref<GamePlay_Panel> gameplayPanel;   // GAMEPLAY
    engine::Ref<Success_Panel> successPanel;     // LEVEL_SUCCESS
    engine::Ref<GameOver_Panel> gameOverPanel;   // GAME_OVER

    // Gameplay.
    engine::Ref<ManageKeyboard> keyboard;
    // The answer buttons of every layout, layout by layout in slot order.
    std::vector<engine::Ref<InputButtonAnswer>> answerButtons;

    // Match director fields.
    engine::Ref<engine::GameObject> searchingText;  // designed at scale 0
    engine::Ref<engine::Text> textCountBR;  // the contestant count; none: it never changes, the top row counts questions
    engine::Ref<engine::Text> textTurn;     // "2/5": the question in play
    engine::Ref<engine::GameObject> settingObj;     // starts hidden

    // Results board.
    engine::Ref<ManageScoreEnd> resultsBoard;

    // Currency manager fields.
    engine::Ref<engine::GameObject> currencyDisplayerPanel;
    engine::Ref<engine::Text> currencyText;
    std::vector<engine::Ref<engine::Text>> TMPCurrencyText;
    engine::Ref<engine::GameObject> pendingCoinsView;  // the match bar's "WON" box

    // The level label of the title screen (already set on the studio's level
    // manager as its textLevel).
    engine::Ref<engine::Text> textLevel;

    // Overlays and controls the scene's scripts may need.
    engine::Ref<engine::CanvasGroup> cashOverlay;
    engine::Ref<engine::Image> flashImage;
    engine::Ref<engine::GameObject> loadingLock;
    engine::Ref<ToggleVibration> vibrationToggle;
    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> leagueButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::Button> restartButton;
    // The success panel's "x3 for a video" offer: built hidden, for a rewarded
    // button to take over (its amount text is the panel's tripleButtonText).
    engine::Ref<engine::GameObject> tripleOffer;

    // The shop panel (SHOP): its tabs, the purchase button and the place
    // where the shop builder puts one scrolling row of items per category.
    engine::Ref<UIPanel> shopPanel;
    std::vector<engine::Ref<ShopTab>> shopTabs;
    engine::Ref<engine::GameObject> shopBuyButton;
    engine::Ref<engine::GameObject> shopRows;
    // The title's shop badge (shown when an unlock is affordable).
    engine::Ref<engine::GameObject> shopBadge;

    // The treasure room panel (TREASURE_ROOM): the chest builder puts a tap
    // card per chest under treasureChestCards.
    engine::Ref<UIPanel> treasurePanel;
    engine::Ref<engine::GameObject> treasureChestCards;
    engine::Ref<TR_PanelTreasureRoom_KeyDisplayer> treasureKeyRow;
};

// Builds the HUD inside the scene definition and fills the seats of `studio`.
// Every control is bound to its game operation through the operation's
// static instance at press time, so the managers may be created afterwards.
Hud BuildHud(engine::Engine& engine, const Content& content, const Studio& studio);
// Capture mode's HUD: the canvas, UIController_UA and the gameplay panel
// (GamePlayPanel_UA) with its question, answer layouts and keyboard; no
// seat cards, coins, other panels or overlays.
Hud BuildCaptureHud(engine::Engine& engine, const Content& content, const Studio& studio);

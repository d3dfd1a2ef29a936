// What sits above the panels: the searching label of the opening, the balance
// (the cash overlay), the settings overlay with its switches and volume, the
// white flash and the loading lock shown while a rewarded video plays.
#include <memory>
#include <string>

#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "scene_helpers/hud_switch_label.h"
#include "economy/currency_manager.h"
#include "director/match_director.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "scene_helpers/save_notice_watch.h"
#include "platform/resources.h"
#include "screens/pause_menu.h"
#include "screens/quit_prompt.h"
#include "services/settings.h"
#include "services/settings_switches.h"
#include "services/settings_toggle_vibration.h"

namespace hud {

namespace {

void SearchingLabel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& pill = b.Pill("SearchingText", canvas, c.Vec2("hud", "searching/position"),
                        glm::vec2(900.0f, 130.0f), s.band).gameObject();
    b.Label("Text", pill, glm::vec2(0.0f), glm::vec2(860.0f, 120.0f),
            c.String("hud", "searching/text"), s.fontLabel + 8.0f, s.textLight, true);
    SetScale(pill, 0.0f);  // the match director pops it in
    hud.searchingText = pill;
}

// The balance pill lives in the cash overlay group, which only fades it; the
// group lets presses through to the panels below.
void CashOverlay(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& overlay = b.Rect("CashOverlay", canvas, glm::vec2(0.0f), game::kReferenceResolution);
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;
    hud.cashOverlay = group;
    auto& balance = CoinAmount(b, overlay, "CurrencyDisplay", c.Vec2("hud", "currency/position"),
                               glm::vec2(320.0f, 84.0f), s.band, s.accent, s.fontLabel + 8.0f,
                               c.String("hud", "currency/caption"));
    balance.text = std::to_string(engine::PlayerPrefs::GetInt(CurrencyManager::CurrencyAmountKey, 0));
    hud.currencyText = balance;
    hud.currencyDisplayerPanel = balance.gameObject().parent();
}

// The switch's picture for one state (white, tinted by the state's colour).
// A missing file is reported once here rather than on every opening.
engine::SpriteRef SwitchPicture(const Content& c, const std::string& key) {
    const std::string path = c.String("hud", key);
    if (auto sprite = engine::Resources::LoadSprite(path)) return sprite;
    engine::Log::Warning("content hud.json: '" + key + "' names no picture: " + path);
    return std::make_shared<engine::Sprite>(engine::Sprite{key, "", 0, 0});
}

using SwitchFields = DesignerFields<HudSwitchLabel>;
const SwitchFields kSwitchFields{"hud",
                                 "settings",
                                 {
                                     {"labelShift", &HudSwitchLabel::labelShift, {0, 100}},
                                     {"mutedText", &HudSwitchLabel::mutedText},
                                     {"onText", &HudSwitchLabel::onText},
                                     {"offText", &HudSwitchLabel::offText},
                                     {"offColor", SwitchFields::Color(&HudSwitchLabel::offColor)},
                                 }};

// The ON / OFF look of a switch: its picture names the state, the label
// shows it in words and colour.
HudSwitchLabel& SwitchLook(Builder& b, engine::GameObject& o, engine::Ref<engine::Image> image, engine::SpriteRef on) {
    const auto& c = b.content();
    auto& label = o.AddComponent<HudSwitchLabel>();
    kSwitchFields.Read(c, label);
    label.image = image;
    label.onSprite = std::move(on);
    label.label = Builder::Caption(o);
    label.onColor = b.style().play;
    return label;
}

engine::Button& SwitchRow(Builder& b, engine::GameObject& card, const std::string& name, float y,
                          const std::string& caption) {
    const Style& s = b.style();
    b.Label(name + "Label", card, glm::vec2(-160.0f, y), glm::vec2(440.0f, 90.0f), caption, s.fontLabel, s.text, true);
    return b.Button(name, card, glm::vec2(230.0f, y), glm::vec2(240.0f, 100.0f), s.play, "ON", s.fontLabel + 4.0f,
                    nullptr);
}

// A switch row whose button toggles T (a component with ButtonImage, ON, OFF
// and Toggle), pictured from the settings' switch pictures.
template <class T>
T& ToggleRow(Builder& b, engine::GameObject& card, const std::string& name, float y, const std::string& caption) {
    auto& button = SwitchRow(b, card, name, y, caption);
    auto& o = button.gameObject();
    auto& toggle = o.template AddComponent<T>();
    toggle.ButtonImage = o.GetComponent<engine::Image>();
    toggle.ON = SwitchPicture(b.content(), "settings/onPicture");
    toggle.OFF = SwitchPicture(b.content(), "settings/offPicture");
    engine::Ref<T> ref(toggle);
    button.AddListener([ref] {
        if (ref) ref->Toggle();
    });
    SwitchLook(b, o, toggle.ButtonImage, toggle.ON);
    return toggle;
}

void VibrationSwitch(Builder& b, engine::GameObject& card, Hud& hud, float y) {
    hud.vibrationToggle =
        ToggleRow<ToggleVibration>(b, card, "VibrationToggle", y, b.content().String("hud", "settings/vibrationText"));
}

void SettingSwitch(Builder& b, engine::GameObject& card, const std::string& name, float y, const std::string& caption,
                   ToggleSetting::Setting setting) {
    auto& toggle = ToggleRow<ToggleSetting>(b, card, name, y, caption);
    toggle.setting = setting;
    // Switched on, a sound switch still plays nothing at 0 %: it says so.
    if (setting == ToggleSetting::Setting::SoundFX || setting == ToggleSetting::Setting::AmbientSound)
        if (auto* look = toggle.gameObject().GetComponent<HudSwitchLabel>())
            look->muted = [] { return UserConfig::Volume() == 0; };
}

void VolumeRow(Builder& b, engine::GameObject& card, float y) {
    const auto& c = b.content();
    const Style& s = b.style();
    b.Label("VolumeLabel", card, glm::vec2(-160.0f, y), glm::vec2(440.0f, 90.0f),
            c.String("hud", "settings/volumeText"), s.fontLabel, s.text, true);
    auto& volume = card.AddComponent<VolumeSetting>();
    volume.label = b.Label("VolumeText", card, glm::vec2(230.0f, y), glm::vec2(120.0f, 90.0f), "", s.fontLabel, s.text,
                           true);
    engine::Ref<VolumeSetting> ref(volume);
    b.Button("VolumeDownButton", card, glm::vec2(125.0f, y), glm::vec2(90.0f, 90.0f), s.neutral, "-",
             s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->Step(-1);
             });
    b.Button("VolumeUpButton", card, glm::vec2(335.0f, y), glm::vec2(90.0f, 90.0f), s.neutral, "+",
             s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->Step(+1);
             });
}

void Settings(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& overlay = b.Rect("SettingsOverlay", canvas, glm::vec2(0.0f), game::kReferenceResolution);
    b.Box("SettingsBackdrop", overlay, glm::vec2(0.0f), game::kReferenceResolution, s.dim, true);
    auto& card = b.Pill("SettingsCard", overlay, glm::vec2(0.0f), glm::vec2(860.0f, 1240.0f), s.card).gameObject();
    b.Label("SettingsTitle", card, glm::vec2(0.0f, 480.0f), glm::vec2(760.0f, 110.0f),
            c.String("hud", "settings/title"), s.fontHeading, s.cardOutline, true);
    VibrationSwitch(b, card, hud, 270.0f);
    SettingSwitch(b, card, "SoundToggle", 150.0f, c.String("hud", "settings/soundText"),
                  ToggleSetting::Setting::SoundFX);
    SettingSwitch(b, card, "MusicToggle", 30.0f, c.String("hud", "settings/musicText"),
                  ToggleSetting::Setting::AmbientSound);
    SettingSwitch(b, card, "ButtonHintsToggle", -90.0f, c.String("hud", "settings/hintsText"),
                  ToggleSetting::Setting::GamepadButtons);
    VolumeRow(b, card, -210.0f);
    b.Button("SettingsCloseButton", card, glm::vec2(0.0f, -500.0f), glm::vec2(420.0f, 130.0f), s.neutral,
             c.String("hud", "settings/closeText"), s.fontLabel + 8.0f, [] {
                 if (MatchDirector::instance) MatchDirector::instance->DisplaySetting(false);
             });
    // The version, small under the close control, for a player's bug report.
    b.Label("VersionText", card, c.Vec2("hud", "settings/versionPosition"), glm::vec2(600.0f, 40.0f),
            c.String("hud", "settings/versionText") + " " + game::kVersion,
            c.Float("hud", "settings/versionSize", Content::Range{8.0, 80.0}), c.Color("hud", "settings/offColor"));
    overlay.SetActive(false);
    hud.settingObj = overlay;
}

// A modal card: a full-screen root holding the controller T, its overlay
// (shown by T) with a dim backdrop that takes every press, and the card on
// it. The caller hides the overlay once the card's controls are built.
template <class T>
struct Modal {
    T& controller;
    engine::GameObject& overlay;
    engine::GameObject& card;
};

template <class T>
Modal<T> ModalCard(Builder& b, engine::GameObject& canvas, const std::string& name, glm::vec2 cardSize) {
    auto& root = b.Rect(name, canvas, glm::vec2(0.0f), game::kReferenceResolution);
    auto& controller = root.template AddComponent<T>();
    auto& overlay = b.Rect(name + "Overlay", root, glm::vec2(0.0f), game::kReferenceResolution);
    b.Box(name + "Backdrop", overlay, glm::vec2(0.0f), game::kReferenceResolution, b.style().dim, true);
    auto& card = b.Pill(name + "Card", overlay, glm::vec2(0.0f), cardSize, b.style().card).gameObject();
    controller.overlay = overlay;
    return {controller, overlay, card};
}

// The pause's confirmation: the match waits (its clock stopped) until the
// player goes on or leaves it.
void Pause(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto [menu, overlay, card] = ModalCard<PauseMenu>(b, canvas, "Pause", glm::vec2(860.0f, 700.0f));
    b.Label("PauseTitle", card, glm::vec2(0.0f, 240.0f), glm::vec2(800.0f, 110.0f),
            c.String("hud", "pause/title"), s.fontHeading, s.cardOutline, true);
    b.Label("PauseQuestion", card, glm::vec2(0.0f, 90.0f), glm::vec2(780.0f, 150.0f),
            c.String("hud", "pause/question"), s.fontLabel, s.text, true);
    engine::Ref<PauseMenu> ref(menu);
    b.Button("ResumeButton", card, glm::vec2(0.0f, -80.0f), glm::vec2(520.0f, 130.0f), s.play,
             c.String("hud", "pause/resumeText"), s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->Resume();
             });
    b.Button("LeaveButton", card, glm::vec2(0.0f, -240.0f), glm::vec2(520.0f, 120.0f), s.danger,
             c.String("hud", "pause/leaveText"), s.fontLabel, [ref] {
                 if (ref) ref->Leave();
             });
    overlay.SetActive(false);
}

// The title's question before the game closes: a small card over the title.
void QuitCard(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto [prompt, overlay, card] = ModalCard<QuitPrompt>(b, canvas, "Quit", glm::vec2(820.0f, 520.0f));
    b.Label("QuitQuestion", card, glm::vec2(0.0f, 130.0f), glm::vec2(740.0f, 150.0f), c.String("hud", "quit/question"),
            s.fontHeading * 0.8f, s.cardOutline, true);
    engine::Ref<QuitPrompt> ref(prompt);
    b.Button("QuitNoButton", card, glm::vec2(-180.0f, -110.0f), glm::vec2(320.0f, 130.0f), s.play,
             c.String("hud", "quit/noText"), s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->Cancel();
             });
    b.Button("QuitYesButton", card, glm::vec2(180.0f, -110.0f), glm::vec2(320.0f, 130.0f), s.danger,
             c.String("hud", "quit/yesText"), s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->Quit();
             });
    overlay.SetActive(false);
}

void FlashAndLock(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    hud.flashImage = b.Box("Flash", canvas, glm::vec2(0.0f), game::kReferenceResolution, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto& lock = b.Box("RewardedLoadingLock", canvas, glm::vec2(0.0f), game::kReferenceResolution, s.dim, true)
                     .gameObject();
    b.Label("Text", lock, glm::vec2(0.0f), glm::vec2(900.0f, 140.0f), c.String("hud", "loadingLock/text"),
            s.fontHeading, s.textLight, true);
    lock.SetActive(false);
    hud.loadingLock = lock;
}

// Shown over everything while the saved game cannot be written: the player
// keeps playing but must know that what is earned is not kept. Built hidden on
// every scene; the watch raises it the frame a write fails.
void SaveNotice(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    const glm::vec2 position = c.Vec2("hud", "saveNotice/position");
    const std::string text = c.String("hud", "saveNotice/text");
    const Style& s = b.style();
    auto& pill = b.Pill("SaveNotice", canvas, position, glm::vec2(1000.0f, 96.0f), s.danger).gameObject();
    auto& group = pill.AddComponent<engine::CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;
    b.Label("Text", pill, glm::vec2(0.0f), glm::vec2(960.0f, 86.0f), text, s.fontSmall, s.textLight, true);
    pill.SetActive(false);
    auto& watch = b.Rect("SaveNoticeWatch", canvas, glm::vec2(0.0f), glm::vec2(0.0f)).AddComponent<SaveNoticeWatch>();
    watch.band = pill;
}

// "{kept}" and "{lost}" of a salvage text filled in.
std::string SalvageText(std::string text, const std::string& kept, const std::string& lost) {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{kept}", kept}, {"{lost}", lost}})
        for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
    return text;
}

// What was read back from a damaged save, on every screen until the player
// presses it away.
void SalvageNotice(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    const glm::vec2 position = c.Vec2("hud", "saveNotice/salvage/position");
    const std::string whole = c.String("hud", "saveNotice/salvage/whole");
    const std::string partial = c.String("hud", "saveNotice/salvage/partial");
    const std::string nothing = c.String("hud", "saveNotice/salvage/nothing");
    const engine::Json* tracked = c.Find("hud", "saveNotice/salvage/tracked");
    const engine::PrefsSalvage salvage = engine::PlayerPrefs::Salvage();
    if (!salvage.happened) return;
    std::string lost;
    if (tracked && tracked->is_object())
        for (const auto& [key, label] : tracked->items())
            if (label.is_string() && salvage.MayHaveLost(key) && !engine::PlayerPrefs::HasKey(key))
                lost += (lost.empty() ? "" : ", ") + label.get<std::string>();
    const std::string& form = salvage.kept == 0 ? nothing : salvage.complete() ? whole : partial;
    const std::string text = SalvageText(form, std::to_string(salvage.kept), lost.empty() ? "-" : lost);
    const Style& s = b.style();
    auto& button = b.Button("SalvageNotice", canvas, position, glm::vec2(1000.0f, 150.0f), s.danger, text,
                            s.fontSmall, [] {});
    engine::Ref<engine::GameObject> ref(&button.gameObject());
    button.AddListener([ref] {
        engine::PlayerPrefs::DismissSalvage();
        if (ref) ref->SetActive(false);
    });
}

}  // namespace

void BuildOverlays(Builder& b, engine::GameObject& canvas, Hud& hud) {
    SearchingLabel(b, canvas, hud);
    CashOverlay(b, canvas, hud);
    Settings(b, canvas, hud);
    Pause(b, canvas);
    QuitCard(b, canvas);
    FlashAndLock(b, canvas, hud);
    SaveNotice(b, canvas);
    SalvageNotice(b, canvas);
}

}  // namespace hud

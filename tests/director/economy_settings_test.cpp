// Currency balance and pending amount, settings and haptics.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "economy/currency_manager.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "platform/ui.h"
#include "services/settings.h"
#include "services/settings_toggle_vibration.h"
#include "services/vibration_manager.h"

using engine::HapticType;
using engine::PlayerPrefs;

namespace {

int CountOf(const std::vector<HapticType>& played, HapticType t) {
    return static_cast<int>(std::count(played.begin(), played.end(), t));
}

// Holds the engine and the recording services for one test. The stored preferences are shared by
// all tests, so they are wiped before and after each one; otherwise a balance or a switch left
// behind would change the defaults the next test expects.
struct SceneTest : ::testing::Test {
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    void Frames(int n) {
        // Time moves only by these fixed steps of 1/60 s, so 30 frames are half a second whatever
        // the speed of the machine.
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
};

// --- currency ---------------------------------------------------------------

struct CurrencyTest : SceneTest {
    // These point into the scene and are filled when Load builds it, so a test must call Load
    // before using them.
    CurrencyManager* currency = nullptr;
    engine::Text* balance = nullptr;
    std::vector<engine::Text*> pending;

    void Load(int storedBalance = -1) {
        // Written before the scene is loaded, so that the manager finds it on starting. The
        // default of -1 writes nothing and stands for a fresh install, which differs from a stored
        // 0.
        if (storedBalance >= 0) PlayerPrefs::SetInt("TotalCurrencyKey", storedBalance);
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto& root = e.CreateObject("Currency");
            balance = &e.CreateObject("Balance", &root).AddComponent<engine::Text>();
            // Building the scene again must not keep pointers to the texts of the previous one.
            pending.clear();
            for (int i = 0; i < 2; ++i) pending.push_back(&e.CreateObject("Pending", &root).AddComponent<engine::Text>());
            currency = &root.AddComponent<CurrencyManager>();
            currency->currencyText = balance;
            for (auto* t : pending) currency->TMPCurrencyText.push_back(t);
        });
        engine.LoadScene();
        // One frame lets the new scene start, so the stored balance is already on the text when
        // the test goes on.
        Frames(1);
    }
};

// Near the integer limit the balance and the pending amount stop at it: the
// stored value, the count-up display and the multiplier never wrap.
TEST_F(CurrencyTest, AmountsStopAtTheIntegerLimit) {
    Load(INT_MAX - 10);
    currency->AddCurrency(100, 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), INT_MAX);
    // 40 frames are about 0.67 s, longer than the count-up of 0.5 s. The text is checked on every
    // frame because an overflow on the way would show as a negative number and could be gone by
    // the end.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_FALSE(balance->text.starts_with("-")) << balance->text;
    }
    EXPECT_EQ(balance->text, "2.1B");  // the full purse, abbreviated

    EXPECT_FALSE(currency->RemoveCurrency(-5));  // a negative price would add
    EXPECT_EQ(currency->totalCurrency, INT_MAX);

    // INT_MAX - 1 plus 50 would pass the limit by 49; the amount stops at INT_MAX, and tripling it
    // leaves it there.
    currency->AddTMPCurrency(INT_MAX - 1);
    currency->AddTMPCurrency(50);
    EXPECT_EQ(currency->TMPCurrency, INT_MAX);
    currency->MultiplicateTMPCurrency(3.0f);
    EXPECT_EQ(currency->TMPCurrency, INT_MAX);
    Frames(40);
    // The pending amount is written out in full, unlike the balance, which shortens the same
    // number to "2.1B".
    EXPECT_EQ(pending[0]->text, std::to_string(INT_MAX));
    // A factor that is not a number leaves the amount as it was. Converting such a product to int
    // has no defined result in C++, so it has to be caught before the conversion.
    currency->MultiplicateTMPCurrency(std::nanf(""));
    EXPECT_EQ(currency->TMPCurrency, INT_MAX);
}

TEST_F(CurrencyTest, FreshInstallShowsZeroAndStoresNothing) {
    Load();
    EXPECT_EQ(CurrencyManager::Instance.get(), currency);
    EXPECT_EQ(currency->totalCurrency, 0);
    EXPECT_EQ(balance->text, "0");
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCurrencyKey"));
}

TEST_F(CurrencyTest, AddCurrencyStoresAtOnceAndCountsUpWithOneTickPerShownChange) {
    Load(100);
    EXPECT_EQ(balance->text, "100");
    currency->AddCurrency(50, 0.5f);
    // Checked before any frame has run: the stored value is complete at once and only the display
    // counts up, so leaving during the animation loses nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 150);
    EXPECT_EQ(currency->totalCurrency, 150);

    int shownChanges = 0;
    std::string last = balance->text;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (balance->text != last) ++shownChanges;
        last = balance->text;
    }
    EXPECT_EQ(balance->text, "150");
    EXPECT_GT(shownChanges, 1);
    // Ticks follow the changes of the text, not the frames: a frame that shows the same number
    // again must stay silent. The next check rules out any other kind of haptic.
    EXPECT_EQ(CountOf(services.haptics->played, HapticType::LightImpact), shownChanges);
    EXPECT_EQ(services.haptics->played.size(), static_cast<size_t>(shownChanges));
}

TEST_F(CurrencyTest, CountUpIsSilentWithVibrationOff) {
    Load(10);
    // Switched off after the scene has loaded, so the setting must be read when the ticks are
    // played and not once at the start.
    PlayerPrefs::SetInt("UserConfig_Vibration", 0);
    currency->AddCurrency(20, 0.3f);
    Frames(30);
    EXPECT_EQ(balance->text, "30");
    EXPECT_TRUE(services.haptics->played.empty());
}

TEST_F(CurrencyTest, RemoveCurrencyRefusesWhatCannotBePaid) {
    Load(150);
    // A refused payment leaves both the display and the stored value alone; no part of the price
    // is taken. Paying exactly the whole balance of 150 is allowed.
    EXPECT_FALSE(currency->RemoveCurrency(200));
    EXPECT_EQ(balance->text, "150");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 150);
    EXPECT_TRUE(currency->RemoveCurrency(150));
    EXPECT_EQ(balance->text, "0");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey", -1), 0);
}

TEST_F(CurrencyTest, PendingAmountShowsOnEveryTextAndIsNeverStored) {
    Load();
    for (int expected : {10, 20, 30}) {
        currency->AddTMPCurrency(10);
        // No frame is run between the call and this check: adding shows the new amount on both
        // texts at once, without counting up.
        for (auto* t : pending) EXPECT_EQ(t->text, std::to_string(expected));
    }
    EXPECT_EQ(currency->TMPCurrency, 30);
    EXPECT_EQ(PlayerPrefs::List().size(), 0u);
}

TEST_F(CurrencyTest, MultiplyTruncatesAndAnimatesTheTexts) {
    Load();
    currency->AddTMPCurrency(25);
    currency->MultiplicateTMPCurrency(1.5f);
    // 25 * 1.5 is 37.5, and the fraction is dropped. The next factor works on the kept 37, giving
    // 111 and not 112.
    EXPECT_EQ(currency->TMPCurrency, 37);
    Frames(40);
    EXPECT_EQ(pending[0]->text, "37");
    currency->MultiplicateTMPCurrency(3.0f);
    EXPECT_EQ(currency->TMPCurrency, 111);
    // Three frames are enough to leave 37 but not to reach 111, which shows that the text counts
    // up instead of jumping.
    Frames(3);
    const int midway = std::stoi(pending[0]->text);
    EXPECT_GT(midway, 37);
    EXPECT_LT(midway, 111);
}

TEST_F(CurrencyTest, SwitchCreditsAtOnceAndCountsBothDisplays) {
    Load(100);
    currency->AddTMPCurrency(30);
    currency->SwitchTMPtoTotalCurrency(1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 130);
    // Halfway through the one second both numbers must lie strictly between their ends. The 40
    // frames further down bring the total to 70, past the end of the count.
    Frames(30);
    const int balanceMid = std::stoi(balance->text), pendingMid = std::stoi(pending[1]->text);
    EXPECT_GT(balanceMid, 100);
    EXPECT_LT(balanceMid, 130);
    EXPECT_GT(pendingMid, 0);
    EXPECT_LT(pendingMid, 30);
    Frames(40);
    EXPECT_EQ(balance->text, "130");
    EXPECT_EQ(pending[1]->text, "0");
}

TEST_F(CurrencyTest, SwitchDuringMultiplierJumpsToTheMultipliedAmountFirst) {
    Load();
    currency->AddTMPCurrency(25);
    currency->MultiplicateTMPCurrency(3.0f);
    Frames(2);
    // Comes while the text is still counting from 25 to 75. The credit must use the full 75 and
    // not the number on show, and the running count-up must end here, or it would push the text up
    // again while the switch counts it down.
    currency->SwitchTMPtoTotalCurrency(1.0f);
    EXPECT_EQ(pending[0]->text, "75");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 75);
    Frames(2);
    EXPECT_LE(std::stoi(pending[0]->text), 75);  // counting down, never back up
    Frames(70);
    EXPECT_EQ(pending[0]->text, "0");
}

// --- settings and haptics ------------------------------------------------------------

TEST_F(SceneTest, FreshInstallDefaults) {
    EXPECT_TRUE(UserConfig::Vibration());
    EXPECT_TRUE(UserConfig::SoundFX());
    EXPECT_TRUE(UserConfig::AmbientSound());
    EXPECT_TRUE(UserConfig::ShowControls());
    EXPECT_FALSE(UserConfig::AutoConnectFacebook());
    EXPECT_FALSE(UserConfig::Notifications());
    EXPECT_FALSE(UserConfig::BatterySaver());
    EXPECT_FALSE(UserConfig::LeftHanded());
    EXPECT_FALSE(UserConfig::EasyMode());
    EXPECT_EQ(UserConfig::QualityLevel(), 3);
    // Reading a setting must not store its default.
    EXPECT_EQ(PlayerPrefs::List().size(), 0u);
}

TEST_F(SceneTest, SwitchesWriteTheirExactKeys) {
    struct Case {
        void (*set)(bool);
        bool (*get)();
        const char* key;
    };
    // The keys are compared letter for letter, "UsercConfig_BatterySaver" and
    // "UserConfig_AmbiantSound" included: respelling one would leave the values players have
    // already saved unread. Where setter and getter share a name, the type of the field picks the
    // overload.
    const Case cases[] = {
        {UserConfig::SetVibration, UserConfig::Vibration, "UserConfig_Vibration"},
        {UserConfig::SetSoundFX, UserConfig::SoundFX, "UserConfig_SoundFX"},
        {UserConfig::SetAmbientSound, UserConfig::AmbientSound, "UserConfig_AmbiantSound"},
        {UserConfig::SetShowControls, UserConfig::ShowControls, "UserConfig_ShowControls"},
        {UserConfig::SetFacebookAutoLogin, UserConfig::AutoConnectFacebook, "UserConfig_AutoConnectFacebook"},
        {UserConfig::SetNotification, UserConfig::Notifications, "UserConfig_Notifications"},
        {UserConfig::BatterySaver, UserConfig::BatterySaver, "UsercConfig_BatterySaver"},
        {UserConfig::LeftHanded, UserConfig::LeftHanded, "UserConfig_LeftHanded"},
        {UserConfig::EasyMode, UserConfig::EasyMode, "UserConfig_EasyMode"},
    };
    for (const auto& c : cases) {
        c.set(true);
        // With -1 as the default, a setter that writes nothing or writes to another key fails
        // here.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.key;
        EXPECT_TRUE(c.get()) << c.key;
        c.set(false);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
        EXPECT_FALSE(c.get()) << c.key;
        PlayerPrefs::SetInt(c.key, 2);  // anything but 1 reads as off
        EXPECT_FALSE(c.get()) << c.key;
    }
    UserConfig::QualityLevel(7);
    EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_QualityLevel"), 7);
}

TEST_F(SceneTest, GamepadButtonsAreCachedUntilTheNextSet) {
    // Starting with a set makes the test independent of a cached value left by an earlier one,
    // since wiping the preferences goes behind the cache as well.
    UserConfig::SetGamepadButtons(true);
    EXPECT_TRUE(UserConfig::GamepadButtons());
    PlayerPrefs::SetInt("UserConfig_GamepadButtons", 0);  // behind the cache's back
    EXPECT_TRUE(UserConfig::GamepadButtons());
    UserConfig::SetGamepadButtons(false);
    EXPECT_FALSE(UserConfig::GamepadButtons());
}

TEST_F(SceneTest, EveryHapticPlaysItsKindWhileVibrationIsOn) {
    VibrationManager::VibrateSelection();
    VibrationManager::VibrateSuccess();
    VibrationManager::VibrateWarning();
    VibrationManager::VibrateFailure();
    VibrationManager::VibrateLight();
    VibrationManager::VibrateMedium();
    VibrationManager::VibrateHeavy();
    EXPECT_EQ(services.haptics->played,
              (std::vector<HapticType>{HapticType::Selection, HapticType::Success, HapticType::Warning,
                                       HapticType::Failure, HapticType::LightImpact, HapticType::MediumImpact,
                                       HapticType::HeavyImpact}));
}

TEST_F(SceneTest, HapticsAreSilentWithVibrationOffOrOddStoredValue) {
    // Only a stored 1 counts as on, so 2 silences the haptics just as 0 does. The list of played
    // haptics is checked after both rounds, so neither may add one.
    for (int stored : {0, 2}) {
        PlayerPrefs::SetInt("UserConfig_Vibration", stored);
        EXPECT_FALSE(VibrationManager::VibrationEnabled());
        VibrationManager::VibrateSelection();
        VibrationManager::VibrateSuccess();
        VibrationManager::VibrateWarning();
        VibrationManager::VibrateFailure();
        VibrationManager::VibrateLight();
        VibrationManager::VibrateMedium();
        VibrationManager::VibrateHeavy();
    }
    EXPECT_TRUE(services.haptics->played.empty());
    UserConfig::SetVibration(true);
    VibrationManager::VibrateLight();
    EXPECT_EQ(services.haptics->played.size(), 1u);  // the switch is read at every call
}

struct ToggleTest : SceneTest {
    ToggleVibration* toggle = nullptr;
    engine::Image* image = nullptr;
    engine::SpriteRef on = std::make_shared<engine::Sprite>(engine::Sprite{"on", "", 0, 0});
    engine::SpriteRef off = std::make_shared<engine::Sprite>(engine::Sprite{"off", "", 0, 0});
    // Without pictures the image is still set and only ON and OFF stay empty, so the test meets
    // exactly that gap.
    void Load(bool withPictures = true) {
        engine.SetSceneDefinition([this, withPictures](engine::Engine& e) {
            auto& o = e.CreateObject("Toggle");
            image = &o.AddComponent<engine::Image>();
            toggle = &o.AddComponent<ToggleVibration>();
            toggle->ButtonImage = image;
            if (withPictures) {
                toggle->ON = on;
                toggle->OFF = off;
            }
        });
        engine.LoadScene();
        Frames(1);
    }
};

TEST_F(ToggleTest, ShowsStateAndBuzzesOnlyWhenSwitchedOn) {
    // Set before Load, so that the first picture shown has to come from the stored setting.
    UserConfig::SetVibration(false);
    Load();
    EXPECT_EQ(image->sprite, off);
    toggle->Toggle();
    EXPECT_TRUE(UserConfig::Vibration());
    EXPECT_EQ(image->sprite, on);
    // Haptics are silent while the setting is off, so hearing this one also proves that the new
    // value is stored before the buzz is asked for.
    EXPECT_EQ(services.haptics->played, (std::vector<HapticType>{HapticType::MediumImpact}));
    toggle->Toggle();
    EXPECT_FALSE(UserConfig::Vibration());
    EXPECT_EQ(image->sprite, off);
    EXPECT_EQ(services.haptics->played.size(), 1u);
}

TEST_F(ToggleTest, MissingPictureStillFlipsTheSettingAndLogsOnce) {
    Load(false);
    // Created after Load so that messages from building the scene are not counted.
    engine::LogCapture log;
    toggle->Toggle();
    EXPECT_FALSE(UserConfig::Vibration());
    EXPECT_EQ(log.Count("ToggleVibration : One or more public references aren't set. "), 1);
    // A fresh install starts with vibration on, so this toggle switches it off, and switching off
    // never buzzes.
    EXPECT_TRUE(services.haptics->played.empty());
}

}  // namespace

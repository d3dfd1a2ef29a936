// The game's sounds: cues beside the haptics, the sound-effects, ambient
// sound and volume settings, the cue table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "services/settings.h"
#include "services/settings_switches.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

using engine::PlayerPrefs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Input for the fixture's tests, whose expected values come straight from it. An effect is either
// an object with a file and a volume or a bare file name. Two entries are bad on purpose: the
// volume 3 of "pop" lies outside 0..1, and "broken" is a number, so it names no file. Under
// "haptics", MediumImpact leads to a cue, LightImpact to an empty name, and heavy has no entry at
// all.
const engine::Json kTable = engine::Json::parse(R"({
  "folder": "sounds",
  "effects": {
    "buzzer_player": {"file": "buzz.wav", "volume": 0.5},
    "answer": "answer.wav",
    "pop": {"file": "pop.wav", "volume": 3},
    "broken": 12
  },
  "music": {"title": {"file": "title.wav", "volume": 0.4}, "studio": "studio.wav"},
  "haptics": {"MediumImpact": "pop", "LightImpact": ""}
})");

// Each test gets fresh recording doubles. The order of the members matters: sound refers into
// services, so services must be initialised first. Settings and the sound table are static state
// that outlives a test, which is why preferences are wiped on both sides and the manager is reset
// at the end.
struct SoundTest : ::testing::Test {
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    engine::RecordingSound& sound = *services.sound;
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // The given root and the table's "folder" are joined in front of each file name, so
        // "buzz.wav" is expected as /content/sounds/buzz.wav.
        SoundManager::Configure(kTable, "/content");
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        SoundManager::Reset();
    }
};

TEST_F(SoundTest, CuesPlayTheirFileAtTheirVolumeScaledByTheVolumeSetting) {
    SoundManager::Play(cue::BuzzerPlayer);
    SoundManager::Play(cue::Answer);
    SoundManager::Play("pop");
    ASSERT_EQ(sound.effects.size(), 3u);
    EXPECT_EQ(sound.effects[0].file, "/content/sounds/buzz.wav");
    EXPECT_FLOAT_EQ(sound.effects[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(sound.effects[1].volume, 1.0f);  // a bare file name plays at full volume
    EXPECT_FLOAT_EQ(sound.effects[2].volume, 1.0f);  // volumes are clamped to 0..1
    EXPECT_FLOAT_EQ(sound.masterVolume, 0.8f);       // the default volume setting

    // The setting is a percentage and the next Play carries it to the output: 30 becomes 0.3. It
    // stays apart from a cue's own volume, as the 0.5 recorded above beside a master volume of 0.8
    // shows.
    UserConfig::SetVolume(30);
    SoundManager::Play(cue::Answer);
    EXPECT_FLOAT_EQ(sound.masterVolume, 0.3f);
}

TEST_F(SoundTest, VolumeSettingIsStoredClampedAndReadClamped) {
    EXPECT_EQ(UserConfig::Volume(), 80);
    UserConfig::SetVolume(140);
    EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_Volume"), 100);
    // Written past the setter, so only the clamp on reading can turn -5 into 0.
    PlayerPrefs::SetInt("UserConfig_Volume", -5);
    EXPECT_EQ(UserConfig::Volume(), 0);
}

TEST_F(SoundTest, UnknownCueAndBadEntryAreReportedOnceAndPlayNothing) {
    engine::LogCapture log;
    // SetUp configured the table before this capture existed, so it is configured again to have
    // the warning about the bad entry logged here.
    SoundManager::Configure(kTable, "/content");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'effects/broken'"));
    SoundManager::Play("nothing");
    SoundManager::Play("nothing");
    SoundManager::Play("broken");
    EXPECT_EQ(log.Count("SoundManager : no sound cue nothing"), 1);
    EXPECT_EQ(log.Count("SoundManager : no sound cue broken"), 1);
    EXPECT_THAT(sound.effects, IsEmpty());
}

TEST_F(SoundTest, SoundEffectsSwitchSilencesEffectsOnly) {
    SoundManager::PlayMusic(cue::MusicTitle);
    UserConfig::SetSoundFX(false);
    SoundManager::Play(cue::Answer);
    VibrationManager::VibrateMedium();
    VibrationManager::VibrateMedium(cue::Answer);
    EXPECT_THAT(sound.effects, IsEmpty());
    EXPECT_EQ(services.haptics->played.size(), 2u);  // the haptics still play
    // Applying the settings with effects off must leave the running music alone.
    SoundManager::ApplySettings();
    EXPECT_EQ(sound.music, "/content/sounds/title.wav");
}

TEST_F(SoundTest, AmbientSwitchStopsAndRestartsTheMusicAtOnce) {
    SoundManager::PlayMusic(cue::MusicStudio);
    EXPECT_EQ(sound.music, "/content/sounds/studio.wav");
    UserConfig::SetAmbientSound(false);
    // The setter is followed by ApplySettings, which is what stops or restarts the track.
    SoundManager::ApplySettings();
    EXPECT_TRUE(sound.music.empty());
    SoundManager::PlayMusic(cue::MusicTitle);  // asked for while off: stays silent
    EXPECT_TRUE(sound.music.empty());
    UserConfig::SetAmbientSound(true);
    SoundManager::ApplySettings();
    // The track asked for while the switch was off is the one that starts, not the studio track
    // that was playing before.
    EXPECT_EQ(sound.music, "/content/sounds/title.wav");
    EXPECT_FLOAT_EQ(sound.musicVolume, 0.4f);
    // Effects go on while the music is off.
    UserConfig::SetAmbientSound(false);
    SoundManager::Play(cue::Answer);
    EXPECT_EQ(sound.effects.size(), 1u);
}

TEST_F(SoundTest, HapticsPlayTheirKindsSoundOrTheNamedCueWhateverTheVibrationSwitch) {
    UserConfig::SetVibration(false);
    VibrationManager::VibrateMedium();               // the kind's sound: "pop"
    VibrationManager::VibrateLight();                // kind mapped to nothing
    VibrationManager::VibrateHeavy();                // kind not in the table
    VibrationManager::VibrateMedium(cue::Answer);    // the named cue instead
    VibrationManager::VibrateSuccess("");            // no sound at all
    // Of the five calls only two sound: the medium kind through its table entry, then the cue
    // named in the call, which replaces "pop" rather than adding to it.
    EXPECT_THAT(sound.EffectNames(), ElementsAre("pop.wav", "answer.wav"));
    EXPECT_THAT(services.haptics->played, IsEmpty());
}

// Runs outside the fixture, so it installs its own doubles and resets the manager itself. It needs
// the sound-effects and ambient switches to be on in the preferences, since a silenced cue would
// record nothing. The cue lists are written by hand: a new cue is checked only once it is added
// here.
TEST(ShippedSoundTable, EveryCueOfTheGameHasAnExistingFile) {
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    const std::filesystem::path content = std::filesystem::path(QS_SOURCE_DIR) / "content";
    std::ifstream in(content / "sounds.json");
    SoundManager::Configure(engine::Json::parse(in), content);
    for (std::string_view c : {cue::BuzzerPlayer, cue::BuzzerBot1, cue::BuzzerBot2, cue::Answer, cue::Right, cue::Wrong,
                               cue::Key, cue::Coin, cue::LevelUp, cue::RankUp, cue::Win, cue::Lose, cue::Whoosh,
                               cue::Found, cue::Start, cue::Select, cue::ShopHop, cue::ShopUnlock, cue::ChestOpen,
                               cue::ChestReward, cue::BubblePop, cue::BubbleSpawn}) {
        SCOPED_TRACE(std::string(c));
        // Emptied for each cue, so that entry 0 below belongs to the cue just played.
        services.sound->effects.clear();
        SoundManager::Play(c);
        // Stops the test when a cue played nothing, as the next line would otherwise index an
        // empty list.
        ASSERT_EQ(services.sound->effects.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(services.sound->effects[0].file));
    }
    for (std::string_view track : {cue::MusicTitle, cue::MusicStudio}) {
        SoundManager::PlayMusic(track);
        // A track that did not start leaves an empty path, which does not exist either, so this
        // covers a missing table entry as well as a missing file.
        EXPECT_TRUE(std::filesystem::exists(services.sound->music)) << track;
    }
    SoundManager::Reset();
}

}  // namespace

namespace {

// Adds a small scene with two switches and a volume control to the sound fixture. The pointers
// refer to components the engine's scene owns, and each Load sets them anew, so a pointer copied
// before a Load must not be used after it.
struct SwitchScene : SoundTest {
    engine::Engine engine;
    ToggleSetting* music = nullptr;
    ToggleSetting* effects = nullptr;
    VolumeSetting* volume = nullptr;
    engine::Text* volumeText = nullptr;

    void Load() {
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto make = [&](const char* name, ToggleSetting::Setting s) {
                auto& o = e.CreateObject(name);
                auto& t = o.AddComponent<ToggleSetting>();
                t.setting = s;
                t.ButtonImage = &o.AddComponent<engine::Image>();
                // Each switch gets its own pair of sprites, and the tests compare the pointers,
                // not the names.
                t.ON = std::make_shared<engine::Sprite>(engine::Sprite{"On", "", 0, 0});
                t.OFF = std::make_shared<engine::Sprite>(engine::Sprite{"Off", "", 0, 0});
                return &t;
            };
            music = make("Music", ToggleSetting::Setting::AmbientSound);
            effects = make("Effects", ToggleSetting::Setting::SoundFX);
            auto& v = e.CreateObject("Volume");
            volume = &v.AddComponent<VolumeSetting>();
            volumeText = &v.AddComponent<engine::Text>();
            volume->label = volumeText;
        });
        engine.LoadScene();
        engine.Step(1.0f / 60.0f);
    }
};

TEST_F(SwitchScene, SwitchesStoreTheirSettingAndActAtOnce) {
    SoundManager::PlayMusic(cue::MusicTitle);
    Load();
    EXPECT_EQ(music->ButtonImage->sprite, music->ON);
    music->Toggle();
    // The fallback of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_AmbiantSound", -1), 0);
    EXPECT_TRUE(sound.music.empty());
    EXPECT_EQ(music->ButtonImage->sprite, music->OFF);
    effects->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_SoundFX", -1), 0);
    // Drops whatever was recorded during the toggles, so that only the Play below is judged.
    sound.effects.clear();
    SoundManager::Play(cue::Answer);
    EXPECT_THAT(sound.effects, IsEmpty());
    // A new scene (a reload) reads them back.
    Load();
    EXPECT_EQ(music->ButtonImage->sprite, music->OFF);
    EXPECT_EQ(effects->ButtonImage->sprite, effects->OFF);
    // The title track was asked for before the music was switched off, and the request has
    // outlasted both the switch and the scene reload.
    music->Toggle();
    EXPECT_EQ(sound.music, "/content/sounds/title.wav");
}

TEST_F(SwitchScene, VolumeStepsStopAtBothEndsAndShowThePercent) {
    Load();
    EXPECT_EQ(volumeText->text, "80%");
    // More steps than needed may be taken, and the value must stay at the end. With whole percents
    // a step must be at least 9 points: twelve steps of 8 would take 100 down only to 4.
    for (int i = 0; i < 5; ++i) volume->Step(+1);
    EXPECT_EQ(volumeText->text, "100%");
    // No cue has been played here, so Step itself must pass the new volume on to the output.
    EXPECT_FLOAT_EQ(sound.masterVolume, 1.0f);
    for (int i = 0; i < 12; ++i) volume->Step(-1);
    EXPECT_EQ(volumeText->text, "0%");
    EXPECT_EQ(PlayerPrefs::GetInt("UserConfig_Volume", -1), 0);
}

}  // namespace

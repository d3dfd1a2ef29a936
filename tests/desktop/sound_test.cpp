// The SDL_mixer sound service on SDL's disk audio driver, which writes what
// would be played to a file: a buzzer produces sound, a switched-off setting
// silence, and a missing device or file is one log line, never a failure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/desktop/mixer_sound.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "services/settings.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"
#include "../platform/temp_dir.h"

namespace {

using engine::desktop::MixerSound;
namespace fs = std::filesystem;

const fs::path kContent = fs::path(QS_SOURCE_DIR) / "content";

// Loudest sample of the 16-bit stream the disk driver wrote.
int Peak(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s = static_cast<int16_t>(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

struct DiskAudio : ::testing::Test {
    TempDir dir;
    fs::path output = dir / "audio.raw";
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // a buffer every 2 ms: faster than real time
        engine::PlayerPrefs::DeleteAll();
        std::ifstream in(kContent / "sounds.json");
        SoundManager::Configure(engine::Json::parse(in), kContent);
    }
    void TearDown() override {
        engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
        SoundManager::Reset();
        engine::PlayerPrefs::DeleteAll();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // Runs `play` with the mixer installed, lets the device write a while,
    // then closes it; the peak of what was written.
    template <typename F>
    int Record(F play) {
        auto mixer = std::make_unique<MixerSound>();
        EXPECT_TRUE(mixer->audible());
        EXPECT_EQ(mixer->driver(), "disk");
        engine::Services::Get().sound = std::move(mixer);
        play();
        SDL_Delay(150);
        engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
        EXPECT_GT(fs::file_size(output), 0u);
        return Peak(output);
    }
};

TEST_F(DiskAudio, BuzzerPressIsHeardAndTheSwitchedOffSettingIsSilence) {
    EXPECT_GT(Record([] { SoundManager::Play(cue::BuzzerPlayer); }), 3000);
    UserConfig::SetSoundFX(false);
    EXPECT_EQ(Record([] {
                  SoundManager::Play(cue::BuzzerPlayer);
                  VibrationManager::VibrateMedium();
              }),
              0);
}

TEST_F(DiskAudio, MusicFollowsTheAmbientSwitchAndTheVolume) {
    EXPECT_GT(Record([] { SoundManager::PlayMusic(cue::MusicTitle); }), 1000);
    UserConfig::SetVolume(0);
    EXPECT_EQ(Record([] { SoundManager::PlayMusic(cue::MusicTitle); }), 0);
    UserConfig::SetVolume(80);
    UserConfig::SetAmbientSound(false);
    EXPECT_EQ(Record([] { SoundManager::PlayMusic(cue::MusicTitle); }), 0);
}

TEST_F(DiskAudio, MissingOrBrokenFilesAreLoggedOnceAndSkipped) {
    WriteFile(dir / "broken.wav", "RIFF not really a wave");
    engine::LogCapture log;
    int peak = Record([&] {
        auto& sound = *engine::Services::Get().sound;
        for (int i = 0; i < 3; ++i) {
            sound.PlayEffect(dir / "missing.wav", 1.0f);
            sound.PlayEffect(dir / "broken.wav", 1.0f);
            sound.PlayMusic(dir / "broken.wav", 1.0f);
        }
    });
    EXPECT_EQ(peak, 0);
    EXPECT_EQ(log.Count("missing.wav"), 1);
    EXPECT_EQ(log.Count("Sound: cannot play " + (dir / "broken.wav").string()), 2);  // once as effect, once as music
}

TEST(NoAudioDevice, IsOneLogLineAndASilentService) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    {
        MixerSound sound;
        EXPECT_FALSE(sound.audible());
        sound.PlayEffect(kContent / "sounds" / "answer.wav", 1.0f);
        sound.PlayMusic(kContent / "sounds" / "music_title.wav", 1.0f);
        sound.SetMasterVolume(0.5f);
        sound.StopMusic();
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("Sound: no audio device"), std::string::npos);
}

}  // namespace

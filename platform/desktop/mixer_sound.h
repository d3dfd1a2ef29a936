#pragma once
// The sound service on SDL_mixer: effects on a pool of mixing channels, one
// looping music track. Opening the device never fails the game: without a
// device (or when SDL cannot open one) the service logs one line and stays
// silent; a missing or broken sound file is logged once and skipped.
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/sound.h"

namespace engine::desktop {

class MixerSound : public Sound {
public:
    static constexpr int kChannels = 16;

    MixerSound();
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    void PlayEffect(const std::filesystem::path& file, float volume) override;
    void PlayMusic(const std::filesystem::path& file, float volume) override;
    void StopMusic() override;
    void SetMasterVolume(float volume) override;
    bool audible() const override { return open_; }

    // The audio driver SDL opened ("pulseaudio", "disk"...), empty when silent.
    const std::string& driver() const { return driver_; }

private:
    Mix_Chunk* Chunk(const std::filesystem::path& file);
    void ApplyMusicVolume();

    bool open_ = false;
    std::string driver_;
    float master_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;  // null: could not be loaded
    Mix_Music* music_ = nullptr;
    std::filesystem::path musicFile_;
};

}  // namespace engine::desktop

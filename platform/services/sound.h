#pragma once
// The sound device: short effects mixed over one looping music track. What
// is played, when, and whether the player switched sound off is the game's
// business; this only plays what it is asked to.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a sound file once, over whatever is playing, at `volume` 0..1.
    virtual void PlayEffect(const std::filesystem::path& file, float volume) = 0;
    // Loops a music file. Asking for the track already playing keeps it going
    // (a scene reload does not restart the tune); another file replaces it.
    virtual void PlayMusic(const std::filesystem::path& file, float volume) = 0;
    virtual void StopMusic() = 0;
    // Scales every effect and the music, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    // False when sound goes nowhere (no device, or a silent stand-in).
    virtual bool audible() const = 0;
};

// Stands in where no sound device is opened (headless runs, tools).
class SilentSound : public Sound {
public:
    void PlayEffect(const std::filesystem::path&, float) override {}
    void PlayMusic(const std::filesystem::path&, float) override {}
    void StopMusic() override {}
    void SetMasterVolume(float) override {}
    bool audible() const override { return false; }
};

// Test double: every request, in order.
class RecordingSound : public Sound {
public:
    struct Effect {
        std::filesystem::path file;
        float volume;
    };
    void PlayEffect(const std::filesystem::path& file, float volume) override { effects.push_back({file, volume}); }
    void PlayMusic(const std::filesystem::path& file, float volume) override {
        music = file;
        musicVolume = volume;
        ++musicRequests;
    }
    void StopMusic() override { music.clear(); }
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    bool audible() const override { return true; }

    // File names (without folders) of the effects played, in order.
    std::vector<std::string> EffectNames() const {
        std::vector<std::string> names;
        for (const Effect& e : effects) names.push_back(e.file.filename().string());
        return names;
    }

    std::vector<Effect> effects;
    std::filesystem::path music;  // empty: none playing
    float musicVolume = 0.0f;
    int musicRequests = 0;
    float masterVolume = 1.0f;
};

}  // namespace engine

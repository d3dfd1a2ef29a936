/*
 * Plays effects and one looping music track through SDL_mixer, and does nothing audible when the
 * device cannot be opened. The playing methods first test `open_`, which the constructor sets only
 * once the device is open. Effects are loaded on first use and cached by path until destruction,
 * while music keeps a single track that is freed when another replaces it. Each sound's own volume
 * is multiplied by the master volume before it reaches the mixer.
 */
#include "platform/desktop/mixer_sound.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine::desktop {

namespace {
// SDL_mixer's full volume is 128, so 0.5 becomes 64; values outside 0..1 are clamped.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerSound::MixerSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound: no audio device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    // 44.1 kHz stereo; 1024-frame buffers keep the buzzer's delay near 25 ms.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Sound: no audio device (") + Mix_GetError() + "); the game plays silently");
        // Undone here because the destructor returns early while `open_` is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "unknown";
    Log::Info("Sound: playing through the " + driver_ + " audio driver");
}

MixerSound::~MixerSound() {
    if (!open_) return;
    // Playback stops before the sounds it reads are freed, and the device closes after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSound::Chunk(const std::filesystem::path& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) Log::Warning("Sound: cannot play " + file.string() + " (" + Mix_GetError() + "); skipped");
    chunks_.emplace(file, chunk);  // a failed file is not tried (or logged) again
    return chunk;
}

void MixerSound::PlayEffect(const std::filesystem::path& file, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return;
    // Every channel busy: this effect is dropped, the ones playing go on.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // Set for each effect, as a channel keeps the volume of the one before. A later master change
    // does not reach effects already playing.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume * master_));
}

void MixerSound::PlayMusic(const std::filesystem::path& file, float volume) {
    if (!open_) return;
    musicVolume_ = volume;
    // Asking again for the current track only adjusts its volume, without a restart. A file that
    // failed to load is not retried either, but a loaded track that has stopped is started again.
    if (file == musicFile_ && (music_ ? Mix_PlayingMusic() != 0 : true)) {
        ApplyMusicVolume();
        return;
    }
    // Must precede the assignment below, because StopMusic clears `musicFile_`.
    StopMusic();
    musicFile_ = file;  // remembered even when broken, so it is logged once
    music_ = Mix_LoadMUS(file.string().c_str());
    if (!music_) {
        Log::Warning("Sound: cannot play " + file.string() + " (" + Mix_GetError() + "); skipped");
        return;
    }
    ApplyMusicVolume();
    Mix_PlayMusic(music_, -1);
}

void MixerSound::StopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
}

void MixerSound::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) ApplyMusicVolume();
}

// Does not test `open_` itself; its callers do.
void MixerSound::ApplyMusicVolume() { Mix_VolumeMusic(MixVolume(musicVolume_ * master_)); }

}  // namespace engine::desktop

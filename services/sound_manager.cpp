/*
 * Turns cue names into calls on the engine's sound device. Configure fills one shared table of
 * effects, music and haptics; Play and PlayHaptic look names up in it, while PlayMusic records the
 * wanted track and leaves ApplySettings to start or stop it. Switches and volume are read from the
 * settings at each call, so nothing here has to be told of a change except the music already
 * playing.
 */
#include "services/sound_manager.h"

#include <set>

#include "platform/log.h"
#include "platform/services/services.h"
#include "services/settings.h"

namespace {

struct Table {
    std::map<std::string, SoundManager::Entry, std::less<>> effects;
    std::map<std::string, SoundManager::Entry, std::less<>> music;
    // Maps a haptic kind to the name of an effect cue, not to a file.
    std::map<std::string, std::string, std::less<>> haptics;
    std::set<std::string, std::less<>> reported;  // unknown cues already logged
    std::string music_;                           // the track asked for
};

// Built on first use, so a call made during static initialisation still finds a constructed table.
Table& T() {
    static Table t;
    return t;
}

engine::Sound& Device() { return *engine::Services::Get().sound; }

float MasterVolume() { return static_cast<float>(UserConfig::Volume()) / 100.0f; }

// Adds one section's entries to the given map. An absent section is accepted silently; a malformed
// entry costs only itself. An entry is either a plain file name, played at volume 1, or an object
// with a file and an optional volume.
void ReadEntries(const engine::Json& table, const char* section, const std::filesystem::path& dir,
                 std::map<std::string, SoundManager::Entry, std::less<>>& out) {
    auto it = table.find(section);
    if (it == table.end()) return;
    if (!it->is_object()) {
        engine::Log::Warning(std::string("content sounds.json: '") + section + "' should be an object");
        return;
    }
    for (auto& [name, v] : it->items()) {
        SoundManager::Entry e;
        if (v.is_string()) {
            e.file = dir / v.get<std::string>();
        } else if (v.is_object() && v.contains("file") && v["file"].is_string()) {
            e.file = dir / v["file"].get<std::string>();
            if (v.contains("volume") && v["volume"].is_number()) e.volume = v["volume"].get<float>();
        } else {
            engine::Log::Warning("content sounds.json: '" + std::string(section) + "/" + name +
                                 "' should be a file name or {\"file\", \"volume\"}; skipped");
            continue;
        }
        // Keeps a cue within the device call's 0 to 1 scale used here: a volume of 1.5 becomes 1.
        e.volume = std::clamp(e.volume, 0.0f, 1.0f);
        out[name] = e;
    }
}

void PlayEntry(const SoundManager::Entry& e) {
    engine::Sound& sound = Device();
    // Sent before every effect, so a changed volume setting counts even if ApplySettings was not
    // called.
    sound.SetMasterVolume(MasterVolume());
    sound.PlayEffect(e.file, e.volume);
}

}  // namespace

// Replaces the whole table, so cues from an earlier call do not linger. The requested track is
// kept, but music is not restarted here; the new table reaches it at the next ApplySettings or
// PlayMusic.
void SoundManager::Configure(const engine::Json& table, const std::filesystem::path& contentDir) {
    Table& t = T();
    t.effects.clear();
    t.music.clear();
    t.haptics.clear();
    t.reported.clear();
    if (!table.is_object() || table.empty()) {
        engine::Log::Warning("content sounds.json: no sound cues; the game plays no sounds");
        return;
    }
    std::filesystem::path dir = contentDir;
    if (auto f = table.find("folder"); f != table.end() && f->is_string()) dir /= f->get<std::string>();
    ReadEntries(table, "effects", dir, t.effects);
    ReadEntries(table, "music", dir, t.music);
    if (auto h = table.find("haptics"); h != table.end() && h->is_object())
        for (auto& [kind, v] : h->items())
            if (v.is_string()) t.haptics[kind] = v.get<std::string>();
}

// Clears only the records; the device is not told to stop.
void SoundManager::Reset() {
    T() = Table{};
}

bool SoundManager::HasCue(std::string_view name) { return T().effects.count(name) > 0; }

void SoundManager::Play(std::string_view name) {
    if (!UserConfig::SoundFX()) return;
    Table& t = T();
    auto it = t.effects.find(name);
    if (it == t.effects.end()) {
        // Without a cue table (tools, tests) the game is simply silent.
        if (!t.effects.empty() && t.reported.emplace(name).second) engine::Log::Error("SoundManager : no sound cue " + std::string(name));
        return;
    }
    PlayEntry(it->second);
}

// Goes through Play, so the sound-effects switch silences it too, and a kind mapped to an unknown
// cue is logged there.
void SoundManager::PlayHaptic(std::string_view kind) {
    Table& t = T();
    auto it = t.haptics.find(kind);
    if (it == t.haptics.end() || it->second.empty()) return;
    Play(it->second);
}

// The track is remembered even while music is switched off, which lets a later switch-on start it.
void SoundManager::PlayMusic(std::string_view track) {
    T().music_ = std::string(track);
    ApplySettings();
}

const std::string& SoundManager::currentMusic() { return T().music_; }

void SoundManager::ApplySettings() {
    Table& t = T();
    engine::Sound& sound = Device();
    sound.SetMasterVolume(MasterVolume());
    // A track the table lacks stops the current music, without a log line.
    auto it = t.music.find(t.music_);
    if (!UserConfig::AmbientSound() || it == t.music.end()) {
        sound.StopMusic();
        return;
    }
    sound.PlayMusic(it->second.file, it->second.volume);
}

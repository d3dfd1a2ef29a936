#pragma once
// The game's sounds: named cues (effects) and music tracks looked up in the
// cue table of content/sounds.json, played through the engine's sound
// service. Like the haptics, every operation is static and may be called
// from anywhere at any time; effects are silent while the sound-effects
// switch is off, music while the ambient-sound switch is off.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace cue {
// Effects the game plays; the table in content/sounds.json maps each to a file.
inline constexpr std::string_view BuzzerPlayer = "buzzer_player";
inline constexpr std::string_view BuzzerBot1 = "buzzer_bot1";
inline constexpr std::string_view BuzzerBot2 = "buzzer_bot2";
inline constexpr std::string_view Answer = "answer";
inline constexpr std::string_view Right = "right";
inline constexpr std::string_view Wrong = "wrong";
inline constexpr std::string_view Key = "key";
inline constexpr std::string_view Coin = "coin";
inline constexpr std::string_view LevelUp = "level_up";
inline constexpr std::string_view RankUp = "rank_up";
inline constexpr std::string_view Win = "win";
inline constexpr std::string_view Lose = "lose";
inline constexpr std::string_view Whoosh = "whoosh";
inline constexpr std::string_view Found = "found";
inline constexpr std::string_view Start = "start";
inline constexpr std::string_view Select = "select";
// For the shop, the treasure room and the reward bubbles.
inline constexpr std::string_view ShopHop = "shop_hop";
inline constexpr std::string_view ShopUnlock = "shop_unlock";
inline constexpr std::string_view ChestOpen = "chest_open";
inline constexpr std::string_view ChestReward = "chest_reward";
inline constexpr std::string_view BubblePop = "bubble_pop";
inline constexpr std::string_view BubbleSpawn = "bubble_spawn";
// Looping music.
inline constexpr std::string_view MusicTitle = "title";
inline constexpr std::string_view MusicStudio = "studio";
}  // namespace cue

class SoundManager {
public:
    struct Entry {
        std::filesystem::path file;
        float volume = 1.0f;
    };

    // Reads the cue table (the object of content/sounds.json; files are
    // relative to `contentDir`). Bad entries are skipped with a message.
    static void Configure(const engine::Json& table, const std::filesystem::path& contentDir);
    // Forgets the table and the music asked for (tests).
    static void Reset();

    // One effect by cue name. A cue missing from the table logs
    // "SoundManager : no sound cue <name>" once and plays nothing; without
    // any table nothing plays and nothing is logged.
    static void Play(std::string_view cueName);
    // The sound of a haptic kind ("Selection", "LightImpact"...; see the
    // table's "haptics"); nothing when the table has none for it.
    static void PlayHaptic(std::string_view hapticKind);
    // Loops a music track; it keeps playing across scene reloads.
    static void PlayMusic(std::string_view track);
    // Applies the switches and the volume at once (after a settings change).
    static void ApplySettings();

    static const std::string& currentMusic();
    static bool HasCue(std::string_view cueName);
};

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs_store.h"

namespace engine {

// The game's preference store, reachable from anywhere:
// engine::PlayerPrefs::GetInt("Rank", 0). The application opens the file once
// at start-up; until then (and after Close) values live in a fresh in-memory
// store, so tests and tools can call the game's code without any setup.
class PlayerPrefs {
public:
    // Opens (or creates) the file, replacing any store already open. Returns
    // the store's ok().
    static bool Open(const std::filesystem::path& dbFile);
    static void Close();
    // True while values are being kept in a file.
    static bool IsOpen();
    // Why progress opened from a file is not being saved (read-only or full
    // disk, a write that failed); empty while it is, and when no file was
    // asked for.
    // A file of the data folder that could not be written counts too.
    static std::string SaveProblem();
    // Tries again to save what could not be saved (the store and the data
    // folder's files); true when everything is saved. Run at each scene load.
    static bool RetrySaving();
    // What was read back when the opened file was found damaged.
    // Until DismissSalvage (the player has read the notice).
    static PrefsSalvage Salvage();
    static void DismissSalvage();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::vector<PrefsStore::Entry> List();
};

}  // namespace engine

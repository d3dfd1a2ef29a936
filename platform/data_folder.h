#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's persistent data folder: small whole files kept beside the
// preferences. Names are relative to the folder; the game writes them with a
// leading "/" ("/Timer.txt"), which is accepted and ignored. Names that would
// leave the folder are refused with an error log.
class DataFolder {
public:
    // Until SetPath is called, Path() is "data" in the working directory.
    static void SetPath(std::filesystem::path folder);
    static std::filesystem::path Path();
    // $XDG_DATA_HOME/<folderName>, else ~/.local/share/<folderName>, else
    // <folderName>-data in the working directory.
    static std::filesystem::path DefaultPath(std::string_view folderName);

    static bool Exists(std::string_view name);
    // The whole file; nullopt when it is missing or unreadable.
    static std::optional<std::string> Read(std::string_view name);
    // Replaces the file atomically: after a crash or power loss the file holds
    // either the old or the new content, never a mix.
    static bool Write(std::string_view name, std::string_view content);
    // True when a file was removed; false when there was none or on error.
    static bool Delete(std::string_view name);
};

}  // namespace engine

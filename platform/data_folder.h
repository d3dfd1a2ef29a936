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
//
// Nothing in the folder is reached through a link: an entry that is a
// symbolic link or not a regular file (a FIFO, a folder) is refused with a
// message, so a planted link can neither be written through nor read from.
class DataFolder {
public:
    // Until SetPath is called no folder is set: Path() is empty, Write and
    // Delete refuse with a log line and Read finds nothing, so a tool or test
    // that forgot to choose a folder never writes into the working directory.
    static void SetPath(std::filesystem::path folder);
    static void ClearPath();
    static std::filesystem::path Path();
    // $XDG_DATA_HOME/<folderName>, else ~/.local/share/<folderName>, else
    // <folderName>-data in the working directory.
    static std::filesystem::path DefaultPath(std::string_view folderName);

    static bool Exists(std::string_view name);
    // The whole file; nullopt when it is missing or unreadable. A file whose
    // last write failed reads as what was written.
    static std::optional<std::string> Read(std::string_view name);
    // Replaces the file atomically: after a crash or power loss the file holds
    // either the old or the new content, never a mix. The temporary file has
    // a name of its own (process id and a counter), created exclusively. A
    // write that fails (a full disk) is kept and tried again at the next
    // write and at RetryPending; WriteProblem() says so meanwhile.
    static bool Write(std::string_view name, std::string_view content);
    // True when a file was removed; false when there was none or on error.
    static bool Delete(std::string_view name);

    // Writes again what could not be written; true when nothing is left.
    static bool RetryPending();
    // Why a file of the folder holds older content than the game's, for the
    // player's notice; empty when every write reached the disk.
    static std::string WriteProblem();

    // Why `file` (any path) must not be opened: a link, or not a regular
    // file; empty when it is a regular file or does not exist.
    static std::string EntryProblem(const std::filesystem::path& file);
    // open(2) of a data folder file that never follows a link nor blocks on
    // a FIFO: O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC are added to `flags`, and
    // what is opened must be a regular file. -1 with `error` set otherwise.
    static int OpenFile(const std::filesystem::path& file, int flags, std::string& error, int mode = 0644);
    // Cuts an append-only file of whole lines back to its last line break: a
    // run killed in the middle of a write (one that crossed a page of the
    // disk cache) leaves part of a line, which the next line would join.
    // Only for the folder's one writer. False when it cannot be read.
    static bool TrimCutLine(int fd);
    // Removes the temporary files a killed run left behind (only while this
    // process holds the folder's lock).
    static void RemoveStaleTemporaries(const std::filesystem::path& folder);
};

// The data folder's one writer: an exclusive lock on "game.lock" in the
// folder, held until destruction. A second copy of the game on the same save
// is told it is in use instead of overwriting what the first one saves.
class DataFolderLock {
public:
    enum class State { Held, InUse, Unavailable };
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not held (InUse, Unavailable).
    const std::string& problem() const { return problem_; }

    static constexpr const char* kName = "game.lock";

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace engine

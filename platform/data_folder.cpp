/*
 * Keeps small save files in one folder on POSIX calls, replacing them whole and remembering what
 * could not be written. Names go through Relative and Resolve to a path; Write hands that to
 * WriteFile, and a failure parks the content in the shared FolderState, where Read and Exists look
 * before the disk. A later successful Write or RetryPending flushes what is parked. One mutex
 * guards that state and is not recursive, so paths are resolved before it is taken. DataFolderLock
 * separately holds an flock that keeps a second process out.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <regex>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The mutex covers all three other fields. A path of nullopt means no folder is set.
struct FolderState {
    std::mutex mutex;
    std::optional<fs::path> path;
    // Writes that did not reach the disk: name -> content, and why.
    std::map<std::string, std::string, std::less<>> pending;
    // Holds the latest failed Write's message and is cleared only once pending is empty, so it can
    // outlast the write it describes while other names still wait.
    std::string problem;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// The default argument reads errno at the call, so call sites that run close or unlink first must
// save the code and pass it in.
std::string ErrnoText(int err = errno) { return std::generic_category().message(err); }

// The name inside the folder ("Timer.txt"), or nullopt (logged) when the name
// is unusable or no folder is set.
std::optional<fs::path> Relative(std::string_view name) {
    std::string_view relative = name;
    // Strips one slash only: "/Timer.txt" becomes "Timer.txt", while "//Timer.txt" is still
    // absolute afterwards and is refused.
    if (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    const fs::path rel(relative);
    // has_filename refuses a name ending in a slash, such as "saves/", which would name a folder.
    bool valid = !rel.empty() && rel.is_relative() && rel.has_filename();
    for (const fs::path& part : rel)
        if (part == ".." || part == ".") valid = false;
    if (!valid) {
        Log::Error("Data folder: refused file name \"" + std::string(name) + "\" (it must stay inside the folder)");
        return std::nullopt;
    }
    return rel;
}

// Calls DataFolder::Path, which locks the state's mutex, so a caller already holding that mutex
// would deadlock. A missing folder is logged only when writing; a bad name is logged in either
// case.
std::optional<fs::path> Resolve(std::string_view name, bool writing) {
    auto rel = Relative(name);
    if (!rel) return std::nullopt;
    const fs::path folder = DataFolder::Path();
    if (folder.empty()) {
        if (writing)
            Log::Error("Data folder: no folder is set; \"" + rel->string() + "\" is not written");
        return std::nullopt;
    }
    return folder / *rel;
}

// write may accept only part of the buffer, so the loop advances by what was taken, and a call
// interrupted by a signal is repeated. On false, errno still tells the reason.
bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename inside `folder` durable.
void SyncFolder(const fs::path& folder) {
    // Best effort: the rename has already happened, so a folder that cannot be opened or synced
    // does not turn the write into a failure.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "SKIN.<pid>-<n>.tmp": no two writers, nor two writes of one run, share a
// temporary file.
fs::path TemporaryFor(const fs::path& file) {
    static std::atomic<unsigned long> counter{0};
    // Appending to the full path keeps the temporary beside its target, on the same file system,
    // which rename requires. RemoveStaleTemporaries matches this name pattern, so change both
    // together.
    fs::path temp = file;
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
    return temp;
}

// The write itself; the reason on failure, empty on success.
std::string WriteFile(const fs::path& file, std::string_view content) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();
    // rename would replace a link or a FIFO without complaint, so the existing entry is checked
    // first. A file that does not exist yet passes.
    if (std::string refused = DataFolder::EntryProblem(file); !refused.empty()) return refused;
    // Write a temporary file, force it to disk, then rename it over the old
    // one: the rename is atomic, and syncing the folder makes it last.
    const fs::path temp = TemporaryFor(file);
    std::string error;
    const int fd = DataFolder::OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL, error);
    if (fd < 0) return "cannot write " + temp.string() + ": " + error;
    // The data must be on disk before the rename; otherwise a crash could leave the new name on
    // incomplete content. errno is saved next because close may change it.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // If writing and syncing succeeded, close was what failed and errno is current; otherwise
        // the saved code holds the first cause.
        const std::string why = ErrnoText(written ? errno : writeErr);
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + ": " + why;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = ErrnoText();
        ::unlink(temp.c_str());
        return "cannot replace " + file.string() + ": " + why;
    }
    SyncFolder(folder);
    return "";
}

// Tries every pending write again; the caller holds the state's mutex.
void RetryLocked(FolderState& s) {
    // Uses s.path directly because Path() would lock the mutex the caller already holds.
    if (!s.path) return;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (WriteFile(*s.path / it->first, it->second).empty()) {
            Log::Info("Data folder: " + it->first + " is saved again");
            // erase returns the next entry, so the loop advances exactly once on either branch. A
            // failed entry stays for the next attempt, and the others are still tried.
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    if (s.pending.empty()) s.problem.clear();
}

}  // namespace

void DataFolder::SetPath(fs::path folder) {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    s.path = std::move(folder);
    // Parked writes belong to the previous folder; kept, they would be retried into the new one.
    s.pending.clear();
    s.problem.clear();
}

void DataFolder::ClearPath() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    s.path.reset();
    s.pending.clear();
    s.problem.clear();
}

fs::path DataFolder::Path() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path ? *s.path : fs::path();
}

fs::path DataFolder::DefaultPath(std::string_view folderName) {
    const fs::path name(folderName);
    // The base directory rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / name;
    // An empty HOME counts as unset; otherwise the result would be a path relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / name;
    return fs::current_path() / (std::string(folderName) + "-data");
}

std::string DataFolder::EntryProblem(const fs::path& file) {
    struct stat st{};
    // lstat looks at the entry itself, where stat would report on a link's target. Any lstat
    // failure gives an empty answer, not just a missing file.
    if (::lstat(file.c_str(), &st) != 0) return "";
    if (S_ISLNK(st.st_mode)) return file.string() + " is a symbolic link; the game does not follow links in its data folder";
    if (!S_ISREG(st.st_mode)) return file.string() + " is not a regular file";
    return "";
}

int DataFolder::OpenFile(const fs::path& file, int flags, std::string& error, int mode) {
    // O_NOFOLLOW concerns the last path component only; links among the parent folders are still
    // followed.
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        const int err = errno;
        // ELOOP: the last part is a link; ENXIO: a FIFO without a reader.
        error = err == ELOOP ? "it is a symbolic link; the game does not follow links in its data folder"
                : err == ENXIO ? "it is not a regular file" : ErrnoText(err);
        return -1;
    }
    // Asks the descriptor rather than the path, so the answer is about what was really opened.
    // Non-blocking mode was needed only for the open and is switched off once the file proves
    // regular.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool DataFolder::TrimCutLine(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return false;
    off_t end = st.st_size;
    char buffer[4096];
    // Searches backwards in 4096-byte blocks. With 10000 bytes and the last line break at offset
    // 5000, the first block starts at 5904 and has none; the second starts at 1808, finds it at i
    // = 3192, and the file is cut to 5001 bytes, keeping the break.
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
        if (n != end - start) return false;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') {
                const off_t whole = start + i + 1;
                return whole == st.st_size || ::ftruncate(fd, whole) == 0;
            }
        end = start;
    }
    // No line break anywhere means the whole content is one unfinished line, so the file is
    // emptied.
    return st.st_size == 0 || ::ftruncate(fd, 0) == 0;
}

void DataFolder::RemoveStaleTemporaries(const fs::path& folder) {
    static const std::regex temporary(R"(.*\.[0-9]+-[0-9]+\.tmp)");
    std::error_code ec;
    // Looks at the folder's own entries, not at subfolders. A folder that cannot be opened ends
    // the loop at once, while a failed removal does not, because increment sets ec anew.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (std::regex_match(name, temporary) && EntryProblem(it->path()).empty()) fs::remove(it->path(), ec);
    }
}

bool DataFolder::Exists(std::string_view name) {
    const auto file = Resolve(name, false);
    if (!file) return false;
    {
        FolderState& s = State();
        std::lock_guard lock(s.mutex);
        // Content still waiting to be written counts as existing, in step with Read.
        if (auto rel = Relative(name); rel && s.pending.contains(rel->string())) return true;
    }
    struct stat st{};
    return ::lstat(file->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> DataFolder::Read(std::string_view name) {
    const auto file = Resolve(name, false);
    if (!file) return std::nullopt;
    {
        FolderState& s = State();
        std::lock_guard lock(s.mutex);
        // Relative cannot be empty here: Resolve has already accepted the same name.
        if (auto it = s.pending.find(Relative(name)->string()); it != s.pending.end()) return it->second;
    }
    struct stat st{};
    if (::lstat(file->c_str(), &st) != 0) return std::nullopt;  // missing is normal
    std::string error;
    const int fd = OpenFile(*file, O_RDONLY, error);
    if (fd < 0) {
        Log::Error("Data folder: cannot read " + file->string() + ": " + error);
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("Data folder: cannot read " + file->string() + ": " + ErrnoText());
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool DataFolder::Write(std::string_view name, std::string_view content) {
    const auto file = Resolve(name, true);
    if (!file) return false;
    // The key has no leading slash, so "/Timer.txt" and "Timer.txt" share one pending entry.
    const std::string key = Relative(name)->string();
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string error = WriteFile(*file, content);
    if (error.empty()) {
        // Older parked content for this name must go before the retry, which would otherwise write
        // it over the new file.
        s.pending.erase(key);
        RetryLocked(s);
        return true;
    }
    Log::Error("Data folder: " + error);
    // Replaces earlier parked content for the name, so only the newest version is retried.
    s.pending[key] = std::string(content);
    s.problem = error;
    return false;
}

bool DataFolder::Delete(std::string_view name) {
    const auto file = Resolve(name, true);
    if (!file) return false;
    FolderState& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Dropped first, or a later retry would bring the deleted file back. If the content
        // existed only here, the result is still false, as no file was removed.
        s.pending.erase(Relative(name)->string());
        if (s.pending.empty()) s.problem.clear();
    }
    struct stat st{};
    if (::lstat(file->c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        Log::Error("Data folder: cannot delete " + EntryProblem(*file));
        return false;
    }
    if (::unlink(file->c_str()) != 0) {
        Log::Error("Data folder: cannot delete " + file->string() + ": " + ErrnoText());
        return false;
    }
    SyncFolder(file->parent_path());
    return true;
}

bool DataFolder::RetryPending() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    RetryLocked(s);
    return s.pending.empty();
}

std::string DataFolder::WriteProblem() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    return s.problem;
}

DataFolderLock::DataFolderLock(const fs::path& folder) {
    const fs::path file = folder / kName;
    std::string error;
    // O_CREAT makes the lock file but not its folder, so a missing folder leaves the state
    // Unavailable.
    fd_ = DataFolder::OpenFile(file, O_RDWR | O_CREAT, error);
    if (fd_ < 0) {
        problem_ = "cannot open the lock file " + file.string() + ": " + error;
        return;
    }
    // LOCK_NB returns at once instead of waiting for the other holder; EWOULDBLOCK is how that
    // case is told from a real error.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) {
            state_ = State::InUse;
            problem_ = "the saved game in " + folder.string() + " is in use by another running copy of the game";
        } else {
            problem_ = "cannot lock " + file.string() + ": " + ErrnoText(err);
        }
        return;
    }
    state_ = State::Held;
}

DataFolderLock::~DataFolderLock() {
    // The lock file itself stays in the folder; its presence alone does not mean the folder is in
    // use.
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine

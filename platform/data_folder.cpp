/*
 * Reads, writes and deletes small whole files under one folder. Each operation first passes its
 * name through Resolve, which turns it into a path inside the folder or refuses it with a log
 * entry. Write goes through a temporary file and a rename, and both Write and Delete finish by
 * syncing the containing folder. Failures come back as false or nullopt. SetPath must run before
 * the first access, since the folder is looked up afresh on every call.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A function-local static is built on first use, so SetPath works even from another file's static
// initialiser.
std::optional<fs::path>& CustomPath() {
    static std::optional<fs::path> path;
    return path;
}

std::string ErrnoText() { return std::generic_category().message(errno); }

// The file for `name`, or nullopt (logged) when the name is unusable.
std::optional<fs::path> Resolve(std::string_view name) {
    std::string_view relative = name;
    // Only one slash is dropped: "/Timer.txt" becomes "Timer.txt", while "//Timer.txt" is still
    // absolute and is refused below.
    if (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    const fs::path rel(relative);
    // Requiring a file name rejects "saves/", which names a folder. The loop then refuses "." and
    // ".." wherever they occur, so "a/../b" fails even though it would end up inside.
    bool valid = !rel.empty() && rel.is_relative() && rel.has_filename();
    for (const fs::path& part : rel)
        if (part == ".." || part == ".") valid = false;
    if (!valid) {
        Log::Error("Data folder: refused file name \"" + std::string(name) + "\" (it must stay inside the folder)");
        return std::nullopt;
    }
    return DataFolder::Path() / rel;
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // write() may accept fewer bytes than asked, so the loop advances by what was taken; a
        // call interrupted by a signal is simply repeated.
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename or removal has already happened by now, so a folder that cannot be opened does
    // not turn the operation into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void DataFolder::SetPath(fs::path folder) { CustomPath() = std::move(folder); }

fs::path DataFolder::Path() { return CustomPath() ? *CustomPath() : fs::current_path() / "data"; }

fs::path DataFolder::DefaultPath(std::string_view folderName) {
    const fs::path name(folderName);
    // The base directory rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / name;
    return fs::current_path() / (std::string(folderName) + "-data");
}

bool DataFolder::Exists(std::string_view name) {
    const auto file = Resolve(name);
    std::error_code ec;
    // The error_code overload makes a failed lookup answer false instead of throwing.
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> DataFolder::Read(std::string_view name) {
    const auto file = Resolve(name);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string content;
    // An empty file gives an empty string, which callers can tell apart from the nullopt of a
    // missing one.
    if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        Log::Error("Data folder: cannot read " + file->string());
        return std::nullopt;
    }
    return content;
}

bool DataFolder::Write(std::string_view name, std::string_view content) {
    const auto file = Resolve(name);
    if (!file) return false;
    const fs::path folder = file->parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("Data folder: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    // Write a temporary file, force it to disk, then rename it over the old
    // one: the rename is atomic, and syncing the folder makes it last.
    fs::path temp = *file;
    // The temporary file sits beside its target because a rename cannot cross file systems.
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Data folder: cannot write " + temp.string() + ": " + ErrnoText());
        return false;
    }
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // The text is taken now because close() may overwrite errno.
    const std::string error = written ? "" : ErrnoText();
    // close() can report a delayed write error, so its failure also keeps the old file in place.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::Error("Data folder: cannot write " + temp.string() + ": " + (written ? ErrnoText() : error));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file->c_str()) != 0) {
        Log::Error("Data folder: cannot replace " + file->string() + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool DataFolder::Delete(std::string_view name) {
    const auto file = Resolve(name);
    if (!file) return false;
    std::error_code ec;
    // A folder is not a regular file, so Delete leaves it alone even when it is empty.
    if (!fs::is_regular_file(*file, ec)) return false;
    if (!fs::remove(*file, ec)) {
        Log::Error("Data folder: cannot delete " + file->string() + ": " + ec.message());
        return false;
    }
    SyncFolder(file->parent_path());
    return true;
}

}  // namespace engine

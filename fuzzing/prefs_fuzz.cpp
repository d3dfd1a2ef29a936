// The preference store with outside input: the first byte picks
//   - a saved file: the rest is written as prefs.sqlite and opened as the game
//     opens it (a damaged file is moved aside, never a crash);
//   - values: the rest is split into keys and values (at NUL bytes) that go
//     in as strings, integers and floats and must come back unchanged.
// The saved file lives on /dev/shm (memory) when there is one: the game's own
// open, check and set-aside path runs as it is, without waiting on a disk
// (every write of the store is synced). SQLite (not built with the sanitizers)
// takes its memory straight from the C library instead of through
// AddressSanitizer's allocator, where it spent most of each run; every run
// must give all of it back (no connection or statement left open).
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs_store.h"

namespace fs = std::filesystem;

namespace {
fs::path Scratch() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path f = Scratch() / ("quizstudio-prefs-fuzz-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

void SavedFile(const std::string& bytes) {
    const fs::path file = Folder() / "prefs.sqlite";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove(e.path(), ec);
    std::ofstream(file, std::ios::binary) << bytes;
    engine::PrefsStore store(file);
    for (const auto& e : store.List()) store.GetString(e.key);
    store.GetInt("TotalCurrencyKey");
    store.SetInt("TotalCurrencyKey", 1);
    if (store.GetInt("TotalCurrencyKey") != 1) std::abort();
}

void Values(const std::string& bytes) {
    std::vector<std::string> parts(1);
    for (char c : bytes) {
        if (c == '\0' && parts.size() < 64) parts.emplace_back();
        else parts.back() += c;
    }
    engine::PrefsStore store;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& key = parts[i];
        const std::string& value = parts[i + 1];
        store.SetString(key, value);
        if (store.GetString(key) != value || !store.HasKey(key)) std::abort();
        int n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec == std::errc()) {
            store.SetInt(key, n);
            if (store.GetInt(key, n + 1 == 0 ? 1 : 0) != n) std::abort();
        }
        float f = 0;
        auto [fend, fec] = std::from_chars(value.data(), value.data() + value.size(), f);
        if (fec == std::errc() && f == f) {
            store.SetFloat(key, f);
            if (store.GetFloat(key) != f) std::abort();
        }
    }
    store.List();
    if (!parts.empty()) store.DeleteKey(parts[0]);
}
}  // namespace

// The C library's own allocator, below AddressSanitizer's interceptors.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
// Each block is preceded by its size (16 bytes keep the alignment).
constexpr size_t kHeader = 16;
void* Malloc(int n) {
    auto* block = static_cast<char*>(__libc_malloc(static_cast<size_t>(n) + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = static_cast<size_t>(n);
    return block + kHeader;
}
void Free(void* p) {
    if (p) __libc_free(static_cast<char*>(p) - kHeader);
}
void* Realloc(void* p, int n) {
    auto* block = static_cast<char*>(__libc_realloc(static_cast<char*>(p) - kHeader, static_cast<size_t>(n) + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = static_cast<size_t>(n);
    return block + kHeader;
}
int Size(void* p) { return p ? static_cast<int>(*reinterpret_cast<size_t*>(static_cast<char*>(p) - kHeader)) : 0; }
int Roundup(int n) { return (n + 7) & ~7; }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}
const sqlite3_mem_methods kLibcMemory = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kLibcMemory) != SQLITE_OK) std::abort();
    // SQLite's own lasting state (its start-up, the file system layer) is made
    // before the first run is measured.
    { engine::PrefsStore warm; }
    SavedFile("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const sqlite3_int64 before = sqlite3_memory_used();
    if (data[0] & 1)
        SavedFile(rest);
    else
        Values(rest);
    if (sqlite3_memory_used() != before) std::abort();  // something of SQLite's left open
    return 0;
}

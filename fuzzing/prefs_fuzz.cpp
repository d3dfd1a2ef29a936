// The preference store with outside input: the first byte picks
//   - a saved file: the rest is written as prefs.sqlite and opened as the game
//     opens it (a damaged file is moved aside, never a crash);
//   - values: the rest is split into keys and values (at NUL bytes) that go
//     in as strings, integers and floats and must come back unchanged.
// The saved file lives on /dev/shm (memory) when there is one: the game's own
// open, check and set-aside path runs as it is, without waiting on a disk
// (every write of the store is synced).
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        SavedFile(rest);
    else
        Values(rest);
    return 0;
}

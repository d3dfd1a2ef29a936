#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, String, Float };

// ReadOnly: the file is read and never written, nor anything beside it but
// SQLite's shared index (for `quizstudio prefs list` while a game may run).
enum class PrefsAccess { ReadWrite, ReadOnly };

// What was read back from a damaged store into the new one.
struct PrefsSalvage {
    bool happened = false;  // the store was damaged and set aside
    std::size_t kept = 0;   // values read back
    // Key ranges [from, to) that could not be read; an empty `to` runs to
    // the end. Empty when every value was read back.
    std::vector<std::pair<std::string, std::string>> unreadable;
    std::filesystem::path aside;  // the damaged copy
    bool complete() const { return happened && unreadable.empty(); }
    // True when `key` lies where the damage was: it may have held a value.
    bool MayHaveLost(std::string_view key) const;
};

// "int", "string" or "float".
std::string_view ToString(PrefType type);

// Integers, floats and strings under string keys, kept in one SQLite file.
// Each key holds one value of one type; reading it as another type gives the
// default, as in the usual engine preference stores. Every write is on disk
// when the call returns. Values read are remembered until this store changes
// them: another program writing the file meanwhile (a second
// process on the same file) is not seen for keys already read. Errors are logged, never thrown: the game keeps
// running with whatever the store can still do.
class PrefsStore {
public:
    struct Entry {
        std::string key;
        PrefType type;
        std::string value;  // the value as text (decimal for numbers)
        bool operator==(const Entry&) const = default;
    };

    // A store in memory only, for tools and tests.
    PrefsStore();
    // Opens or creates `dbFile`, creating its folders. A file that is not a
    // usable preferences database is moved aside as
    // "<name>.corrupt-<UTC time>" (with an error log; earlier copies stay) and
    // the store starts empty. A file that can be read but not written (a
    // read-only file or folder, a full disk) is copied into memory: the store
    // holds its values, changes last until exit, readOnly() is true. If the
    // file cannot be used at all, the store works in an empty memory store.
    // In both cases ok() is false and problem() says why. A write that fails
    // later (a full disk) turns the store into such a copy from then on:
    // the change and the ones after it last until exit, readOnly() is true.
    //
    // A damaged file's values are read back row by row, as far as they can
    // be, into the new store; salvage() says what was kept and what was lost.
    // The file, its log and its index must be regular files, never links; a
    // database that is not this game's (another program's tables or
    // application id) is left untouched and the store works in memory.
    // Stores the game creates carry kApplicationId.
    explicit PrefsStore(std::filesystem::path dbFile, PrefsAccess access = PrefsAccess::ReadWrite);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // False when values are not being kept where they were asked to be
    // (including after a write that failed).
    bool ok() const { return ok_; }
    // True when the store holds the file's values but cannot write them.
    bool readOnly() const { return readOnly_; }
    // Why ok() is false, for messages; empty while it is true.
    const std::string& problem() const { return problem_; }
    // Empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }
    const PrefsSalvage& salvage() const { return salvage_; }

    // After a failed write or a save that could not be written at opening:
    // writes every value into the file again if it can now be written, and
    // goes back to saving each change. True when the store is saving. Tried
    // by itself at each change; the game also tries at each scene load.
    bool TryToSaveAgain();

    // "QST1": marks a database as this game's preference store.
    static constexpr int kApplicationId = 0x51535431;

    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float def = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every entry, sorted by key (bytewise).
    std::vector<Entry> List() const;

    // SQLite's full integrity check of a store file, read without changing
    // it or anything beside it: "ok", or what is wrong.
    static std::string IntegrityCheck(const std::filesystem::path& dbFile);

private:
    struct Impl;
    void UseMemoryAfterFailure(const std::string& why);
    void UseCopyAfterFailure(const std::string& why);
    bool Check(bool written, std::string_view key);
    template <class Change>
    void Apply(std::string_view key, Change change);
    void OpenReadOnly();

    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    bool readOnly_ = false;
    bool retryable_ = false;  // the file is ours and may become writable
    bool holdsFile_ = false;  // the memory store began as a copy of the file
    std::string problem_;
    PrefsSalvage salvage_;
};

}  // namespace engine

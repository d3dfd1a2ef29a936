#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, String, Float };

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
    explicit PrefsStore(std::filesystem::path dbFile);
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

    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    bool readOnly_ = false;
    std::string problem_;
};

}  // namespace engine

/*
 * Carries out one action on the saved preferences and turns its outcome into an exit status: 0 for
 * success, 1 for a missing key, a damaged file or a save that cannot be used, 2 for a wrong
 * command. `check` is answered first, without the lock or an open store. The other actions pass
 * the same steps: a change takes the save's lock, a read does not, and then the store is opened
 * with matching access. For `set`, the two integer helpers decide whether the value is stored as a
 * number or as text.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <climits>
#include <ostream>

#include "app/runtime.h"
#include "platform/data_folder.h"
#include "platform/prefs_store.h"

namespace {
// The whole text must be used up: "-7" gives -7, while "12a" stops at the "a" and fails. A number
// too large for an int fails as well and leaves `out` unchanged.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Digits with an optional sign: a number, even when it does not fit an int.
bool LooksLikeInt(const std::string& s) {
    // Skips one sign. A lone "-" has no digit after it, so it counts as text.
    const size_t start = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return s.size() > start && s.find_first_not_of("0123456789", start) == std::string::npos;
}

// The count must match exactly, so surplus arguments are refused too. Callers return 2 on false.
bool NeedArgs(const std::vector<std::string>& args, size_t n, const std::string& usage, std::ostream& err) {
    if (args.size() == n) return true;
    err << "usage: quizstudio prefs " << usage << "\n";
    return false;
}
}  // namespace

int RunPrefsCommand(const std::filesystem::path& dataDir, const std::string& action,
                    const std::vector<std::string>& args, bool forceString, std::ostream& out, std::ostream& err) {
    const auto file = Runtime::PrefsFile(dataDir);
    if (action == "check") {
        // Read as it is: a damaged file is reported, not moved aside.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && engine::DataFolder::EntryProblem(file).empty()) {
            out << "no saved preferences at " << file.string() << "\n";
            return 0;
        }
        const std::string verdict = engine::PrefsStore::IntegrityCheck(file);
        out << verdict << "\n";
        return verdict == "ok" ? 0 : 1;
    }
    // Reading never writes, so it works while a game plays on the save; a
    // change needs the save to itself, or the running game would overwrite
    // it (and its read cache would never see it).
    const bool reads = action == "list" || action == "get";
    std::unique_ptr<engine::DataFolderLock> lock;
    // Declared before `store`, so the lock is released only after the store is closed.
    if (!reads && !(lock = Runtime::LockSave(dataDir, err))) return 1;
    std::error_code ec;
    if (reads && std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec)) {
        err << "quizstudio prefs: the saved preferences " << file.string() << " cannot be read: "
            << dataDir.string() << " is not a folder\n";
        return 1;
    }
    // With nothing saved yet, an empty list is a success but a missing key is not. The argument
    // count has not been checked at this point, hence the guard on args[0].
    if (reads && !std::filesystem::exists(file, ec) && engine::DataFolder::EntryProblem(file).empty()) {
        if (action == "list") return 0;
        err << "no such key: " << (args.empty() ? "" : args[0]) << "\n";
        return 1;
    }
    engine::PrefsStore store(file, reads ? engine::PrefsAccess::ReadOnly : engine::PrefsAccess::ReadWrite);
    if (!store.ok()) {
        err << "quizstudio prefs: the saved preferences " << file.string() << " cannot be "
            << (reads ? "read" : "changed") << ": " << store.problem() << "\n";
        return 1;
    }
    if (action == "list") {
        for (auto& e : store.List()) out << e.key << "\t" << engine::ToString(e.type) << "\t" << e.value << "\n";
        return 0;
    }
    if (action == "get") {
        if (!NeedArgs(args, 1, "get KEY", err)) return 2;
        for (auto& e : store.List())
            if (e.key == args[0]) {
                out << e.value << "\n";
                return 0;
            }
        err << "no such key: " << args[0] << "\n";
        return 1;
    }
    if (action == "set") {
        if (!NeedArgs(args, 2, "set KEY VALUE [--string]", err)) return 2;
        int v = 0;
        // "42" is stored as an integer and "abc" as text. "99999999999" is all digits but fits no
        // int, so it is refused rather than quietly becoming text.
        if (!forceString && !ParseInt(args[1], v) && LooksLikeInt(args[1])) {
            err << "quizstudio prefs: " << args[1] << " is beyond the integer range (" << INT_MIN << " to " << INT_MAX
                << "); use --string to store it as text\n";
            return 2;
        }
        if (!forceString && ParseInt(args[1], v))
            store.SetInt(args[0], v);
        else
            store.SetString(args[0], args[1]);
        return 0;
    }
    if (action == "delete") {
        if (!NeedArgs(args, 1, "delete KEY", err)) return 2;
        // Looked up first so that a mistyped key is reported with status 1.
        if (!store.HasKey(args[0])) {
            err << "no such key: " << args[0] << "\n";
            return 1;
        }
        store.DeleteKey(args[0]);
        return 0;
    }
    if (action == "reset") {
        store.DeleteAll();
        return 0;
    }
    err << "unknown prefs action: " << action << " (list, get, set, delete, reset, check)\n";
    return 2;
}

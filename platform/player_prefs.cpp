/*
 * Forwards the static preference calls to one process-wide store, held in a function-local state.
 * Value calls go through Store(), which makes an in-memory store when there is none; the status
 * calls read the state directly and never create one. Open swaps in a file-backed store, and Close
 * drops it, so the next value call starts empty.
 */
#include "platform/player_prefs.h"

#include <memory>

#include "platform/data_folder.h"

namespace engine {
namespace {

struct State {
    std::unique_ptr<PrefsStore> store;
    // Set by Open even when opening fails, so SaveProblem can tell a failed file from a store that
    // was never meant to have one.
    bool fromFile = false;
    bool salvageDismissed = false;
};

State& Current() {
    static State state;
    return state;
}

PrefsStore& Store() {
    State& s = Current();
    if (!s.store) s.store = std::make_unique<PrefsStore>();
    return *s.store;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dbFile) {
    State& s = Current();
    s.store.reset();  // close the old connection before opening, in case it is the same file
    s.store = std::make_unique<PrefsStore>(dbFile);
    s.fromFile = true;
    // A notice dismissed for an earlier file must not hide the salvage report of this one.
    s.salvageDismissed = false;
    return s.store->ok();
}

void PlayerPrefs::Close() {
    State& s = Current();
    s.store.reset();
    s.fromFile = false;
}

bool PlayerPrefs::IsOpen() {
    const State& s = Current();
    return s.fromFile && s.store && s.store->ok();
}

std::string PlayerPrefs::SaveProblem() {
    const State& s = Current();
    if (!s.fromFile || !s.store) return "";
    // A healthy store can still leave a data folder file unwritten, so that problem is reported
    // here.
    if (s.store->ok()) return DataFolder::WriteProblem();
    return s.store->problem().empty() ? "the preferences cannot be written" : s.store->problem();
}

bool PlayerPrefs::RetrySaving() {
    State& s = Current();
    // Both retries run before the results are combined; a direct && would skip the store whenever
    // the files failed.
    const bool files = DataFolder::RetryPending();
    // With no file asked for there is nothing to save, which counts as success.
    const bool store = !s.fromFile || !s.store || s.store->TryToSaveAgain();
    return files && store;
}

PrefsSalvage PlayerPrefs::Salvage() {
    const State& s = Current();
    return s.fromFile && s.store && !s.salvageDismissed ? s.store->salvage() : PrefsSalvage{};
}

void PlayerPrefs::DismissSalvage() { Current().salvageDismissed = true; }

int PlayerPrefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
std::vector<PrefsStore::Entry> PlayerPrefs::List() { return Store().List(); }

}  // namespace engine

/*
 * Supplies names for the bots and keeps the player's own. The first instance to wake loads two
 * name lists from resources, and bot names are drawn from them at random. The player's name lives
 * in the preference store, and each write through the setter notifies the listeners.
 */
#include "services/usernames_manager.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/text_limit.h"

engine::Ref<UsernamesManager> UsernamesManager::instance;
UsernameChangeEvent UsernamesManager::onPlayerUsernameChange;

namespace {
constexpr const char* kDefaultUsername = "You";
}

void UsernamesManager::Awake() {
    if (instance) {
        engine::Log::Warning("A singleton can only be instantiated once!");
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    LoadLists();
}

void UsernamesManager::OnDestroy() {
    // Guarded because a rejected duplicate is destroyed as well, and must not clear the reference
    // to the first instance.
    if (instance.get() == this) instance = nullptr;
}

// Splits at every tab or newline and keeps empty pieces: "Ann\tBob\n" gives "Ann", "Bob" and an
// empty name.
std::vector<std::string> UsernamesManager::SplitNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find_first_of("\t\n", start);
        const std::string_view piece =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        names.push_back(engine::CutText(piece, kNameLengthLimit));
        if (end == std::string::npos) return names;
        start = end + 1;
    }
}

// A missing resource gives an empty list; an empty text gives one empty name.
// The bots then play unnamed, which is no error; it is noted once per run in
// the log file, naming the list (the lists are read again on every load).
std::vector<std::string> UsernamesManager::LoadList(const std::string& resource) {
    static std::set<std::string> reported;
    auto text = engine::Resources::LoadText(resource);
    std::vector<std::string> names = text ? SplitNames(*text) : std::vector<std::string>{};
    // Usable means at least one name has a visible character. The lambda takes unsigned char
    // because isspace is undefined for negative values, which UTF-8 bytes can be in a plain char.
    const bool usable = std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return std::any_of(n.begin(), n.end(), [](unsigned char c) { return !std::isspace(c); });
    });
    // The name is inserted only when the list is unusable, and a repeat insertion reports false,
    // which keeps the message to one.
    if (!usable && reported.insert(resource).second)
        engine::Log::Info(fmt::format("names list '{}' is {}; the bots get no name from it", resource,
                                       text ? "empty" : "missing or unreadable"));
    return names;
}

void UsernamesManager::LoadLists() {
    botsUsernamesListWomen = LoadList(botsUsernamesWomen);
    botsUsernamesListMan = LoadList(botsUsernamesMen);
}

std::string UsernamesManager::getnameBot(bool men) const {
    // Both lists must be filled: if either is empty, bots of both kinds go unnamed.
    if (botsUsernamesListMan.empty() || botsUsernamesListWomen.empty()) return "";
    const auto& list = men ? botsUsernamesListMan : botsUsernamesListWomen;
    return list[engine::Random::Range(0, static_cast<int>(list.size()))];
}

std::string UsernamesManager::PlayerUsername() {
    std::string stored = engine::PlayerPrefs::GetString(playerUsername_saveKey, "");
    if (!stored.empty()) return stored;
    // The first read therefore stores the default and notifies listeners, as a rename would.
    SetPlayerUsername(kDefaultUsername);
    return kDefaultUsername;
}

void UsernamesManager::SetPlayerUsername(const std::string& value) {
    // Stored before the event, so a listener that calls PlayerUsername() gets the new name.
    engine::PlayerPrefs::SetString(playerUsername_saveKey, value.empty() ? kDefaultUsername : value);
    if (onPlayerUsernameChange.HasListeners()) onPlayerUsernameChange.Invoke();
}

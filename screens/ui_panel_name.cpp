/*
 * Turns a panel name into text through a table in enum order, so a value added to the enum needs
 * its string at the matching place.
 */
#include "screens/ui_panel_name.h"

#include <array>
#include <string>

const char* ToString(UIPanelName name) {
    static constexpr std::array<const char*, 27> kNames = {
        "UNDEFINED",      "TITLE_SCREEN",     "GAMEPLAY",
        "ASK_REVIVE",     "GAME_OVER",        "LEVEL_SUCCESS",
        "SHOP",           "OFFER_CASH",       "OFFLINE_REWARD",
        "LOTTERY",        "IO_SESSION_END",   "IO_DEAD",
        "LOOT_BOX",       "BONUS_LEVEL",      "LOADING",
        "POPUP",          "PREMIUM_OFFER",    "TUTO_UNLOCKED_CHALLENGES",
        "TUTO_UNLOCKED_SHOP", "TUTO_UNLOCKED_LOTTERY", "POPUP_UNLOCK",
        "RATE_PANEL",     "TREASURE_ROOM",    "LEADERBOARD",
        "GO_TO_CHEST_ROOM", "MYSTERY",        "LEAGUE",
    };
    // Values start at -1, so UNDEFINED maps to entry 0 and LEAGUE, 25, to the last, 26.
    int i = static_cast<int>(name) + 1;
    if (i >= 0 && i < static_cast<int>(kNames.size())) return kNames[i];
    // A value cast from an unknown number: show the number itself.
    static thread_local std::string number;
    // The returned pointer holds until the next unknown value on this thread.
    number = std::to_string(static_cast<int>(name));
    return number.c_str();
}

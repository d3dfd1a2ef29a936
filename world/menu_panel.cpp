#include "world/menu_panel.h"

#include <algorithm>
#include <cctype>

#include "match/game_manager.h"
#include "match/player_script.h"

namespace {
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void Menu_Panel::Start() { gm = GameManager::instance; }

void Menu_Panel::ChangeName() {
    if (!field || !gm || !gm->player) return;
    PlayerScript& player = *gm->player;
    if (IsBlank(field->text))
        field->text = player.namePlayerSave;  // keep the current name
    else
        player.ChangeNamePlayer(field->text);
}

void Menu_Panel::CheckLeagueButton(bool access) {
    if (buttonleague) buttonleague->interactable = access;
    if (infoAccessLeague) infoAccessLeague->SetActive(access);
    if (infoNoAccessLeague) infoNoAccessLeague->SetActive(!access);
}

void Menu_Panel::NotificationShop(bool NotiON) {
    if (notificationShop) notificationShop->SetActive(NotiON);
}

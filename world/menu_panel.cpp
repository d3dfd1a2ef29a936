/*
 * Passes name edits and league requests from the title screen to the match director, and shows the
 * league and shop state it is given. ChangeName uses the handle taken in Start and does nothing
 * while it is unset.
 */
#include "world/menu_panel.h"

#include <algorithm>
#include <cctype>

#include "director/match_director.h"
#include "platform/log.h"
#include "screens/ui_controller.h"

namespace {
// An empty string counts as blank too. The unsigned char parameter keeps isspace defined for bytes
// above 127.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void Menu_Panel::Start() { gm = MatchDirector::instance; }

void Menu_Panel::ChangeName() {
    if (!field || !gm) return;
    if (IsBlank(field->text))
        field->text = gm->PlayerName();  // keep the current name
    else
        gm->ChangePlayerName(field->text);
}

void Menu_Panel::OpenLeague() {
    const UIController* ui = UIController::Instance.get();
    // The count test guards at(), which throws on a missing key.
    const bool hasLeague = ui && ui->listUI.count(UIPanelName::LEAGUE) && ui->listUI.at(UIPanelName::LEAGUE);
    if (!hasLeague) {
        engine::Log::Warning("The league screen is not available yet");
        return;
    }
    if (MatchDirector::instance) MatchDirector::instance->DisplayLeague(true);
}

void Menu_Panel::CheckLeagueButton(bool access) {
    if (buttonleague) buttonleague->interactable = access;
    if (infoAccessLeague) infoAccessLeague->SetActive(access);
    if (infoNoAccessLeague) infoNoAccessLeague->SetActive(!access);
}

void Menu_Panel::NotificationShop(bool NotiON) {
    if (notificationShop) notificationShop->SetActive(NotiON);
}

/*
 * Runs the league map: it sorts the localisations into unlocked and locked from the player prefs,
 * picks an unlocked one as current and turns the globe to it. Awake loads the chrono, then Start
 * sorts, chooses and shows. Later changes of place go through SetCurrentLocalisation, which stores
 * the choice, refreshes the league screen and starts the turn; the info reappears when the turn
 * ends. Finishing a match stores its result and starts the chrono.
 */
#include "world/world_script.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "screens/ui_controller.h"
#include "services/vibration_manager.h"
#include "world/level_manager_game.h"

using engine::PlayerPrefs;

void WorldScript::Awake() {
    startTimer = 0.0;
    LoadTimer();
}

// --- before the first frame ------------------------------------------------------

void WorldScript::Start() {
    lvlM = LevelManager::Game();
    uiC = UIController::Instance.get();
    if (listLocalisation.empty()) {
        engine::Log::Error("The league has no localisation");
        return;
    }
    // Sorting comes first because it leaves at least one unlocked entry, which ChooseCurrent takes
    // with front().
    SortLocalisations();
    ChooseCurrent();
    DisplayInfoLocalisation(currentLoc);
    transform().SetLocalEulerAngles(currentLoc.angle);
    SetProgress();
    InitUI();
}

// Rebuilds both lists from the stored flags, keeping designer order in each, so it can run again
// after a reset. The lists hold copies of the entries in listLocalisation, which must not be
// empty.
void WorldScript::SortLocalisations() {
    listLocalisationAvailable.clear();
    listLocalisationNotAvailable.clear();
    for (const Localisation& loc : listLocalisation) {
        if (loc.location) loc.location->Init(loc.IDLocalisation, false);
        auto& list = PlayerPrefs::GetInt(loc.IDLocalisation, 0) == 1 ? listLocalisationAvailable
                                                                     : listLocalisationNotAvailable;
        list.push_back(loc);
    }
    if (listLocalisationAvailable.empty()) {
        // First run: the journey starts at the first localisation.
        PlayerPrefs::SetInt(listLocalisation.front().IDLocalisation, 1);
        listLocalisationAvailable.push_back(listLocalisation.front());
        // Every entry is in the locked list at this point, so its first element is the one just
        // unlocked.
        listLocalisationNotAvailable.erase(listLocalisationNotAvailable.begin());
    }
}

// A stored "CurrentLoc" that names no unlocked localisation (the list changed,
// or every localisation was locked again) would leave the map without a
// current pin: the league goes on at the first unlocked one instead.
void WorldScript::ChooseCurrent() {
    const std::string first = listLocalisationAvailable.front().IDLocalisation;
    const std::string stored = PlayerPrefs::GetString(kCurrentLocKey, first);
    if (const Localisation* found = GetLocalisation(stored)) {
        currentLoc = *found;
        return;
    }
    engine::Log::Warning(fmt::format("CurrentLoc \"{}\" names no unlocked localisation; the league goes on at \"{}\"",
                                     stored, first));
    currentLoc = listLocalisationAvailable.front();
    PlayerPrefs::SetString(kCurrentLocKey, first);
}

// Searches the unlocked list only. The pointer goes into that vector and may dangle once the
// vector changes, so the caller copies the entry at once.
const WorldScript::Localisation* WorldScript::GetLocalisation(const std::string& id) const {
    for (const Localisation& loc : listLocalisationAvailable)
        if (loc.IDLocalisation == id) return &loc;
    return nullptr;
}

void WorldScript::DisplayInfoLocalisation(const Localisation& loc) {
    if (uiC) {
        uiC->SetRewardedleague(loc.location.get());
        uiC->DisplayInfoLeague(true);
    }
    if (loc.location) loc.location->DisplayInfo(true);
}

int WorldScript::WonCount() const {
    int won = 0;
    for (const Localisation& loc : listLocalisationAvailable)
        if (loc.location && loc.location->win()) ++won;
    return won;
}

void WorldScript::SetProgress() {
    if (uiC) uiC->InitProgressLeague(WonCount(), static_cast<int>(listLocalisation.size()));
}

void WorldScript::InitUI() {
    if (uiC)
        uiC->InitLeagueUI(PlayerPrefs::GetInt(valueAvailable, 1) == 1, PlayerPrefs::GetInt(valuePPLeagueWin, 0) == 1);
}

// --- turning the globe --------------------------------------------------------------

void WorldScript::MoveToPin(const Localisation& loc) {
    engine::Tweens::Cancel(idRotWorld);
    engine::Ref<WorldScript> self(this);
    // Copied because loc may refer to a list entry or a local that is gone when the turn ends;
    // self is tested there for a similar reason.
    Localisation target = loc;
    idRotWorld = engine::Tweens::RotateLocal(gameObject(), loc.angle, kTurnTime).SetOnComplete([self, target] {
        if (!self) return;
        VibrationManager::VibrateMedium();
        self->DisplayInfoLocalisation(target);
    });
}

// Stops a running turn and hides the current info but leaves currentLoc as it is, so BackToCurrent
// can return to it.
void WorldScript::StartMoveWorld() {
    engine::Tweens::Cancel(idRotWorld);
    if (currentLoc.location) currentLoc.location->DisplayInfo(false);
    if (uiC) uiC->DisplayInfoLeague(false);
}

void WorldScript::BackToCurrent() { MoveToPin(currentLoc); }

void WorldScript::BackToClosest(const engine::GameObject& pointCheck) {
    const glm::vec3 point = pointCheck.transform().position();
    const Localisation* best = nullptr;
    float bestDistance = 0.0f;
    // Distances 5, 3 and 3 select the second entry. Locked entries are not considered, and with no
    // usable pivot the current place stays and no turn starts.
    for (const Localisation& loc : listLocalisationAvailable) {
        if (!loc.location || !loc.location->pivotEarth) continue;
        const float d = glm::distance(loc.location->pivotEarth->transform().position(), point);
        if (!best || d < bestDistance) {  // strict: the earlier one wins a tie
            best = &loc;
            bestDistance = d;
        }
    }
    if (best) SetCurrentLocalisation(*best);
}

void WorldScript::SetCurrentLocalisation(const Localisation& loc) {
    // The old pin is closed while currentLoc still names it.
    if (currentLoc.location) {
        if (uiC) uiC->DisplayInfoLeague(false);
        currentLoc.location->DisplayInfo(false);
    }
    currentLoc = loc;
    PlayerPrefs::SetString(kCurrentLocKey, loc.IDLocalisation);
    // Reads the stored play and win flags, so callers that change them must do so before coming
    // here.
    InitUI();
    MoveToPin(loc);
}

// --- unlocking ---------------------------------------------------------------------

void WorldScript::UnlockRegion(bool random) {
    // Both flags are written before the move below, whose InitUI reads them: the screen is then
    // told that play is available and there is no last win.
    PlayerPrefs::SetInt(valuePPLeagueWin, 0);
    PlayerPrefs::SetInt(valueAvailable, 1);
    timerNextRegion.timerActivate = false;
    SaveTimer();  // a crash now must not bring the chrono back
    if (!listLocalisationNotAvailable.empty())
        UnlockNext(random);
    else
        MoveToOther();
    SetProgress();
    VibrationManager::VibrateMedium();
}

void WorldScript::UnlockNext(bool random) {
    const int count = static_cast<int>(listLocalisationNotAvailable.size());
    const int index = random ? engine::Random::Range(0, count) : 0;
    // A copy, since the erase below would invalidate a reference into the list.
    Localisation loc = listLocalisationNotAvailable[index];
    listLocalisationAvailable.push_back(loc);
    PlayerPrefs::SetInt(loc.IDLocalisation, 1);
    listLocalisationNotAvailable.erase(listLocalisationNotAvailable.begin() + index);
    SetCurrentLocalisation(loc);
}

// Every localisation is unlocked: the next match is at another one, drawn
// uniformly among the others (one draw, so it always ends). With a single
// localisation there is no other: the league stays where it is.
void WorldScript::MoveToOther() {
    // An entry is left out only when both pin and ID match the current one. From A, B and C with B
    // current, the draw is between A and C.
    std::vector<Localisation> others;
    for (const Localisation& loc : listLocalisationAvailable)
        if (loc.location.get() != currentLoc.location.get() || loc.IDLocalisation != currentLoc.IDLocalisation)
            others.push_back(loc);
    if (others.empty()) {
        engine::Log::Warning("The league has a single localisation: the next match is played there again");
        SetCurrentLocalisation(currentLoc);
        return;
    }
    SetCurrentLocalisation(others[engine::Random::Range(0, static_cast<int>(others.size()))]);
}

// Every localisation is locked again; the map then starts over as on a first
// run (the first localisation unlocked and current), so that a current pin
// always exists.
void WorldScript::ResetLoc() {
    for (const Localisation& loc : listLocalisation) PlayerPrefs::SetInt(loc.IDLocalisation, 0);
    if (listLocalisation.empty()) return;
    if (currentLoc.location) currentLoc.location->DisplayInfo(false);
    SortLocalisations();
    // Only the first localisation is unlocked now, so a stored choice of another one is replaced
    // by the first.
    ChooseCurrent();
    SetCurrentLocalisation(currentLoc);
    SetProgress();
}

// --- the chrono ----------------------------------------------------------------------

void WorldScript::FinishCurrentLocalisation(bool playerWin) {
    // The result is only stored here; InitUI passes it to the screen when it next runs.
    // StartChrono then stores 0 under valueAvailable, so play reads as not available until an
    // unlock sets it back.
    PlayerPrefs::SetInt(valuePPLeagueWin, playerWin ? 1 : 0);
    PlayerPrefs::SetInt("Finish_" + currentLoc.IDLocalisation, 1);
    StartChrono();
}

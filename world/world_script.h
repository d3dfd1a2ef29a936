#pragma once
// The league's world map, on the globe object (turning the globe is turning
// this component's object): the localisations in unlock order, which are
// unlocked and which is current, the turn to a pin, and the chrono that gates
// the next league match, kept in "/Timer.txt" across runs. It reaches the
// league screen only through the panel controller's forwards.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "world/chrono_file.h"
#include "world/script_localisation.h"

class LevelManagerGame;
class UIController;

class WorldScript : public engine::Behaviour<WorldScript> {
public:
    struct Localisation {
        std::string IDLocalisation;
        engine::Ref<ScriptLocalisation> location;
        glm::vec3 angle{0.0f};
        bool operator==(const Localisation& o) const {
            return IDLocalisation == o.IDLocalisation && location.get() == o.location.get() && angle == o.angle;
        }
    };
    using Timer = ChronoRecord;

    static constexpr const char* valuePPLeagueWin = "LastLeagueWin";
    static constexpr const char* valueAvailable = "availaiblePlay";
    static constexpr const char* kCurrentLocKey = "CurrentLoc";
    static constexpr float kTurnTime = 0.5f;

    engine::Ref<UIController> uiC;
    engine::Ref<LevelManagerGame> lvlM;
    std::vector<Localisation> listLocalisation;  // designer, in unlock order
    std::vector<Localisation> listLocalisationNotAvailable;
    std::vector<Localisation> listLocalisationAvailable;
    int idRotWorld = -1;
    Localisation currentLoc;
    std::vector<engine::Ref<engine::Text>> timerText;
    std::vector<engine::Ref<engine::GameObject>> ButtonReward;          // while the chrono runs
    std::vector<engine::Ref<engine::GameObject>> ButtonRewardNoReward;  // once it has run out
    int secondsToCompleteNextRegion = 10;
    double startTimer = 0.0;  // 1970-01-01 00:00:00
    Timer timerNextRegion;
    double timeLeft = 0.0;    // seconds; not stored

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

    Localisation GetCurrentLocalisation() const { return currentLoc; }
    void StartMoveWorld();
    void BackToCurrent();
    void BackToClosest(const engine::GameObject& pointCheck);
    void SetCurrentLocalisation(const Localisation& loc);
    void UnlockRegion(bool random);
    void ResetLoc();
    void FinishCurrentLocalisation(bool playerWin);
    void SaveTimer();
    void LoadTimer();
    void StopChrono();
    void StartChrono();
    void UpdateChrono();
    void EndChrono();

    // The whole remaining time, hours not wrapped at a day: 25 h reads
    // "25:00:00". Negative times read as zero.
    static std::string FormatRemaining(double seconds);
    int UnlockedCount() const { return static_cast<int>(listLocalisationAvailable.size()); }
    int WonCount() const;

private:
    void SortLocalisations();
    void ChooseCurrent();
    const Localisation* GetLocalisation(const std::string& id) const;
    void DisplayInfoLocalisation(const Localisation& loc);
    void MoveToPin(const Localisation& loc);
    void SetProgress();
    void InitUI();
    void UnlockNext(bool random);
    void MoveToOther();
};

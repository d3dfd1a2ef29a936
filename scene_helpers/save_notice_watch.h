#pragma once
// Keeps the "PROGRESS CANNOT BE SAVED" band in step with the save: up in the
// frame a write fails (the store or a file of the data folder), down again
// once a retry has saved everything.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ref.h"

class SaveNoticeWatch : public engine::Behaviour<SaveNoticeWatch> {
public:
    engine::Ref<engine::GameObject> band;
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh() {
        if (!band) return;
        const bool failing = !engine::PlayerPrefs::SaveProblem().empty();
        if (band->activeSelf() != failing) band->SetActive(failing);
    }
};

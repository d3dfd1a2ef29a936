#pragma once
// One cell of a progress grid (a seat's row of questions, or a row of the
// results board): shows one marker per outcome of its question.
#include <map>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class ElementGrid : public engine::Behaviour<ElementGrid> {
public:
    // Also a contestant's state for the question in play.
    enum class State : int { normal = 0, current = 1, validate = 2, wrong = 3 };

    struct StateObj {
        State state = State::normal;
        engine::Ref<engine::GameObject> stateObj;  // a child of the cell
    };

    std::vector<StateObj> listState;  // designer: one marker per state (none needed for normal)
    std::map<State, engine::Ref<engine::GameObject>> dicoState;
    State currentState = State::normal;
    // Designer: the scale at which a right or wrong mark lands over its
    // contestant before it flies into the cell.
    float spawnScale = 13.0f;
    // A mark's child shown once the mark rests in its cell (a filled cell
    // with a big glyph), hidden while it lands over the contestant.
    static constexpr const char* kSettledName = "Settled";

    // Registers the markers and hides them all.
    void Init();
    // Seat grid: right and wrong markers fly in from posToSpawn (null: from
    // where they stand).
    void SetState(State state, engine::GameObject* posToSpawn);
    // Results board: the marker pops in place, without haptic.
    void SetState(State state);
    static void ShowSettled(engine::GameObject& marker, bool on);

    // The marker of a state, or null.
    engine::GameObject* Marker(State state) const;

    static const char* StateName(State state);

private:
    void HidePrevious();
    void FlyIn(engine::GameObject& marker, engine::GameObject* posToSpawn);
};

#pragma once
// The one way in to the match for the panels, the world, the HUD's controls
// and the economy and rewards code: the operations they call on the match
// director, which GameManager implements. Header only, so that callers need
// nothing of match/ at link time.
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// The question record (director/qa.h); callers hold it by shared reference.
class QA;
using QAPtr = std::shared_ptr<QA>;

class MatchDirector;

// The live director: reads null once the component that registered
// itself is destroyed (every match ends with a scene reload).
class MatchDirectorHandle {
public:
    MatchDirector* get() const { return owner_ ? director_ : nullptr; }
    MatchDirector* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Set(engine::Component& owner, MatchDirector& director) {
        owner_ = &owner;
        director_ = &director;
    }

private:
    engine::Ref<engine::Component> owner_;
    MatchDirector* director_ = nullptr;
};

class MatchDirector {
public:
    using Handle = MatchDirectorHandle;
    inline static Handle instance;

    // Title screen and end screens.
    virtual void StartGame() = 0;
    virtual void RestartGame() = 0;
    // A new match in a fresh scene: the scene reloads and the new one starts
    // the match at once (StartGame on a finished match would keep its state).
    virtual void ReplayAfterReload() = 0;
    virtual void DisplayLeague(bool display) = 0;
    virtual void DisplaySetting(bool display) = 0;

    // True from the play control until the last question is scored: the
    // only time the back key pauses (a finished match keeps its result).
    virtual bool MatchInPlay() const = 0;

    // A question in play.
    virtual void ReflectionOpponents() = 0;
    virtual void PlayerReplyAnswer(bool goodAnswer) = 0;
    virtual void AddScoreToPlayers(bool alreadySetAnswer) = 0;
    virtual int ScorePlayer() const = 0;

    // The player's seat wears the shop's equipped skin and podium (the
    // templates themselves; the seat builds its own copies).
    virtual void SetPlayerSkin(const engine::GameObject& skin) = 0;
    virtual void SetPlayerPodium(const engine::GameObject& podium) = 0;

    // The player's seat name (the title screen's name field).
    virtual std::string PlayerName() const = 0;
    virtual void ChangePlayerName(const std::string& name) = 0;

protected:
    MatchDirector() = default;
    MatchDirector(const MatchDirector&) = default;
    MatchDirector& operator=(const MatchDirector&) = default;
    ~MatchDirector() = default;
};

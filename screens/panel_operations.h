#pragma once
// What the panel controller forwards to the panels that live outside
// screens/ (the title and league screens in world/, the end screens in match/): each such
// panel implements its interface, so the controller needs only these
// declarations and links against nothing of theirs. A panel that gains a
// forward adds it here.
class ScriptLocalisation;
namespace engine {
class Component;
}

class TitleScreenOperations {
public:
    virtual void CheckLeagueButton(bool access) = 0;
    virtual void NotificationShop(bool NotiON) = 0;

protected:
    ~TitleScreenOperations() = default;
};

class SuccessScreenOperations {
public:
    virtual void SetButtonCurrency(int amount) = 0;
    virtual void DisplayLeagueSuccess(ScriptLocalisation* item) = 0;
    // The league reward on offer (a shop item), for the reward's button.
    virtual engine::Component* ItemToUnlock() const = 0;

protected:
    ~SuccessScreenOperations() = default;
};

class GameOverScreenOperations {
public:
    virtual void Init(bool isLeague, int amount) = 0;

protected:
    ~GameOverScreenOperations() = default;
};

class LeagueScreenOperations {
public:
    virtual void InitProgress(int current, int max) = 0;
    virtual void SetProgress(int current, int max) = 0;
    virtual void InitRewarded(ScriptLocalisation* item) = 0;
    virtual void InitUI(bool available, bool winLastLeague) = 0;
    virtual void DisplayInfo(bool display) = 0;

protected:
    ~LeagueScreenOperations() = default;
};

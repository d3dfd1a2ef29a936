#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The social SDK. While its own screens cover the game it reports the game
// hidden (false) and, when they close, shown again (true).
class Social {
public:
    using InitializedCallback = std::function<void()>;
    using GameShownCallback = std::function<void(bool isGameShown)>;

    virtual ~Social() = default;
    virtual bool IsInitialized() = 0;
    virtual void Initialize(InitializedCallback onInitialized, GameShownCallback onGameShown) = 0;
    // The SDK's app-activation event.
    virtual void ActivateApp() = 0;
};

// Test double: calls in order as text ("IsInitialized()", "Initialize()",
// "ActivateApp()"); `initialized` answers IsInitialized; the Fire* methods
// call the callbacks given to Initialize.
class RecordingSocial : public Social {
public:
    bool IsInitialized() override;
    void Initialize(InitializedCallback onInitialized, GameShownCallback onGameShown) override;
    void ActivateApp() override { calls.push_back("ActivateApp()"); }

    // Sets `initialized` to `succeeded`, then calls the completion callback.
    bool FireInitialized(bool succeeded = true);
    bool FireGameShown(bool isGameShown);

    std::vector<std::string> calls;
    bool initialized = false;
    InitializedCallback onInitialized;
    GameShownCallback onGameShown;
};

// Desktop: initialises at once (completion called before Initialize returns)
// and logs its events at info level. The window reports the game hidden
// while it is minimised or out of focus (SetGameShown).
class DesktopSocial : public Social {
public:
    bool IsInitialized() override { return initialized_; }
    void Initialize(InitializedCallback onInitialized, GameShownCallback onGameShown) override;
    void ActivateApp() override;
    // Tells the game, once per change, whether it is shown.
    void SetGameShown(bool shown);

private:
    bool initialized_ = false;
    bool shown_ = true;
    GameShownCallback onGameShown_;
};

}  // namespace engine

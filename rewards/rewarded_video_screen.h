#pragma once
// RewardedVideoScreen: draws the video the desktop ad network is playing, a
// trailer of the game itself (its studios, its shop) in motion with a
// countdown to the reward, and the close control once the network allows it.
// It belongs to the video service's object and survives scene reloads.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class RewardedVideoScreen : public engine::Behaviour<RewardedVideoScreen> {
public:
    struct Trailer {
        std::string title, subtitle;
        glm::vec4 background{0.16f, 0.1f, 0.42f, 1.0f};
        glm::vec4 accent{1.0f, 0.78f, 0.24f, 1.0f};
    };

    // Designer texts ("{}" in rewardText is the seconds left).
    std::string rewardText = "Reward in {} s";
    std::string doneText = "Reward earned!";
    std::string closeText = "CLOSE";
    std::string closeEarlyText = "CLOSE (NO REWARD)";
    std::vector<Trailer> trailers;

    // Built by the scene.
    engine::Ref<engine::GameObject> root;  // shown while a video plays
    engine::Ref<engine::Image> background;
    std::vector<engine::Ref<engine::Image>> stripes;
    std::vector<engine::Ref<engine::Image>> podium;  // base, body, buzzer
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> subtitle;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> progress;  // fill along the bottom
    engine::Ref<engine::Image> ring;      // radial countdown
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::Text> closeCaption;

    void Awake() override;
    void Update() override;
    // The close control's press.
    void Close();
    bool showing() const { return root && root->activeSelf(); }

private:
    void Animate(int trailer, float elapsed, float length, bool closable);
};

#pragma once
// The pause control shows only while a match is in play: after the last
// question is scored a pause would do nothing, so the control fades out and
// takes no presses or focus.
#include "director/match_director.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class PauseControl : public engine::Behaviour<PauseControl> {
public:
    void LateUpdate() override {
        const bool inPlay = !MatchDirector::instance || MatchDirector::instance->MatchInPlay();
        if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) {
            group->alpha = inPlay ? 1.0f : 0.0f;
            group->blocksRaycasts = inPlay;
        }
        if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = inPlay;
    }
};

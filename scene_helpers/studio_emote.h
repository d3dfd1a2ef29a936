#pragma once
// StudioEmote: an emote copied above a seat pops in, rises and removes itself,
// so a match's emotes do not pile up in the studio.
#include "platform/component.h"

class StudioEmote : public engine::Behaviour<StudioEmote> {
public:
    float popTime = 0.25f;
    float rise = 0.8f;       // world units
    float lifetime = 1.4f;   // seconds until removed

    void Start() override;
};

#pragma once
// The treasure room's controls and the key found in play (the rewarded
// ones, which pay keys after a video, are in rewards/tr_rewarded_buttons.h).
#include "platform/component.h"

// The key of a won match: collecting it adds one key.
class TR_Key : public engine::Behaviour<TR_Key> {
public:
    void RecoltKey();
};

class TR_GoToChestRoomButton : public engine::Behaviour<TR_GoToChestRoomButton> {
public:
    void Action() {}
};

class TR_NoThanksButton : public engine::Behaviour<TR_NoThanksButton> {
public:
    void Action();
};

class TR_HomeButton : public engine::Behaviour<TR_HomeButton> {
public:
    void Action();
};

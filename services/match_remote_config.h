#pragma once
// Remote configuration of the match (questions per match). Only what the
// match director calls; the service itself comes with the start-up services.
#include "platform/component.h"
#include "platform/ref.h"

class MatchRemoteConfig : public engine::Component {
public:
    inline static engine::Ref<MatchRemoteConfig> instance;
    virtual int getNbQuestions() = 0;
};

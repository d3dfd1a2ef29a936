#pragma once
// The league world map. Only what the match director calls; the map and its
// pins come with the league.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/ref.h"

// One pin of the globe.
class ScriptLocalisation : public engine::Component {
public:
    std::shared_ptr<engine::Material> flagCountry;
    virtual void SetWin() = 0;
};

class WorldScript : public engine::Component {
public:
    struct Localisation {
        std::string IDLocalisation;
        engine::Ref<ScriptLocalisation> location;
        glm::vec3 angle{0.0f};
    };

    Localisation currentLoc;
    virtual void FinishCurrentLocalisation(bool playerWin) = 0;
};

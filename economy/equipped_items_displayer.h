#pragma once
// Shows the equipped skin and podium on their stands in the shop scene and
// dresses the player's seat with them, whenever an equipped item changes or a
// category finishes reading its file. Also carries the developer keys of the
// shop (up arrow: open the shop; P: open the treasure room).
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class EquippedItemsDisplayer : public engine::Behaviour<EquippedItemsDisplayer> {
public:
    engine::Ref<engine::GameObject> spawnOBJSkin;
    engine::Ref<engine::GameObject> spawnOBJPupitre;
    // A newly worn item turns once on its stand over this time (0: no turn);
    // at rest the shop's view stays still.
    float showTurnTime = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void UpdatePlayerSkin();

private:
    int updateToken_ = 0;
    int categoryToken_ = 0;
};

/*
 * Assembles the treasure room in one pass at scene build time and leaves its behaviour to the
 * components it attaches. BuildTreasureRoom reads the key cap and the shared colours, then Room
 * lays out the set, makes two burst templates and walks through the chests. Chest builds the solid
 * parts and returns the component, to which Room adds the bursts and ChestCard the tap zone and
 * labels, before or after it joins the manager's list. WinKey works apart from the room, on the
 * success panel. Objects shown later are built here and switched off.
 */
#include "assembly/rooms/treasure_builder.h"

#include <algorithm>

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_parts.h"
#include "economy/tr_buttons.h"
#include "economy/tr_chest.h"
#include "economy/tr_chest_manager.h"
#include "economy/tr_key_manager.h"
#include "economy/tr_room_flow.h"
#include "match/success_panel.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/render_model.h"
#include "scene_helpers/canvas_follower.h"

using engine::Mesh;
using studio::Part;

namespace {

// The key cap comes from "treasure/maxKeys" in shop.json and is held to 1 to 9.
const DesignerFields<TR_KeyManager> kKeyFields{"shop", "treasure", {{"maxKeys", &TR_KeyManager::_maxKeyNumber, {1, 9}}}};

// The colours that Room and Chest share, read once so that all chests match. BuildTreasureRoom
// fills them by position, so a new or moved field here needs the same change there.
struct RoomLook {
    glm::vec4 chest, lid, band, stand;
};

// A chest's burst as it opens (studio.json "effects/<effect>").
engine::ParticleSystem& Burst(engine::Engine& e, const Content& c, const char* name, const std::string& effect) {
    // Room makes one template per effect and hands it to all chests, so a change to it reaches the
    // whole room.
    auto& t = e.CreateTemplate(name);
    auto& fx = t.AddComponent<engine::ParticleSystem>();
    fx.startColor = c.Color("studio", "effects/" + effect + "/color");
    studio::ReadBurst(c, "effects/" + effect, fx);
    return fx;
}

// A chest facing the camera: the body that spins and shrinks, and a lid on a
// hinge along the body's z axis (the chest is turned a quarter so that its +x
// is its front), opening with positive angles.
TR_Chest& Chest(engine::Engine& e, engine::GameObject& room, int index, glm::vec3 at, const RoomLook& look) {
    // The skin spot and the glow hang from the root and not from the body, so they neither turn
    // nor shrink with it.
    auto& root = studio::Anchor(e, room, fmt::format("Chest{}", index), at);
    auto& chest = root.AddComponent<TR_Chest>();
    auto& body = studio::Anchor(e, root, "Body", {});
    body.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The band is 0.02 larger than the box in height and depth, so it stands out 0.01 on each face
    // instead of sharing a surface with it.
    Part(e, body, "Box", {Mesh::Cube, look.chest, {0.0f, 0.3f, 0.0f}, {0.7f, 0.6f, 1.0f}});
    Part(e, body, "Band", {Mesh::Cube, look.band, {0.0f, 0.3f, 0.0f}, {0.72f, 0.62f, 0.12f}});
    // The hinge sits on the box's upper back edge: half of 0.7 back gives x -0.35, and a centre at
    // 0.3 plus half of 0.6 gives y 0.6. The lid's centre is 0.36 ahead of it, so turning the hinge
    // swings the lid about that edge and not about its middle.
    auto& hinge = studio::Anchor(e, body, "LidHinge", {-0.35f, 0.6f, 0.0f});
    Part(e, hinge, "Lid", {Mesh::Cube, look.lid, {0.36f, 0.1f, 0.0f}, {0.74f, 0.2f, 1.04f}});
    // A child of the hinge, so it rises with the lid. It reaches 0.09 below the hinge and thus
    // hangs over the box's rim while the chest is closed.
    Part(e, hinge, "Lock", {Mesh::Cube, look.band, {0.74f, 0.0f, 0.0f}, {0.06f, 0.18f, 0.16f}, {}, true});
    chest._chestVisual = &body;
    chest._chestUpObject = &hinge;
    chest._skinDisplayerOffset = &studio::Anchor(e, root, "SkinSpot", {0.0f, 0.1f, 0.0f});
    // A thin disc tipped a quarter turn to stand upright, set 0.3 behind the chest's centre.
    auto& glow = Part(e, root, "Glow", {Mesh::Cylinder, {1.0f, 0.9f, 0.4f, 1.0f}, {0.0f, 1.0f, 0.3f}, {1.6f, 0.02f, 1.6f}, {90.0f, 0.0f, 0.0f}, true});
    glow.SetActive(false);
    chest._spinSprite = &glow;
    return chest;
}

// The tap zone over a chest and the sum it reveals.
void ChestCard(hud::Builder& b, engine::GameObject& cards, TR_Chest& chest, int index) {
    const hud::Style& s = b.style();
    // A faint light over the chest: what nobody can see takes no press.
    auto& zone = b.Box(fmt::format("ChestButton{}", index), cards, glm::vec2(0.0f), glm::vec2(230.0f, 230.0f),
                       {1.0f, 0.95f, 0.8f, 0.07f}, true).gameObject();
    // The sum and the skin's name are children of the zone, so this one follower keeps all of them
    // over the chest.
    auto& follow = zone.AddComponent<CanvasFollower>();
    follow.target = &chest.gameObject();
    follow.offset = {0.0f, 60.0f};
    // The listener keeps its own Ref and tests it at each press, so a press with no chest behind
    // it does nothing.
    engine::Ref<TR_Chest> ref(chest);
    zone.AddComponent<engine::Button>().AddListener([ref] {
        if (ref) ref->Action();
    });
    // The sum's pill is the chest's money icon: hidden until the reveal.
    auto& sum = b.Pill("Sum", zone, glm::vec2(0.0f, 60.0f), glm::vec2(210.0f, 80.0f), s.band);
    // Coin and text share the 210 wide pill, which runs from -105 to 105: the coin covers -90 to
    // -34 and the text -35 to 95. Widening one means moving the other.
    auto& coin = b.Box("Coin", sum.gameObject(), glm::vec2(-62.0f, 0.0f), glm::vec2(56.0f), s.accent);
    b.Label("CoinMark", coin.gameObject(), glm::vec2(0.0f), glm::vec2(56.0f), "$", 40.0f, s.text, true);
    auto& text = b.Label("SumText", sum.gameObject(), glm::vec2(30.0f, 0.0f), glm::vec2(130.0f, 76.0f), "0",
                         s.fontLabel + 4.0f, s.accent, true);
    sum.gameObject().SetActive(false);
    chest._moneyIcone = sum;
    chest._moneyText = text;
    // A won skin names itself on a plate of its own, in the same place.
    auto& plate = b.Pill("SkinName", zone, glm::vec2(0.0f, 60.0f), glm::vec2(300.0f, 80.0f), s.league).gameObject();
    chest._skinNameText = b.Label("SkinNameText", plate, glm::vec2(0.0f), glm::vec2(290.0f, 76.0f), "", s.fontSmall,
                                  s.textLight, true);
    // Starts hidden like the sum's pill, since both lie at the same place over the chest.
    plate.SetActive(false);
}

// Collects the sums a chest may hold. The default of -1 lies outside the accepted range of 1 to
// 100000, so an entry that falls back to it is recognised and dropped: 10, "x", 50 gives 10 and
// 50. The result has at least one sum.
std::vector<int> ReadSums(const Content& c) {
    std::vector<int> sums;
    const int n = c.ListSize("shop", "treasure/moneyInChests");
    for (int i = 0; i < n; ++i) {
        const int v = c.Int("shop", fmt::format("treasure/moneyInChests/{}", i), -1, {1, 1.0e5});
        if (v > 0) sums.push_back(v);
    }
    if (sums.empty()) {
        engine::Log::Warning("content shop.json: 'treasure/moneyInChests' lists no sum; using 25");
        sums.push_back(25);
    }
    return sums;
}

void Room(engine::Engine& e, const Content& c, Hud& hud, const RoomLook& look) {
    hud::Builder b(e, c);
    auto& room = e.CreateObject("TreasureRoom");
    room.transform().localPosition = c.Vec3("shop", "treasure/world/position");
    // The slab is 0.2 thick and centred at -0.1, which puts its top at y 0, the height the front
    // chests and the stand are placed at.
    Part(e, room, "Floor", {Mesh::Cube, c.Color("shop", "treasure/world/floor"), {0.0f, -0.1f, 2.0f}, {14.0f, 0.2f, 12.0f}});
    Part(e, room, "Wall", {Mesh::Cube, c.Color("shop", "treasure/world/wall"), {0.0f, 4.5f, 6.5f}, {16.0f, 10.0f, 0.2f}});
    for (int side : {-1, 1})
        Part(e, room, side < 0 ? "TorchLeft" : "TorchRight", {Mesh::Sphere, {1.0f, 0.75f, 0.2f, 1.0f}, {3.2f * side, 3.4f, 6.3f}, glm::vec3(0.4f), {}, true});
    // The skin on offer turns on its stand at the back.
    auto& stand = studio::Anchor(e, room, "RewardStand", {0.0f, 0.0f, 4.6f});
    // The plinth's top is at y 1, from which the reward spot below is lowered: a skinDrop of 0.25
    // puts the spot at 0.75.
    Part(e, stand, "Plinth", {Mesh::Cylinder, look.stand, {0.0f, 0.5f, 0.0f}, {1.6f, 1.0f, 1.6f}});
    // Lowered as the shop's stand lowers its skin: the body starts above its
    // feet' place, so it would float over the plinth.
    auto& spawn = studio::Anchor(e, stand, "RewardSpot", {0.0f, 1.0f - c.Float("shop", "treasure/world/skinDrop", {0, 2}), 0.0f});
    spawn.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});

    auto& manager = room.AddComponent<TR_ChestManager>();
    manager._bestRewardCategory = ShopCategoryItem::SKIN;
    manager._possibleMoneyAmountInChests = ReadSums(c);
    manager._bestRewardSpawn = &spawn;
    const int count = c.Int("shop", "treasure/chestCount", {1, 8});
    auto& money = Burst(e, c, "ChestMoneyBurst", "chestMoney");
    auto& skin = Burst(e, c, "ChestSkinBurst", "chestSkin");
    // Rounds up, so the front row takes the odd chest: 5 gives 3 in front and 2 behind, and 1
    // leaves the back row empty.
    const int front = (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        // Two rows: the front one low, the back one on a step.
        const bool back = i >= front;
        const int inRow = back ? count - front : front;
        const int k = back ? i - front : i;
        // Centres the row on x 0 with 1.9 between neighbours: three chests stand at -1.9, 0 and
        // 1.9, two at -0.95 and 0.95.
        const float x = (static_cast<float>(k) - (inRow - 1) * 0.5f) * 1.9f;
        auto& chest = Chest(e, room, i, {x, back ? 0.6f : 0.0f, back ? 2.3f : 0.0f}, look);
        chest._onChestMoneyOpenedParticle = money;
        chest._onChestSkinOpenedParticle = skin;
        // The step is 0.6 high and centred at 0.3, so its top meets the 0.6 at which the back
        // chests stand. Change the two heights together.
        if (back) Part(e, room, fmt::format("Step{}", k), {Mesh::Cube, look.stand * glm::vec4(0.6f, 0.5f, 0.4f, 1.0f), {x, 0.3f, 2.3f}, {1.4f, 0.6f, 1.4f}});
        manager._allChests.emplace_back(chest);
        // Without a card layer the chest is still built and listed, but has no tap zone and its
        // money and name fields stay unset.
        if (hud.treasureChestCards) ChestCard(b, *hud.treasureChestCards, chest, i);
    }
    auto& view = e.CreateObject("TreasureCamera", &room);
    studio::PlaceLookingAt(view, c.Vec3("shop", "treasure/world/camera/position"),
                           c.Vec3("shop", "treasure/world/camera/lookAt"));
    view.AddComponent<TR_RoomViewpoint>();
}

// A won match hands out its key as the success screen opens.
void WinKey(engine::Engine& e, const Content& c, Hud& hud) {
    // With no success panel there is nothing to hang the badge on, and the match hands out no key
    // through this path.
    if (!hud.successPanel) return;
    hud::Builder b(e, c);
    auto& panel = hud.successPanel->gameObject();
    auto& badge = b.Pill("WinKeyBadge", panel, c.Vec2("hud", "treasure/winKeyPosition"),
                         glm::vec2(360.0f, 90.0f), b.style().accent).gameObject();
    b.Label("WinKeyText", badge, glm::vec2(0.0f), glm::vec2(340.0f, 80.0f), c.String("hud", "treasure/winKeyText"),
            b.style().fontLabel + 6.0f, b.style().text, true);
    badge.SetActive(false);
    // The reward sits on the panel and not on the badge, because the badge starts switched off and
    // has to be reached from outside.
    auto& reward = panel.AddComponent<TR_WinKeyReward>();
    reward.key = &badge.AddComponent<TR_Key>();
    reward.keyBadge = &badge;
}

}  // namespace

void BuildTreasureRoom(engine::Engine& e, const Content& c, Hud& hud) {
    auto& keys = e.CreateObject("TreasureKeys").AddComponent<TR_KeyManager>();
    kKeyFields.Read(c, keys);
    // The order follows RoomLook's fields: chest, lid, band, stand. All four are colours, so the
    // compiler would not notice a swap.
    const RoomLook look{c.Color("shop", "treasure/world/chest"),
                        c.Color("shop", "treasure/world/lid"),
                        c.Color("shop", "treasure/world/band"),
                        c.Color("shop", "treasure/world/stand")};
    Room(e, c, hud, look);
    WinKey(e, c, hud);
}

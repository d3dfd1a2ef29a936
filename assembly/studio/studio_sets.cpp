/*
 * Builds the studio scenery from primitive meshes and content values: the room, the sets a match
 * can be played in, the league set, and the level manager that holds those sets. Each ordinary set
 * is read into a SetLook with built-in fallbacks, then becomes a root object with a ScriptTheme, a
 * backdrop, a stage and a decor picked by its style. The sets occupy the same space, so BuildSets
 * leaves just the first one active and BuildLeagueSet leaves its own off. BuildLevelManager takes
 * both results as arguments, so it has to run after them.
 */
#include "assembly/studio/studio_sets.h"

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/studio/studio_parts.h"
#include "platform/log.h"
#include "platform/render_model.h"
#include "world/level_manager_game.h"
#include "world/level_manager_script_theme.h"

using engine::Mesh;

namespace studio {

namespace {

// The look of one set once the fallbacks are applied. The style is kept as written in the content,
// and a word that is not known is dealt with in BuildDecor.
struct SetLook {
    std::string name;
    glm::vec4 backdrop, stage, accent;
    std::string style;  // stripes, arches, dots
};

// Used for the entries studio.json lacks, and for a value an entry lacks (the
// shipped entry at that place may be another set): the game always has three.
const SetLook kDefaultSets[] = {
    {"Sunset", {1.0f, 0.45f, 0.35f, 1.0f}, {1.0f, 0.75f, 0.2f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}, "stripes"},
    {"Lagoon", {0.1f, 0.65f, 0.8f, 1.0f}, {0.2f, 0.9f, 0.75f, 1.0f}, {0.9f, 1.0f, 1.0f, 1.0f}, "arches"},
    {"Candy", {0.85f, 0.35f, 0.9f, 1.0f}, {1.0f, 0.55f, 0.75f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, "dots"},
};

const DesignerFields<LevelManagerGame> kLevelFields{"levels",
                                                    "",
                                                    {
                                                        {"onBoardingLevel", &LevelManagerGame::onBoardingLevel},
                                                        {"levelRating", &LevelManagerGame::levelRating},
                                                    }};

// The fallback wraps round: entry 4 borrows from place 4 % 3 = 1, Lagoon. The 3 has to stay equal
// to the length of kDefaultSets, or the index could run past it.
SetLook ReadSet(const Content& c, int i) {
    const SetLook& def = kDefaultSets[i % 3];
    const std::string path = fmt::format("sets/{}", i);
    return {c.String("studio", path + "/name", def.name), c.Color("studio", path + "/backdrop", def.backdrop),
            c.Color("studio", path + "/stage", def.stage), c.Color("studio", path + "/accent", def.accent),
            c.String("studio", path + "/style", def.style)};
}

void BuildDecor(engine::Engine& e, engine::GameObject& set, const SetLook& look) {
    // The backdrop is centred at 6.3 and 0.1 deep, so its near face lies at 6.25. Decor centred at
    // 6.1 stands in front of it, toward the camera.
    const float z = 6.1f;
    if (look.style == "arches") {
        // Five columns, each with its lamp on top.
        auto& arch = e.CreateTemplate("Arch" + look.name);
        Part(e, arch, "Column", {Mesh::Cylinder, look.accent, {0.0f, 2.0f, 0.0f}, {0.35f, 4.0f, 0.35f}});
        Part(e, arch, "Lamp", {Mesh::Sphere, look.stage, {0.0f, 4.2f, 0.0f}, glm::vec3(0.5f), {}, true});
        // Five copies 2.3 apart, starting at -4.6, stand at -4.6, -2.3, 0, 2.3 and 4.6. Changing
        // the count or the step means changing the start too, or the row goes off centre.
        Repeat(e, set, "Arches", arch, {5.0f, 1.0f, 1.0f}, {2.3f, 1.0f, 1.0f}, {-4.6f, 0.0f, z});
    } else if (look.style == "dots") {
        // Three rows of seven dots in a checkerboard. For negative odd sums the remainder is -1,
        // which still counts as true, so the pattern holds on both sides of the centre. The i + 3
        // keeps the object names running from 0 to 6.
        for (int row = 0; row < 3; ++row)
            for (int i = -3; i <= 3; ++i)
                Part(e, set, fmt::format("Dot{}_{}", row, i + 3),
                     {Mesh::Sphere, (row + i) % 2 ? look.accent : look.stage, {1.4f * i, 1.4f + 1.1f * row, z}, glm::vec3(0.45f), {}, true});
    } else {
        // Any other word ends up in this branch too, so a misspelt style still gives a decorated
        // set and a line in the log.
        if (look.style != "stripes")
            engine::Log::Warning(fmt::format("content studio.json: set \"{}\" style \"{}\" is unknown; using stripes",
                                             look.name, look.style));
        // Nine stripes 1.1 apart reach from -4.4 to 4.4, inside the 11 wide backdrop, whose edges
        // are at -5.5 and 5.5.
        for (int i = -4; i <= 4; ++i)
            Part(e, set, fmt::format("Stripe{}", i + 4),
                 {Mesh::Cube, i % 2 ? look.accent : look.stage, {1.1f * i, 2.4f, z}, {0.3f, 3.8f, 0.05f}, {}, true});
    }
}

}  // namespace

void BuildRoom(engine::Engine& e, engine::GameObject& parent, const Content& c) {
    auto& room = e.CreateObject("Room", &parent);
    const glm::vec2 size = c.Vec2("studio", "room/floorSize");
    // Its far edge stays behind the back wall whatever its depth: a deeper
    // floor reaches further toward the camera (the bottom of a tall screen).
    constexpr float kFarEdge = 9.0f;
    // A depth of 12 puts the centre at 9 - 6 = 3, so the floor runs from -3 to 9. Sinking it by
    // half its thickness puts the top face at height 0, which the wall and the stages build on.
    Part(e, room, "Floor",
         {Mesh::Cube, c.Color("studio", "room/floor"), {0.0f, -0.05f, kFarEdge - size.y * 0.5f}, {size.x, 0.1f, size.y}});
    // A lighter band mirrors the panels: the floor's gloss.
    Part(e, room, "FloorShine", {Mesh::Cube, c.Color("studio", "room/floorShine"), {0.0f, 0.005f, 3.8f}, {size.x, 0.01f, 1.2f}});
    const float wallHeight = c.Float("studio", "room/wallHeight");
    // Centred at half its height, the wall stands on the floor whatever height the content gives.
    Part(e, room, "BackWall", {Mesh::Cube, c.Color("studio", "room/wall"), {0.0f, wallHeight * 0.5f, 6.6f}, {size.x, wallHeight, 0.2f}});
    const int panels = c.Int("studio", "room/panelCount", {0, 64});
    const glm::vec4 panelColor = c.Color("studio", "room/panels");
    // No panels is a valid setting. Leaving here also keeps the step below from being worked out
    // for a count of zero.
    if (panels == 0) return;
    const float span = size.x * 0.85f;
    auto& panel = e.CreateTemplate("LightPanel");
    Part(e, panel, "Panel", {Mesh::Cube, panelColor, {}, {1.4f, 0.35f, 0.05f}, {}, true});
    // N panels have N - 1 gaps. With a floor 20 wide and 5 panels the span is 17 and the step
    // 4.25, from -8.5 to 8.5. A single panel would divide by zero, so it gets step 0 and sits in
    // the middle.
    const float step = panels == 1 ? 0.0f : span / (panels - 1);
    Repeat(e, room, "LightPanels", panel, {static_cast<float>(panels), 1.0f, 1.0f}, {step, 1.0f, 1.0f},
           {panels == 1 ? 0.0f : -span * 0.5f, wallHeight - 0.45f, 6.45f});
}

std::vector<engine::Ref<ScriptTheme>> BuildSets(engine::Engine& e, engine::GameObject& parent, const Content& c) {
    int count = c.ListSize("studio", "sets");
    // With the count forced to 3, ReadSet finds no entries and each set comes out entirely from
    // kDefaultSets.
    if (count < 1) {
        engine::Log::Warning("content studio.json: 'sets' should list the studio sets; using the three built-in ones");
        count = 3;
    }
    std::vector<engine::Ref<ScriptTheme>> sets;
    for (int i = 0; i < count; ++i) {
        const SetLook look = ReadSet(c, i);
        auto& root = e.CreateObject("Set" + look.name, &parent);
        root.AddComponent<ScriptTheme>();
        Part(e, root, "Backdrop", {Mesh::Cube, look.backdrop, {0.0f, 2.6f, 6.3f}, {11.0f, 4.4f, 0.1f}});
        Part(e, root, "Stage", {Mesh::Cylinder, look.stage, {0.0f, 0.02f, 0.0f}, {8.0f, 0.04f, 5.5f}});
        // Wider than the stage and set lower, so only its rim shows around the stage as a coloured
        // ring.
        Part(e, root, "StageRing", {Mesh::Cylinder, look.accent, {0.0f, 0.01f, 0.0f}, {8.6f, 0.02f, 6.0f}});
        BuildDecor(e, root, look);
        root.SetActive(i == 0);  // the level manager draws the set of the match
        sets.push_back(root.GetComponent<ScriptTheme>());
    }
    return sets;
}

// Uses the same backdrop and stage sizes as the ordinary sets, so it can take their place. It
// starts inactive and is marked with isLeague, and the flag's renderer is handed over in Matflag
// so that the picture can be changed later.
ScriptTheme& BuildLeagueSet(engine::Engine& e, engine::GameObject& parent, const Content& c) {
    auto& root = e.CreateObject("SetLeague", &parent);
    auto& theme = root.AddComponent<ScriptTheme>();
    theme.isLeague = true;
    const glm::vec4 gold = c.Color("studio", "league/trim");
    Part(e, root, "Backdrop", {Mesh::Cube, c.Color("studio", "league/backdrop"), {0.0f, 2.6f, 6.3f}, {11.0f, 4.4f, 0.1f}});
    Part(e, root, "Stage", {Mesh::Cylinder, c.Color("studio", "league/stage"), {0.0f, 0.02f, 0.0f}, {8.0f, 0.04f, 5.5f}});
    Part(e, root, "StageRing", {Mesh::Cylinder, gold, {0.0f, 0.01f, 0.0f}, {8.6f, 0.02f, 6.0f}});
    for (int side : {-1, 1})
        Part(e, root, side < 0 ? "TrophyLeft" : "TrophyRight", {Mesh::Cone, gold, {4.2f * side, 1.2f, 5.6f}, {0.8f, 2.4f, 0.8f}});

    // The flag of the localisation played: first material the flag, second the frame.
    // A quad facing the camera, so the flag's picture shows on it.
    auto& flag = Part(e, root, "Flag", {Mesh::Quad, c.Color("studio", "league/flag"), {0.0f, 3.0f, 6.1f}, {2.8f, 2.1f, 1.0f}, {}, true});
    auto* flagRenderer = flag.GetComponent<engine::MeshRenderer>();
    // The order of this list matters: the quad's own material comes first and the frame is
    // appended after it.
    flagRenderer->materials.push_back(engine::MakeMaterial("FlagFrame", gold));
    theme.Matflag = flagRenderer;
    // The frame is 0.3 larger than the flag each way, so a border of 0.15 shows on every side. Its
    // near face at 6.18 stays behind the flag at 6.1.
    Part(e, root, "FlagFrame", {Mesh::Cube, gold, {0.0f, 3.0f, 6.2f}, {3.1f, 2.4f, 0.04f}});
    root.SetActive(false);
    return theme;
}

LevelManagerGame& BuildLevelManager(engine::Engine& e, const Content& c, const std::vector<engine::Ref<ScriptTheme>>& sets,
                                    ScriptTheme& league) {
    auto& obj = e.CreateObject("LevelManager");
    auto& lm = obj.AddComponent<LevelManagerGame>();
    kLevelFields.Read(c, lm);
    const int colors = c.ListSize("levels", "backgroundColors");
    for (int i = 0; i < colors; ++i)
        lm.colorBackground.push_back(c.Color("levels", fmt::format("backgroundColors/{}", i), {0.36f, 0.75f, 0.92f, 1.0f}));
    // Whatever the content holds, the level manager is given at least one background colour.
    if (lm.colorBackground.empty()) {
        engine::Log::Warning("content levels.json: 'backgroundColors' should list at least one colour; using sky blue");
        lm.colorBackground.push_back({0.36f, 0.75f, 0.92f, 1.0f});
    }
    lm.listTheme = sets;
    lm.LeagueTheme = &league;
    return lm;
}

}  // namespace studio

/*
 * Builds the 3D studio of a match and hands it back as one Studio struct. BuildStudio runs the
 * helpers in a fixed order, and later steps read what earlier ones stored: the seats need the root
 * and the templates, the level manager needs the sets, and the league world needs the camera's
 * position. Looks come from the content, with built-in tables filling gaps in the bots' lists, and
 * template names are made unique before the objects are created. The capture kind leaves out the
 * level manager, the searching spinner and the league world.
 */
#include "assembly/studio/studio_builder.h"

#include "assembly/studio/league_builder.h"

#include <algorithm>

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/studio/studio_models.h"
#include "assembly/studio/studio_parts.h"
#include "assembly/studio/studio_seats.h"
#include "assembly/studio/studio_sets.h"
#include "match/player_script.h"
#include "platform/log.h"
#include "platform/render_model.h"
#include "scene_helpers/follow_player.h"
#include "scene_helpers/object_repeater.h"
#include "scene_helpers/rotation_script.h"
#include "world/level_manager_game.h"
#include "world/level_manager_script_theme.h"

using engine::Mesh;

namespace {

using namespace studio;

// The look of each entry of the bots' lists, for an entry that lacks a value
// or that the list lacks (the shipped entry at that place may be another
// one). The player's model and podium are the file's alone.
const ModelLook kMen[] = {
    {"ManBlazer", {0.96f, 0.8f, 0.66f, 1}, {0.16f, 0.42f, 0.95f, 1}, {0.3f, 0.18f, 0.08f, 1}, "short", 1.0f, 1.0f},
    {"ManSpiky", {0.78f, 0.56f, 0.4f, 1}, {0.98f, 0.55f, 0.1f, 1}, {0.08f, 0.06f, 0.05f, 1}, "spiky", 1.03f, 0.95f},
    {"ManFlatTop", {0.55f, 0.36f, 0.24f, 1}, {0.2f, 0.75f, 0.45f, 1}, {0.1f, 0.08f, 0.06f, 1}, "flat", 1.05f, 1.08f},
    {"ManBeard", {0.98f, 0.86f, 0.74f, 1}, {0.62f, 0.2f, 0.75f, 1}, {0.75f, 0.4f, 0.15f, 1}, "bald", 0.97f, 1.12f},
};
// Templates takes the number of rows as the least number of templates to build, so a fifth row
// here would also make the content list warn until it has five entries.
const ModelLook kWomen[] = {
    {"WomanLong", {0.96f, 0.8f, 0.66f, 1}, {0.95f, 0.25f, 0.5f, 1}, {0.95f, 0.8f, 0.35f, 1}, "long", 0.96f, 0.92f},
    {"WomanBun", {0.55f, 0.36f, 0.24f, 1}, {0.15f, 0.75f, 0.8f, 1}, {0.08f, 0.06f, 0.05f, 1}, "bun", 0.98f, 0.9f},
    {"WomanPonytail", {0.85f, 0.65f, 0.5f, 1}, {0.98f, 0.8f, 0.15f, 1}, {0.6f, 0.25f, 0.1f, 1}, "ponytail", 0.95f, 0.9f},
    {"WomanBob", {0.98f, 0.86f, 0.74f, 1}, {0.5f, 0.35f, 0.95f, 1}, {0.85f, 0.15f, 0.2f, 1}, "bob", 0.94f, 0.92f},
};
// Three rows guarantee at least three bot podiums, even when the content lists none. BuildSeats
// then has a different one for each of the two opponents.
const PodiumLook kPodiums[] = {
    {"PodiumBox", "box", {0.95f, 0.2f, 0.45f, 1}, {1.0f, 0.85f, 0.2f, 1}, {0.95f, 0.1f, 0.1f, 1}, {0.12f, 0.12f, 0.18f, 1}},
    {"PodiumRound", "round", {0.1f, 0.6f, 0.95f, 1}, {0.95f, 0.95f, 1.0f, 1}, {1.0f, 0.55f, 0.0f, 1}, {0.05f, 0.2f, 0.4f, 1}},
    {"PodiumStar", "star", {0.55f, 0.25f, 0.9f, 1}, {0.3f, 1.0f, 0.6f, 1}, {1.0f, 0.2f, 0.6f, 1}, {0.2f, 0.08f, 0.3f, 1}},
};

// At least `minimum` entries: the game needs four models of each kind and
// three podiums; entries beyond the built-in ones come from the content only.
int ListCount(const Content& c, const std::string& path, int minimum) {
    const int n = c.ListSize("studio", path);
    if (n < minimum)
        engine::Log::Warning(fmt::format("content studio.json: '{}' should list at least {} entries; built-in ones fill in",
                                         path, minimum));
    // With two men listed and a minimum of four, the result is 4. Indices 2 and 3 then point at
    // entries the content lacks, and their looks come from rows 2 and 3 of the built-in table.
    return std::max(n, minimum);
}

// Template names are compared by the game (a bot never wears the player's
// model), so a repeated name gets a suffix.
std::string UniqueName(std::string name, std::vector<std::string>& taken) {
    // The suffix goes on the original name, not on the last attempt: a second "ManBun" becomes
    // "ManBun2" and a third "ManBun3", never "ManBun23". The loop also steps over a suffixed name
    // that the content already uses.
    const std::string base = name;
    for (int i = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++i) name = fmt::format("{}{}", base, i);
    if (name != base) engine::Log::Warning(fmt::format("content studio.json: template name \"{}\" is used twice; renamed \"{}\"", base, name));
    taken.push_back(name);
    return name;
}

// Turns one content list into templates. The array's length N sets the minimum, and build supplies
// the two steps that differ between models and podiums: read fills a look, make adds the parts.
// The names in taken carry over from call to call, so lists that share it cannot repeat each
// other's names.
template <class Look, size_t N, class Build>
std::vector<engine::Ref<engine::GameObject>> Templates(engine::Engine& e, const Content& c, const std::string& path,
                                                       const Look (&defaults)[N], std::vector<std::string>& taken,
                                                       Build build) {
    std::vector<engine::Ref<engine::GameObject>> out;
    const int n = ListCount(c, path, static_cast<int>(N));
    for (int i = 0; i < n; ++i) {
        // The fallback row wraps round: with four rows, entry 5 falls back on row 1. The modulo
        // keeps a content list longer than the table from reading past its end.
        Look look = build.read(c, fmt::format("{}/{}", path, i), defaults[i % N]);
        // The rename comes before CreateTemplate and make, because both use the name; a podium
        // also names its border material after it.
        look.name = UniqueName(look.name, taken);
        auto& root = e.CreateTemplate(look.name);
        build.make(e, root, look);
        out.push_back(&root);
    }
    return out;
}

using CameraFields = DesignerFields<engine::Camera>;
const CameraFields kCameraFields{"studio",
                                 "camera",
                                 {
                                     {"fieldOfView", &engine::Camera::fieldOfView},
                                     {"background", CameraFields::Color(&engine::Camera::backgroundColor)},
                                 }};
using LightFields = DesignerFields<engine::Light>;
const LightFields kLightFields{"studio",
                               "light",
                               {
                                   {"color", LightFields::Color(&engine::Light::color)},
                                   {"intensity", &engine::Light::intensity},
                                   {"ambient", &engine::Light::ambient},
                               }};

void BuildCamera(engine::Engine& e, Studio& s, const Content& c) {
    auto& obj = e.CreateObject("MainCamera");
    auto& cam = obj.AddComponent<engine::Camera>();
    cam.isMain = true;
    kCameraFields.Read(c, cam);
    // The title view: a wide shot of the studio from above the audience.
    PlaceLookingAt(obj, c.Vec3("studio", "camera/start/position"),
                   c.Vec3("studio", "camera/start/lookAt"));
    s.camera = &cam;

    // This object only holds a pose. Despite its name, positionStart is the view during the match,
    // while the title view is the pose given to the camera itself above.
    auto& start = e.CreateObject("CameraMatchPose");
    PlaceLookingAt(start, c.Vec3("studio", "camera/match/position"),
                   c.Vec3("studio", "camera/match/lookAt"));
    s.positionStart = &start;
}

void BuildLight(engine::Engine& e, Studio& s, const Content& c) {
    auto& obj = e.CreateObject("KeyLight");
    // The rotation belongs to the transform, so it is read here and not through kLightFields,
    // which covers the Light component alone.
    obj.transform().SetLocalEulerAngles(c.Vec3("studio", "light/rotation"));
    auto& light = obj.AddComponent<engine::Light>();
    kLightFields.Read(c, light);
    s.light = &light;
}

// The searching indicator: a ring of dots turning in the camera's plane.
void BuildLoading(engine::Engine& e, Studio& s, const Content& c) {
    auto& obj = e.CreateObject("SearchingSpinner");
    obj.transform().localScale = glm::vec3(c.Float("studio", "searching/size"));
    // The size sits on the outer object and the spin on this child, so whoever places or turns the
    // spinner does not disturb its rotation.
    auto& ring = e.CreateObject("Ring", &obj);
    ring.AddComponent<RotationScript>().rotationSpeed = {0.0f, 0.0f, c.Float("studio", "searching/speed")};
    // Eight spokes, each a dot at the rim, turned 45 degrees apart.
    auto& spoke = e.CreateTemplate("Spoke");
    Part(e, spoke, "Dot", {Mesh::Sphere, c.Color("studio", "searching/color"), {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), {}, true});
    auto& fan = ring.AddComponent<ObjectRepeaterRotation>();
    fan.Target = &spoke;
    fan.CloneCount = 8;
    fan.UseLocalEulerAngles = true;
    fan.AngleBetweenClones = {0.0f, 0.0f, 45.0f};
    // The clones are made now, not left for later, because the loop below resizes the dots inside
    // them.
    fan.CloneTarget();
    // A tail of growing dots shows the turn.
    const auto& spokes = ring.children();
    // Sizes run from 0.1 for the first spoke to 0.1 + 0.02 * 7 = 0.24 for the eighth, replacing
    // the scale of 1 that the template's dot was given.
    for (size_t i = 0; i < spokes.size(); ++i)
        for (auto& dot : spokes[i]->children()) dot->transform().localScale = glm::vec3(0.1f + 0.02f * i);
    obj.SetActive(false);
    s.LoadingObj = &obj;
}

void BuildEffects(engine::Engine& e, Studio& s, const Content& c) {
    auto& obj = e.CreateObject("SuccessConfetti");
    auto& fx = obj.AddComponent<engine::ParticleSystem>();
    fx.startColor = c.Color("studio", "effects/success/color");
    ReadBurst(c, "effects/success", fx);
    s.successParticles = &fx;

    // The colours come from the content, so red and blue in the names need not match what is
    // shown; what counts is bots against player.
    s.matRed = engine::MakeMaterial("CaptureRed", c.Color("studio", "capture/bots"));
    s.matBlue = engine::MakeMaterial("CaptureBlue", c.Color("studio", "capture/player"));
}

void BuildEmotes(engine::Engine& e, Studio& s, const Content& c) {
    for (auto [path, list, shape] : {std::tuple{"emotes/happy", &s.listEmotHappy, "smile"},
                                     std::tuple{"emotes/unhappy", &s.listEmotUnHappy, "frown"}}) {
        const int n = c.ListSize("studio", path);
        for (int i = 0; i < n; ++i) list->push_back(&BuildEmoteTemplate(e, c, fmt::format("{}/{}", path, i), shape));
        // An empty list still yields one template, so neither emote list is left empty. The path
        // ending in "/missing" names no list entry, which makes BuildEmoteTemplate use its own
        // defaults with the given shape.
        if (n == 0) {
            engine::Log::Warning(fmt::format("content studio.json: '{}' lists no emotes; using a built-in one", path));
            list->push_back(&BuildEmoteTemplate(e, c, std::string(path) + "/missing", shape));
        }
    }
}


// Fills the template lists of the Studio and returns the set the seats draw from. The player's
// templates go in s alone, not in the lists for the bots.
SeatTemplates BuildTemplates(engine::Engine& e, Studio& s, const Content& c) {
    std::vector<std::string> taken;
    // Gives Templates its read and make steps for models. PodiumMaker below does the same for
    // podiums and also carries the screen template that each podium refers to.
    struct ModelMaker {
        const Content& c;
        ModelLook read(const Content& cc, const std::string& p, const ModelLook& d) const { return ReadModelLook(cc, p, &d); }
        void make(engine::Engine& ee, engine::GameObject& root, const ModelLook& look) const { BuildModel(ee, root, look, c); }
    };
    // The player's model first, so no bot template can take its name.
    ModelLook playerLook = ReadModelLook(c, "models/player", nullptr);
    playerLook.name = UniqueName(playerLook.name, taken);
    auto& playerModel = e.CreateTemplate(playerLook.name);
    BuildModel(e, playerModel, playerLook, c);
    s.playerModel = &playerModel;
    s.menModels = Templates(e, c, "models/men", kMen, taken, ModelMaker{c});
    s.womenModels = Templates(e, c, "models/women", kWomen, taken, ModelMaker{c});

    auto& screen = BuildScreenTemplate(e, c);
    struct PodiumMaker {
        const Content& c;
        engine::GameObject& screen;
        PodiumLook read(const Content& cc, const std::string& p, const PodiumLook& d) const { return ReadPodiumLook(cc, p, &d); }
        void make(engine::Engine& ee, engine::GameObject& root, const PodiumLook& look) const { BuildPodium(ee, root, look, screen, c); }
    };
    // Podiums have their own list of names, so a podium may share a name with a model without
    // being renamed.
    std::vector<std::string> podiumNames;
    PodiumLook playerPodiumLook = ReadPodiumLook(c, "podiums/player", nullptr);
    playerPodiumLook.name = UniqueName(playerPodiumLook.name, podiumNames);
    auto& playerPodium = e.CreateTemplate(playerPodiumLook.name);
    BuildPodium(e, playerPodium, playerPodiumLook, screen, c);
    s.playerPodium = &playerPodium;
    s.podiums = Templates(e, c, "podiums/bots", kPodiums, podiumNames, PodiumMaker{c, screen});

    // Set up only here, once the three lists are filled; the die effect follows when its template
    // exists.
    SeatTemplates t{s.menModels, s.womenModels, s.podiums, nullptr};
    auto& die = e.CreateTemplate("DieEffect");
    auto& fx = die.AddComponent<engine::ParticleSystem>();
    fx.startColor = c.Color("studio", "effects/die/color");
    ReadBurst(c, "effects/die", fx);
    t.dieEffect = &die;
    return t;
}

// Creates the player's seat, then the opponents in the order bot1, bot2, which is also their order
// in s.opponents. BuildTemplates must have run, since the player's podium and model are
// dereferenced without a check.
void BuildSeats(engine::Engine& e, Studio& s, const Content& c, const SeatTemplates& t, SceneKind kind) {
    auto& seats = e.CreateObject("Seats", s.root.get());
    auto& player = BuildSeat(e, seats, c, "player", true, t, kind);
    // The player wears the default model and podium until the shop dresses them.
    player.SetSkinPupitre(*s.playerPodium);
    player.SetSkin(*s.playerModel);
    s.player = &player;
    // Counts through the podiums: bot1 gets podium 0 and bot2 podium 1. The modulo would start
    // again at 0 if there were fewer podiums than bots.
    int i = 0;
    for (const char* key : {"bot1", "bot2"}) {
        auto& bot = BuildSeat(e, seats, c, key, false, t, kind);
        // An empty podium waits for the opponent; the reveal draws the real one.
        if (!s.podiums.empty()) bot.SetSkinPupitre(*s.podiums[i++ % s.podiums.size()]);
        s.opponents.push_back(&bot);
    }
}

}  // namespace

Studio BuildStudio(engine::Engine& engine, const Content& content, SceneKind kind) {
    const bool game = kind == SceneKind::Game;
    Studio s;
    BuildCamera(engine, s, content);
    BuildLight(engine, s, content);
    auto& root = engine.CreateObject("Studio");
    s.root = &root;
    BuildRoom(engine, root, content);
    auto& sets = engine.CreateObject("Sets", &root);
    s.themes = BuildSets(engine, sets, content);
    auto& league = BuildLeagueSet(engine, sets, content);
    s.leagueTheme = &league;
    if (game) s.levelManager = &BuildLevelManager(engine, content, s.themes, league);

    // The templates come before the seats, which are dressed from them at once.
    const SeatTemplates t = BuildTemplates(engine, s, content);
    BuildSeats(engine, s, content, t, kind);
    if (game) BuildLoading(engine, s, content);
    BuildEffects(engine, s, content);
    BuildEmotes(engine, s, content);
    if (game) {
        // The camera still stands at its title pose here, so that is the position the league world
        // is built for.
        s.league = BuildLeagueWorld(engine, content, s.camera->transform().position());
        s.leagueObj = s.league.root;
        // It keeps its place in the view, wherever the camera is when it shows.
        if (s.leagueObj) s.leagueObj->AddComponent<FollowPlayer>().player = &s.camera->gameObject();
    }
    return s;
}

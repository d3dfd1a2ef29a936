#include "assembly/studio/studio_seats.h"

#include <optional>
#include <set>

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/studio/studio_parts.h"
#include "platform/log.h"
#include "platform/render_model.h"
#include "screens/capture/player_script_ua.h"

using engine::Mesh;
using Row = PlayerScript::PourcentageOpponent;
using TypeGame = PlayerScript::TypeGame;

namespace studio {

namespace {

using SeatFields = DesignerFields<PlayerScript>;
// Every contestant's, from "contestants".
const SeatFields kContestantFields{
    "studio",
    "contestants",
    {
        {"chanceEmot", &PlayerScript::chanceEmote},
        {"reflectionAfterAnswerPlayer", SeatFields::Span(&PlayerScript::reflectionAfterAnswerPlayer), {0, 60}},
        {"bubbleRightText", SeatFields::Color(&PlayerScript::colorTypedRight)},
        {"bubbleWrongText", SeatFields::Color(&PlayerScript::colorTypedWrong)},
    }};
// Each seat's own, from "seats/<seat>".
const SeatFields kSeatFields{"studio", "", {{"buzzerSound", &PlayerScript::buzzerSound}}};

// Fallback rows when studio.json lacks one: an onboarding bot that a decent
// player beats, a fair normal opponent, a strong league one.
Row DefaultRow(TypeGame type) {
    switch (type) {
        case TypeGame::OnBoarding: return {type, 30, 35, 45, 50, 30, 40, 50, 55};
        case TypeGame::Normal: return {type, 55, 50, 65, 70, 55, 65, 70, 75};
        case TypeGame::League: return {type, 60, 60, 75, 80, 60, 70, 75, 80};
    }
    return {};
}

bool ParseType(const engine::Json& v, TypeGame& out) {
    for (TypeGame t : {TypeGame::OnBoarding, TypeGame::Normal, TypeGame::League}) {
        if ((v.is_string() && v.get<std::string>() == PlayerScript::TypeGameName(t)) ||
            (v.is_number_integer() && v.get<int>() == static_cast<int>(t))) {
            out = t;
            return true;
        }
    }
    return false;
}

namespace {
// The eight percentages of a row, by key.
constexpr std::pair<const char*, int Row::*> kRowFields[] = {
    {"LastTurnWinning", &Row::LastTurnWinning},   {"LastTurnEguality", &Row::LastTurnEquality},
    {"LastTurnLoosingSmall", &Row::LastTurnLosingSmall}, {"LastTurnLoosingBig", &Row::LastTurnLosingBig},
    {"TurnWinning", &Row::TurnWinning},           {"TurnEguality", &Row::TurnEquality},
    {"TurnLoosingSmall", &Row::TurnLosingSmall},  {"TurnLoosingBig", &Row::TurnLosingBig},
};

// The shipped row of that bot and kind (rows are matched by kind, not by
// place in the list), else the built-in one.
Row ShippedRow(const std::string& path, TypeGame type) {
    Row d = DefaultRow(type);
    const engine::Json* list = Content::ShippedValue("studio", path);
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
        const engine::Json& entry = (*list)[i];
        TypeGame t;
        if (!(entry.is_object() && entry.contains("type") && ParseType(entry["type"], t) && t == type)) continue;
        for (const auto& [key, field] : kRowFields)
            if (entry.contains(key) && entry[key].is_number_integer()) d.*field = entry[key].get<int>();
        break;
    }
    return d;
}
}  // namespace

Row ReadRow(const Content& c, const std::string& path, TypeGame type, const Row& d) {
    Row row = d;
    row.type = type;
    for (const auto& [key, field] : kRowFields) row.*field = c.Int("studio", path + "/" + key, d.*field, {0, 100});
    return row;
}

engine::TextMesh& Label(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec3 pos,
                        float size, glm::vec4 color) {
    auto& obj = Anchor(e, parent, name, pos);
    auto& text = obj.AddComponent<engine::TextMesh>();
    text.characterSize = size;
    text.color = color;
    return text;
}

engine::ParticleSystem& Effect(engine::Engine& e, engine::GameObject& parent, const Content& c, const std::string& name,
                               const std::string& key, glm::vec3 pos) {
    auto& obj = Anchor(e, parent, name, pos);
    auto& fx = obj.AddComponent<engine::ParticleSystem>();
    const std::string p = "effects/" + key;
    fx.startColor = c.Color("studio", p + "/color");
    ReadBurst(c, p, fx);
    return fx;
}

// The name plate with the 3D name; the rank badge goes above it. Text sizes
// are line heights in world units (fontSize 10 makes characterSize one line).
// Bots stand behind the player: their plates and bubbles sit higher, so the
// player's, nearer the camera, do not cover them.
glm::vec3 SeatSpot(const Content& c, const std::string& key, bool isPlayer) {
    return c.Vec3("studio", "contestants/" + key + (isPlayer ? "" : "Bot"));
}

engine::GameObject& NamePanel(engine::Engine& e, engine::GameObject& seat, PlayerScript& ps, const Content& c) {
    auto& panel = Anchor(e, seat, "NamePanel", SeatSpot(c, "namePanel", ps.isPlayer));
    const float size = c.Float("studio", "contestants/nameSize");
    Part(e, panel, "Plate", {Mesh::Cube, c.Color("studio", "contestants/namePlate"), {},
                             {c.Float("studio", "contestants/namePlateWidth"), size * 1.4f, 0.05f}});
    ps.namePlayer = &Label(e, panel, "Name", {0.0f, 0.0f, 0.3f}, size,
                           c.Color("studio", "contestants/nameText"));
    ps.namePlayer->maxWidth = c.Float("studio", "contestants/namePlateWidth") * 0.92f;  // a long name shrinks
    ps.InfoPlayer = &panel;
    return panel;
}

engine::GameObject& RankPanel(engine::Engine& e, engine::GameObject& parent, PlayerScript& ps, const Content& c,
                              glm::vec3 pos) {
    auto& panel = Anchor(e, parent, "RankPanel", pos);
    const float size = c.Float("studio", "contestants/rankSize");
    Part(e, panel, "Badge", {Mesh::Cylinder, c.Color("studio", "contestants/rankBadge"),
                             {}, {size * 1.6f, 0.04f, size * 1.6f}, {90.0f, 0.0f, 0.0f}});
    ps.rankText = &Label(e, panel, "Rank", {0.0f, 0.0f, 0.3f}, size, {0.2f, 0.1f, 0.0f, 1.0f});
    ps.InfoRank = &panel;
    return panel;
}

void Bubble(engine::Engine& e, engine::GameObject& seat, PlayerScript& ps, const Content& c) {
    auto& bubble = Anchor(e, seat, "SpeechBubble", SeatSpot(c, "bubble", ps.isPlayer));
    const glm::vec4 white = c.Color("studio", "contestants/bubbleColor");
    const float size = c.Float("studio", "contestants/bubbleTextSize");
    const float width = ps.isPlayer ? c.Float("studio", "contestants/bubbleWidth")
                                    : c.Float("studio", "contestants/bubbleWidthBot");
    Part(e, bubble, "Balloon", {Mesh::Sphere, white, {}, {width, size * 2.2f, 0.1f}});
    Part(e, bubble, "Tail", {Mesh::Cone, white, {0.0f, -size * 1.2f, 0.0f}, {0.2f, 0.25f, 0.1f}, {180.0f, 0.0f, 0.0f}});
    // Well in front of the balloon: a turned seat brings the balloon's edge forward.
    ps.TextTyping = &Label(e, bubble, "TypedText", {0.0f, 0.0f, 0.45f}, size, {0.1f, 0.1f, 0.2f, 1.0f});
    ps.TextTyping->maxWidth = width * 0.8f;  // a long word shrinks inside its balloon
    ps.bulleTyping = &bubble;
}

void IdeaBulb(engine::Engine& e, engine::GameObject& seat, PlayerScript& ps, const Content& c) {
    auto& bulb = Anchor(e, seat, "IdeaBulb", c.Vec3("studio", "contestants/ideaBulb"));
    Part(e, bulb, "Glass", {Mesh::Sphere, {1.0f, 0.93f, 0.35f, 1.0f}, {}, glm::vec3(0.26f), {}, true});
    Part(e, bulb, "Screw", {Mesh::Cylinder, {0.6f, 0.6f, 0.65f, 1.0f}, {0.0f, -0.17f, 0.0f}, {0.12f, 0.1f, 0.12f}});
    ps.ampouleIdea = &bulb;
}

}  // namespace

namespace {
// The kind of match of each row of a bot (nullopt for a row without a
// usable `type`, which is named and left out).
std::vector<std::optional<TypeGame>> RowTypes(const Content& c, const std::string& path) {
    std::vector<std::optional<TypeGame>> types;
    const int n = c.ListSize("studio", path);
    for (int i = 0; i < n; ++i) {
        const std::string row = fmt::format("{}/{}", path, i);
        const engine::Json* type = c.Find("studio", row + "/type");
        TypeGame t;
        if (type && ParseType(*type, t)) {
            types.emplace_back(t);
            continue;
        }
        engine::Log::Warning(fmt::format("content studio.json: '{}/type' is {}, not a kind of match (\"OnBoarding\", "
                                         "\"Normal\", \"League\" or 0..2); the row is left out",
                                         row, type ? type->dump() : "missing"));
        c.Find("studio", row);  // told once, as a whole
        types.emplace_back(std::nullopt);
    }
    return types;
}
}  // namespace

std::vector<Row> ReadAccuracyRows(const Content& c, const std::string& key) {
    const std::string path = "bots/" + key;
    const auto types = RowTypes(c, path);
    std::vector<Row> rows;
    for (TypeGame type : {TypeGame::OnBoarding, TypeGame::Normal, TypeGame::League}) {
        // Rows of one kind from different levels are the steps of a ramp.
        std::set<int> levels;
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] != type) continue;
            const std::string row = fmt::format("{}/{}", path, i);
            const int from = c.Find("studio", row + "/fromLevel") ? c.Int("studio", row + "/fromLevel", 1, {1, 100000}) : 1;
            if (!levels.insert(from).second) {  // the seat's own report of a second row; the first row wins
                engine::Log::Error(std::string("ERROR : already contain the Key : ") + PlayerScript::TypeGameName(type));
                c.Find("studio", row);  // not reported again as unused
                continue;
            }
            rows.push_back(ReadRow(c, row, type, ShippedRow(path, type)));
            rows.back().fromLevel = from;
        }
        if (levels.empty()) {
            // Every kind of match needs a row, or the bot has no accuracy.
            engine::Log::Warning(fmt::format("content studio.json: '{}' has no {} row; using the built-in one", path,
                                             PlayerScript::TypeGameName(type)));
            rows.push_back(ShippedRow(path, type));
        }
    }
    return rows;
}

PlayerScript& BuildSeat(engine::Engine& e, engine::GameObject& parent, const Content& c, const std::string& key,
                        bool isPlayer, const SeatTemplates& t, SceneKind kind) {
    const bool game = kind == SceneKind::Game;
    const std::string path = "seats/" + key;
    auto& seat = e.CreateObject(isPlayer ? "SeatPlayer" : "Seat" + key, &parent);
    seat.transform().localPosition = c.Vec3("studio", path + "/position");
    // Seats face the camera (world -z) unless turned.
    seat.transform().SetLocalEulerAngles({0.0f, c.Float("studio", path + "/yaw"), 0.0f});

    PlayerScript& ps = game ? seat.AddComponent<PlayerScript>() : seat.AddComponent<PlayerScript_UA>();
    ps.isPlayer = isPlayer;
    kSeatFields.Read(c, path, ps);
    ps.model3D = &Anchor(e, seat, "Model", {0.0f, 0.0f, 0.0f});
    ps.posPupitre = &Anchor(e, seat, "PodiumMount", {0.0f, 0.0f, 0.6f});
    ps.LoadingPos = &Anchor(e, seat, "LoadingPos", c.Vec3("studio", "contestants/loadingPos"));
    auto& cam = Anchor(e, seat, "CameraPos", {});
    PlaceLookingAt(cam, c.Vec3("studio", "contestants/winCamera"),
                   c.Vec3("studio", "contestants/winCameraLookAt"));
    ps.posCamera = &cam;
    ps.posEmot = &Anchor(e, seat, "EmotePos", c.Vec3("studio", "contestants/emotePos"));

    auto& names = NamePanel(e, seat, ps, c);
    // A bot's rank appears with its name; the player's shows from the title on.
    if (game && isPlayer)
        RankPanel(e, seat, ps, c, names.transform().localPosition + glm::vec3(0.0f, 0.7f, 0.0f));
    else if (game)
        RankPanel(e, names, ps, c, {0.0f, 0.7f, 0.0f});
    Bubble(e, seat, ps, c);
    if (game) IdeaBulb(e, seat, ps, c);

    ps.spawnParticle = &Effect(e, seat, c, "SpawnEffect", "spawn", {0.0f, 1.4f, 0.2f});
    ps.reflection = &Effect(e, seat, c, "ThinkEffect", "think", {0.0f, 2.2f, 0.0f});
    ps.SpokeEffect = &Effect(e, seat, c, "SpokeEffect", "spoke", {0.0f, 2.0f, 0.4f});
    if (game && t.dieEffect) ps.DieEffect = t.dieEffect->GetComponent<engine::ParticleSystem>();
    ps.matBurn = engine::MakeMaterial("Burn", c.Color("studio", "contestants/burn"));

    kContestantFields.Read(c, ps);
    if (!isPlayer) {
        if (game) ps.listPourcentage = ReadAccuracyRows(c, key);
        ps.listSkinMen = t.men;
        ps.listSkinWomen = t.women;
        ps.listPupitre = t.podiums;
    }
    return ps;
}

}  // namespace studio

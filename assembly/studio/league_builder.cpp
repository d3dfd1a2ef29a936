/*
 * Builds the league's globe and ties its cities to their rewards in two stages. BuildLeagueWorld
 * samples a land mask into a coloured mesh, sets a pin for each listed city, adds the clouds and
 * the reward's spot, and returns it all switched off with the reward ids still as text.
 * ResolveLeagueRewards turns those ids into shop items, so it has to run once the items exist. The
 * mask and the mesh are cached in statics that outlive a scene, and so does the override of the
 * seconds, which counts for globes built after it is set.
 */
#include "assembly/studio/league_builder.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/studio/studio_parts.h"
#include "economy/shop_item.h"
#include "platform/log.h"
#include "platform/mesh_data.h"
#include "platform/render_model.h"
#include "platform/resources.h"
#include "platform/text_mesh.h"
#include "world/earth_spin_script.h"
#include "world/globe_geometry.h"
#include "world/script_localisation.h"
#include "world/world_script.h"

using engine::Mesh;
using studio::Part;

namespace {

// One value for the whole program, handed out by reference so that the setter can write it. Zero
// or less means no override.
int& LeagueSecondsOverride() {
    static int seconds = -1;
    return seconds;
}

// Mesh and pins use the same radius, which keeps the pins' feet on the surface. As the diameter is
// 1, the root's scale is the globe's diameter in the scene.
constexpr float kRadius = 0.5f;  // the earth fits the unit box

// The upper bound is thirty days in seconds, 2592000.
const DesignerFields<WorldScript> kWorldFields{
    "league", "", {{"secondsToCompleteNextRegion", &WorldScript::secondsToCompleteNextRegion, {1, 30 * 86400}}}};
const DesignerFields<EarthSpinScript> kSpinFields{"league", "", {{"spinSpeed", &EarthSpinScript::speed, {-360, 360}}}};

// The land mask: rows north to south, one cell per degree from 180 W.
struct LandMask {
    std::vector<std::string> rows;
    bool Land(float lat, float lon) const {
        if (rows.empty()) return false;
        // Row 0 covers latitudes 89 to 90: 48.9 gives floor(41.1), row 41. Latitude -90 would give
        // row 180, one past a full mask, and is clamped to the last row.
        int row = std::clamp(static_cast<int>(std::floor(90.0f - lat)), 0, static_cast<int>(rows.size()) - 1);
        const std::string& r = rows[row];
        // Longitude wraps instead of clamping: 2.3 gives column 182, and 180 gives 360, which
        // becomes column 0, the same meridian as -180. The remainder of a negative number is
        // negative in C++, hence the correction below.
        int col = static_cast<int>(std::floor(lon + 180.0f)) % 360;
        if (col < 0) col += 360;
        // A row that is too short reads as sea beyond its end.
        return col < static_cast<int>(r.size()) && r[col] == '1';
    }
};

// Reads each mask file once. A failed read is cached too, so its error is told once and a file
// repaired while the game runs is not picked up. The returned reference stays valid as other masks
// are added, since a map does not move its entries.
const LandMask& ReadMask(const std::string& file) {
    static std::map<std::string, LandMask> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    LandMask mask;
    std::ifstream in(file);
    // Parsing is told not to throw: a missing file or broken text gives a value that is no object,
    // and the mask stays without rows.
    engine::Json j = engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    if (j.is_object() && j.contains("rows") && j["rows"].is_array())
        for (auto& r : j["rows"]) if (r.is_string()) mask.rows.push_back(r.get<std::string>());
    if (mask.rows.size() != 180)
        engine::Log::Error(fmt::format("The globe's land mask {} is missing or malformed (run tools/globe); the globe is all sea",
                                       file));
    return cache[file] = mask;
}

// EarthMesh compares this struct byte by byte, so keep it to plain numbers without padding, and
// extend the size check there with any new field.
struct GlobeLook {
    int lonSegments, latSegments;
    glm::vec4 ocean, land, ice;
};

// Share of land in a cell, sampled on the mask's degree grid.
float LandShare(const LandMask& mask, float lat0, float lat1, float lon0, float lon1) {
    int land = 0, n = 0;
    // Starts half a degree in, to read the middle of each mask cell. A cell of 5 by 5 degrees
    // takes 25 samples, and 13 of them on land give 0.52, which MakeEarthMesh counts as land. The
    // segment limits keep cells at least one degree wide, and the zero check covers a range
    // without samples.
    for (float lat = lat0 + 0.5f; lat < lat1; lat += 1.0f)
        for (float lon = lon0 + 0.5f; lon < lon1; lon += 1.0f, ++n) land += mask.Land(lat, lon) ? 1 : 0;
    return n ? float(land) / float(n) : 0.0f;
}

// Lays a grid of latitude and longitude cells over the sphere, with two triangles and one colour
// per cell. With 72 by 36 segments that is 5184 triangles, less one for each of the 72 cells
// around either pole, where two corners meet: 5040.
engine::MeshDataRef MakeEarthMesh(const LandMask& mask, const GlobeLook& look) {
    auto mesh = std::make_shared<engine::MeshData>();
    const float dLat = 180.0f / look.latSegments, dLon = 360.0f / look.lonSegments;
    for (int i = 0; i < look.latSegments; ++i) {
        const float lat0 = -90.0f + i * dLat, lat1 = lat0 + dLat;
        for (int k = 0; k < look.lonSegments; ++k) {
            const float lon0 = -180.0f + k * dLon, lon1 = lon0 + dLon;
            const bool isLand = LandShare(mask, lat0, lat1, lon0, lon1) >= 0.5f;
            // The whole cell has to lie within the band: with rows of 5 degrees, -70 to -65 is
            // polar but -65 to -60 is not. The flag matters for land alone, so polar sea keeps the
            // ocean's colour.
            const bool polar = lat1 <= -62.0f || lat0 >= 76.0f;
            const glm::vec4 color = isLand ? (polar ? look.ice : look.land) : look.ocean;
            const glm::vec3 a = globe_geometry::PointOnGlobe(lat0, lon0, kRadius);
            const glm::vec3 b = globe_geometry::PointOnGlobe(lat0, lon1, kRadius);
            const glm::vec3 c = globe_geometry::PointOnGlobe(lat1, lon1, kRadius);
            const glm::vec3 d = globe_geometry::PointOnGlobe(lat1, lon0, kRadius);
            // Both triangles take the normal at the cell's centre, which shades the cell as one
            // flat facet and also serves to judge the winding below.
            const glm::vec3 n = glm::normalize(globe_geometry::PointOnGlobe(lat0 + dLat / 2, lon0 + dLon / 2, 1.0f));
            // Outward faces: wind each triangle so its normal points out.
            auto add = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
                if (glm::length(glm::cross(q - p, r - p)) < 1e-9f) return;  // the pole's sliver
                if (glm::dot(glm::cross(q - p, r - p), n) < 0) std::swap(q, r);
                mesh->triangles.push_back({{p, q, r}, n, color});
            };
            add(a, b, c);
            add(a, c, d);
        }
    }
    return mesh;
}

// Every scene reload builds the league again, from the same mask and look:
// the earth is made once and shared (meshes are read-only), the last one
// kept per mask file.
engine::MeshDataRef EarthMesh(const std::string& maskFile, const GlobeLook& look) {
    static_assert(sizeof(GlobeLook) == 2 * sizeof(int) + 12 * sizeof(float), "compared as bytes: no padding");
    static std::map<std::string, std::pair<GlobeLook, engine::MeshDataRef>> made;
    auto it = made.find(maskFile);
    // Bytes are compared, so a look that differs in any number leads to a new mesh, which then
    // replaces the entry for this mask.
    if (it != made.end() && std::memcmp(&it->second.first, &look, sizeof look) == 0) return it->second.second;
    engine::MeshDataRef mesh = MakeEarthMesh(ReadMask(maskFile), look);
    made[maskFile] = {look, mesh};
    return mesh;
}

// One city of league.json "localisations" (read with the defaults of that
// very city: the shipped one at the same place is another city).
struct City {
    // The path is the prefix of the city's keys, kept so that name, flag and reward can be read
    // later from the same entry.
    std::string path, id;
    float lat, lon;
};

City ReadCity(const Content& c, int i) {
    City city;
    city.path = fmt::format("localisations/{}", i);
    // A city without an id is named after its place in the list, LOC_0 for the first; a missing
    // latitude or longitude becomes 0.
    city.id = c.String("league", city.path + "/id", fmt::format("LOC_{}", i));
    city.lat = c.Float("league", city.path + "/lat", 0.0f, {-90, 90});
    city.lon = c.Float("league", city.path + "/lon", 0.0f, {-180, 180});
    return city;
}

ScriptLocalisation& BuildPin(engine::Engine& e, engine::GameObject& earth, const Content& c, const City& city) {
    const std::string& path = city.path;
    const std::string& id = city.id;
    const float lat = city.lat, lon = city.lon;
    // A child of the earth, so the pin travels with it when the earth turns to show a city.
    auto& pin = e.CreateObject("Pin_" + id, &earth);
    // Set before the rotation, which is worked out from this position. From here on the pin's y
    // axis leads away from the globe, and the heights of its parts below are measured from the
    // surface.
    pin.transform().localPosition = globe_geometry::PointOnGlobe(lat, lon, kRadius);
    // The pin stands along the globe's radius (its local up).
    pin.transform().localRotation = glm::quat(glm::vec3(0, 1, 0), glm::normalize(pin.transform().localPosition));
    auto& loc = pin.AddComponent<ScriptLocalisation>();
    loc.pivotEarth = &pin;
    loc.displayName = c.String("league", path + "/name", id);
    const glm::vec4 red = c.Color("league", "globe/pinColor");
    const glm::vec4 gold = c.Color("league", "globe/wonPinColor");
    // Small on screen: boxes and cones keep the globe's triangles few.
    auto& notWon = e.CreateObject("PositionPin", &pin);
    // Centred at half its height, so the stick starts at the surface and ends at 0.03. The head
    // covers 0.026 to 0.044 and overlaps its tip, leaving no gap.
    Part(e, notWon, "Stick", {Mesh::Cube, glm::vec4(0.95f, 0.95f, 0.95f, 1.0f), {0, 0.015f, 0}, {0.005f, 0.03f, 0.005f}});
    Part(e, notWon, "Head", {Mesh::Cube, red, {0, 0.035f, 0}, glm::vec3(0.018f)});
    auto& won = e.CreateObject("ValidatePin", &pin);
    Part(e, won, "Stick", {Mesh::Cube, gold, {0, 0.015f, 0}, {0.006f, 0.03f, 0.006f}});
    Part(e, won, "Star", {Mesh::Cone, gold, {0, 0.04f, 0}, glm::vec3(0.025f)});
    loc.PositionPin = &notWon;
    loc.ValidatePin = &won;

    // The popup: the flag on a stick with the name above it.
    auto& info = e.CreateObject("InfoPin", &pin);
    Part(e, info, "Pole", {Mesh::Cube, glm::vec4(0.95f, 0.95f, 0.95f, 1.0f), {0, 0.02f, 0}, {0.006f, 0.04f, 0.006f}});
    // Each city needs a material of its own, as the picture is part of it. The pin's component and
    // the quad are given the same one.
    auto flag = engine::MakeMaterial("Flag_" + id, glm::vec4(1.0f), true);
    const std::string flagCode = c.String("league", path + "/flag", "");
    // A flag without a picture is reported and the popup is built all the same.
    flag->picture = engine::Resources::LoadSprite("ImageQuestions_Sprites/flag_" + flagCode);
    if (!flag->picture)
        engine::Log::Error(fmt::format("content league.json: the flag \"{}\" of {} has no picture flag_{}.png", flagCode, id, flagCode));
    loc.flagCountry = flag;
    auto& flagQuad = e.CreateObject("Flag", &info);
    // Facing out from the globe, its top towards the globe's north.
    flagQuad.transform().localPosition = {0.0f, 0.05f, 0.0f};
    flagQuad.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    flagQuad.transform().localScale = {0.2f, 0.15f, 1.0f};
    auto& fr = flagQuad.AddComponent<engine::MeshRenderer>();
    fr.mesh = Mesh::Quad;
    fr.materials = {flag};
    loc.infoPin = &info;
    return loc;
}

}  // namespace

// Call it before BuildLeagueWorld, which reads the value while building; a globe that already
// stands keeps its time.
void SetLeagueSecondsOverride(int seconds) { LeagueSecondsOverride() = seconds; }

LeagueWorld BuildLeagueWorld(engine::Engine& e, const Content& c, const glm::vec3& cameraPosition) {
    LeagueWorld league;
    auto& root = e.CreateObject("LeagueGlobe");
    root.transform().localPosition = c.Vec3("studio", "leagueGlobe/position");
    root.transform().localScale = glm::vec3(c.Float("studio", "leagueGlobe/size"));
    // The globe's front (-z) looks at the camera: facing a pin shows it in the middle.
    const glm::vec3 toCamera = glm::normalize(cameraPosition - root.transform().localPosition);
    // The direction must have a length and must not run straight up or down, so the camera may
    // stand neither at the globe's position nor exactly above or below it.
    root.transform().localRotation = glm::quatLookAtRH(toCamera, glm::vec3(0, 1, 0));
    league.root = &root;

    // The surface and the pins hang from the earth, while the clouds and the reward's spot hang
    // from the root. Turning the earth to a city therefore leaves those two where they are.
    auto& earth = e.CreateObject("Earth", &root);
    auto& world = earth.AddComponent<WorldScript>();
    kWorldFields.Read(c, world);
    // Has to follow the read of the designer's fields, which would otherwise overwrite it.
    if (LeagueSecondsOverride() > 0) world.secondsToCompleteNextRegion = LeagueSecondsOverride();
    world.timerNextRegion.timerName = "NextRegion";
    league.world = &world;

    // Bounded: the mesh has two triangles per cell.
    const GlobeLook look{c.Int("league", "globe/longitudeSegments", {8, 360}),
                         c.Int("league", "globe/latitudeSegments", {4, 180}),
                         c.Color("league", "globe/ocean"),
                         c.Color("league", "globe/land"),
                         c.Color("league", "globe/ice")};
    const std::string maskFile = engine::Resources::root() + "/" + c.String("league", "globe/landMask");
    auto& surface = e.CreateObject("Surface", &earth);
    auto& r = surface.AddComponent<engine::MeshRenderer>();
    r.mesh = Mesh::Custom;
    r.customMesh = EarthMesh(maskFile, look);
    r.materials = {engine::MakeMaterial("Earth")};

    const glm::vec3 rewardScale = c.Vec3("league", "globe/rewardScale");
    const int count = c.ListSize("league", "localisations");
    // Too short a list is reported, but the build goes on; an empty one gives a globe without
    // pins.
    if (count < 2) engine::Log::Error("content league.json: 'localisations' should list at least two localisations");
    for (int i = 0; i < count; ++i) {
        const City city = ReadCity(c, i);
        ScriptLocalisation& loc = BuildPin(e, earth, c, city);
        loc.scaleReward = rewardScale;
        // The file's order becomes the order of the world's list. The angles that bring the city
        // to the front are worked out here, once per city.
        world.listLocalisation.push_back({city.id, &loc, globe_geometry::FacingAngles(city.lat, city.lon)});
        // Keeps the reward's id beside the pin; ResolveLeagueRewards looks the item up later.
        league.rewards.emplace_back(&loc, c.String("league", city.path + "/reward", ""));
    }

    // The idle spin turns a ring of clouds around the globe, leaving the
    // current pin facing the player.
    auto& clouds = e.CreateObject("Clouds", &root);
    kSpinFields.Read(c, clouds.AddComponent<EarthSpinScript>());
    for (int i = 0; i < 7; ++i) {
        // Seven clouds climb from latitude -40 to 38 in steps of 51 degrees of longitude, almost
        // once around. Their radius of 0.56 keeps them 0.06 above the surface.
        const glm::vec3 p = globe_geometry::PointOnGlobe(-40.0f + 13.0f * i, i * 51.0f, 0.56f);
        Part(e, clouds, fmt::format("Cloud{}", i), {Mesh::Cylinder, glm::vec4(1.0f), p, {0.12f, 0.035f, 0.08f}});
    }

    // The reward stands small in front of the globe's lower right, clear of
    // the city card.
    league.rewardAnchor = &studio::Anchor(e, root, "LeagueRewardSpot", {0.4f, -0.4f, -0.6f});
    league.rewardAnchor->transform().localScale = glm::vec3(0.5f);
    // Turned to face the camera, as on the league win's view.
    league.rewardAnchor->transform().SetLocalEulerAngles({0.0f, c.Float("league", "globe/rewardTurn", {-360, 360}), 0.0f});
    // Switched off last, with the whole tree in place, so the globe stays hidden until it is
    // switched on.
    root.SetActive(false);
    return league;
}

void ResolveLeagueRewards(engine::Engine& e, const LeagueWorld& league, bool report) {
    std::map<std::string, ShopItem_Spawnable*> items;
    // Indexes the items by id, so each pin costs one lookup. If two items had the same id, the one
    // found later would be used.
    for (auto* item : e.FindObjectsOfType<ShopItem_Spawnable>(true)) items[item->UniqueID()] = item;
    for (const auto& [pin, id] : league.rewards) {
        // A pin that is gone is passed over, and the others are still linked.
        if (!pin) continue;
        auto it = items.find(id);
        if (it != items.end()) {
            // The link is made whether or not messages are wanted; the report flag governs the
            // warnings alone. An id that is not found leaves the pin's item as it was.
            pin->rewardedItem = it->second;
            // A normal item is also sold in the shop: winning the city then
            // gives what coins already buy.
            if (report && !it->second->UnlockLeague)
                engine::Log::Warning(fmt::format("content league.json: the reward \"{}\" of {} is a normal shop item, "
                                                 "not a league reward (\"league\": true in shop.json)",
                                                 id, pin->gameObject().name));
        } else if (report) {
            engine::Log::Warning(fmt::format("League reward \"{}\" of {} is not in the shop; its league shows no reward",
                                             id, pin->gameObject().name));
        }
    }
}

int GlobeTriangleCount(const LeagueWorld& league) {
    if (!league.world) return 0;
    // Looks through the earth's direct children for the one with a custom mesh, which is the
    // surface: the pins' shapes lie a level deeper. The count is of triangles really made, without
    // the slivers dropped at the poles.
    for (auto& child : league.world->gameObject().children())
        if (auto* r = child->GetComponent<engine::MeshRenderer>(); r && r->customMesh)
            return static_cast<int>(r->customMesh->triangles.size());
    return 0;
}

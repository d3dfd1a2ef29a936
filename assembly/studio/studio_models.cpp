/*
 * Turns content entries into contestants, podiums, podium screens and emotes, all put together
 * from simple meshes. The Read functions fill a look from a content path, and the Build functions
 * add parts under a root the caller made and connect them to the components that drive them. A
 * podium's body is built first, because its front depth places the screen, some toppers and the
 * foot lights. The screen template must exist before any podium, which keeps a reference to it.
 * Unknown hats, accessories, toppers, podium shapes and emote shapes are logged and replaced by
 * something plain, so a build still completes.
 */
#include "assembly/studio/studio_models.h"

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "scene_helpers/studio_arm.h"
#include "scene_helpers/studio_emote.h"
#include "assembly/studio/studio_parts.h"
#include "match/buzzer_screen.h"
#include "match/ik_manager.h"
#include "match/pupitre_script.h"
#include "platform/log.h"
#include "platform/render_model.h"

using engine::Mesh;

namespace studio {

namespace {
const glm::vec4 kDark{0.1f, 0.08f, 0.12f, 1.0f};

// Heights of a model of height factor 1, feet at 0.
constexpr float kBodyY = 1.05f;
// Added after the body height is scaled and not scaled itself. At height 1.05 the head centre is
// at 1.05 * 1.05 + 0.72 = 1.8225.
constexpr float kHeadAbove = 0.72f;  // head centre above the body centre
// Multiplied by the look's height, unlike the head's offset: at height 0.97 the shoulders are at
// about 1.377.
constexpr float kShoulderY = 1.42f;
}  // namespace

namespace {
// Read from "models" itself and not from a single entry, so one value applies to the player's
// model and to all the bots' models. The content key differs from the field's name.
const DesignerFields<IKManager> kIKFields{"studio", "models", {{"ikActiveAtStart", &IKManager::ikActive}}};
using ScreenFields = DesignerFields<ScriptScreen>;
const ScreenFields kScreenFields{"studio",
                                 "screen",
                                 {
                                     {"colorPress", ScreenFields::Color(&ScriptScreen::colorPress)},
                                     {"colorRight", ScreenFields::Color(&ScriptScreen::colorRight)},
                                     {"colorWrong", ScreenFields::Color(&ScriptScreen::colorWrong)},
                                 }};
// Timing and rise are shared by all emotes; only name, shape and colour are set per entry.
const DesignerFields<StudioEmote> kEmoteFields{"studio",
                                               "emotes",
                                               {
                                                   {"popTime", &StudioEmote::popTime},
                                                   {"rise", &StudioEmote::rise},
                                                   {"lifetime", &StudioEmote::lifetime},
                                               }};

// Extras a look may leave out (hats, accessories, toppers, proportions):
// missing means the default, without a message.
template <class T, class Read>
T Optional(const Content& c, const std::string& f, const std::string& key, const T& def, Read read) {
    // Find decides first, so an absent key never reaches the reader and causes no message. A key
    // that is present is read in the normal way, with the same default passed along.
    return c.Find(f, key) ? read(c, f, key, def) : def;
}
std::string OptionalString(const Content& c, const std::string& f, const std::string& key, const std::string& def) {
    return Optional(c, f, key, def, [](const Content& cc, auto& ff, auto& kk, auto& d) { return cc.String(ff, kk, d); });
}
glm::vec4 OptionalColor(const Content& c, const std::string& f, const std::string& key, glm::vec4 def) {
    return Optional(c, f, key, def, [](const Content& cc, auto& ff, auto& kk, auto& d) { return cc.Color(ff, kk, d); });
}
// Meant for body proportions: the reader is given the range 0.5 to 2.0, so another kind of number
// would need its own bounds.
float OptionalFloat(const Content& c, const std::string& f, const std::string& key, float def) {
    return Optional(c, f, key, def, [](const Content& cc, auto& ff, auto& kk, auto& d) { return cc.Float(ff, kk, d, {0.5, 2.0}); });
}
}  // namespace

// Reads one model look from file f at the given path. With def, each field falls back on that
// look. Without it, the main fields are read with no default, and only the optional extras fall
// back, on a default ModelLook.
ModelLook ReadModelLook(const Content& c, const std::string& path, const ModelLook* def, const std::string& f) {
    const ModelLook extras;  // what a look without hat, accessory or proportions wears
    const ModelLook& d = def ? *def : extras;
    // The member pointer picks the matching field of the default, so key and fallback stay
    // together. Keys begin with a slash because they are appended to the path: "models/men/2" and
    // "/skin" give "models/men/2/skin".
    auto text = [&](const char* key, std::string ModelLook::*m) {
        return def ? c.String(f, path + key, d.*m) : c.String(f, path + key);
    };
    auto colour = [&](const char* key, glm::vec4 ModelLook::*m) {
        return def ? c.Color(f, path + key, d.*m) : c.Color(f, path + key);
    };
    // The shop test comes before the test of def, so a shop item read without defaults still gets
    // the proportions of a default ModelLook when it gives none.
    auto factor = [&](const char* key, float ModelLook::*m) {
        // The studio's own models always give their proportions; a shop item may leave them out.
        if (f == "shop") return OptionalFloat(c, f, path + key, d.*m);
        return def ? c.Float(f, path + key, d.*m) : c.Float(f, path + key);
    };
    ModelLook look;
    look.name = text("/name", &ModelLook::name);
    look.skin = colour("/skin", &ModelLook::skin);
    look.shirt = colour("/shirt", &ModelLook::shirt);
    look.hair = colour("/hair", &ModelLook::hair);
    look.hairStyle = text("/hairStyle", &ModelLook::hairStyle);
    look.height = factor("/height", &ModelLook::height);
    look.width = factor("/width", &ModelLook::width);
    // From here on d is used whether or not def was given, which is why it always refers to a real
    // look.
    look.hat = OptionalString(c, f, path + "/hat", d.hat);
    look.hatColor = OptionalColor(c, f, path + "/hatColor", d.hatColor);
    look.accessory = OptionalString(c, f, path + "/accessory", d.accessory);
    look.accessoryColor = OptionalColor(c, f, path + "/accessoryColor", d.accessoryColor);
    return look;
}

// Follows the same rules as ReadModelLook, except that the topper is the only field that may be
// absent without a default look.
PodiumLook ReadPodiumLook(const Content& c, const std::string& path, const PodiumLook* def, const std::string& f) {
    const PodiumLook extras;  // what a podium without a topper wears
    const PodiumLook& d = def ? *def : extras;
    auto text = [&](const char* key, std::string PodiumLook::*m) {
        return def ? c.String(f, path + key, d.*m) : c.String(f, path + key);
    };
    auto colour = [&](const char* key, glm::vec4 PodiumLook::*m) {
        return def ? c.Color(f, path + key, d.*m) : c.Color(f, path + key);
    };
    PodiumLook look;
    look.name = text("/name", &PodiumLook::name);
    look.shape = text("/shape", &PodiumLook::shape);
    look.topper = OptionalString(c, f, path + "/topper", d.topper);
    look.body = colour("/body", &PodiumLook::body);
    look.trim = colour("/trim", &PodiumLook::trim);
    look.cap = colour("/cap", &PodiumLook::cap);
    look.border = colour("/border", &PodiumLook::border);
    return look;
}

// --- contestants ----------------------------------------------------------------

namespace {

void BuildHair(engine::Engine& e, engine::GameObject& head, const ModelLook& look) {
    const glm::vec4 hc = look.hair;
    auto cap = [&](glm::vec3 scale, glm::vec3 pos) { Part(e, head, "Hair", {Mesh::Sphere, hc, pos, scale}); };
    const std::string& s = look.hairStyle;
    if (s == "bald") {
        // This style does use the hair colour: the scalp stays bare and a beard is added on the
        // lower front of the face.
        Part(e, head, "Beard", {Mesh::Sphere, hc, {0.0f, -0.32f, 0.22f}, {0.7f, 0.4f, 0.5f}});
    } else if (s == "spiky") {
        cap({1.04f, 0.55f, 1.04f}, {0.0f, 0.2f, -0.04f});
        // Three cones at x -0.22, 0 and 0.22, tilted 18, 0 and -18 degrees so the outer two lean
        // away from the middle. Adding 1 to i gives the names Spike0 to Spike2.
        for (int i = -1; i <= 1; ++i)
            Part(e, head, fmt::format("Spike{}", i + 1),
                 {Mesh::Cone, hc, {0.22f * i, 0.5f, 0.0f}, {0.3f, 0.42f, 0.3f}, {0.0f, 0.0f, -18.0f * i}});
    } else if (s == "flat") {
        Part(e, head, "Hair", {Mesh::Cube, hc, {0.0f, 0.42f, -0.04f}, {0.96f, 0.34f, 0.96f}});
    } else if (s == "long") {
        cap({1.08f, 0.62f, 1.08f}, {0.0f, 0.2f, -0.05f});
        Part(e, head, "HairBack", {Mesh::Capsule, hc, {0.0f, -0.35f, -0.3f}, {1.05f, 1.4f, 0.5f}});
    } else if (s == "bun") {
        cap({1.06f, 0.6f, 1.06f}, {0.0f, 0.2f, -0.05f});
        Part(e, head, "Bun", {Mesh::Sphere, hc, {0.0f, 0.62f, -0.12f}, {0.46f, 0.46f, 0.46f}});
    } else if (s == "ponytail") {
        cap({1.06f, 0.6f, 1.06f}, {0.0f, 0.2f, -0.05f});
        Part(e, head, "Ponytail", {Mesh::Capsule, hc, {0.0f, -0.1f, -0.6f}, {0.32f, 0.9f, 0.32f}, {-25.0f, 0.0f, 0.0f}});
    } else if (s == "bob") {
        Part(e, head, "Hair", {Mesh::Sphere, hc, {0.0f, 0.06f, -0.1f}, {1.16f, 1.0f, 1.08f}});
        Part(e, head, "Fringe", {Mesh::Cube, hc, {0.0f, 0.36f, 0.34f}, {0.9f, 0.2f, 0.2f}});
    } else {  // short
        // Any style not named above also ends here, without a warning, unlike an unknown hat or
        // accessory.
        cap({1.04f, 0.58f, 1.04f}, {0.0f, 0.22f, -0.05f});
    }
}

// Adds the hat in the head's own units, like the hair. Bands, jewels, pompoms and tips take the
// accessory colour, so changing that colour can alter the hat even when the look wears no
// accessory.
void BuildHat(engine::Engine& e, engine::GameObject& head, const ModelLook& look) {
    const glm::vec4 c = look.hatColor;
    const std::string& h = look.hat;
    if (h == "none") return;
    if (h == "cap") {
        Part(e, head, "Cap", {Mesh::Sphere, c, {0.0f, 0.3f, -0.02f}, {1.08f, 0.6f, 1.08f}});
        Part(e, head, "Visor", {Mesh::Cube, c, {0.0f, 0.26f, 0.5f}, {0.8f, 0.06f, 0.4f}});
    } else if (h == "tophat") {
        Part(e, head, "Brim", {Mesh::Cylinder, c, {0.0f, 0.48f, 0.0f}, {1.3f, 0.05f, 1.3f}});
        Part(e, head, "Crown", {Mesh::Cylinder, c, {0.0f, 0.82f, 0.0f}, {0.8f, 0.66f, 0.8f}});
        Part(e, head, "Band", {Mesh::Cylinder, look.accessoryColor, {0.0f, 0.56f, 0.0f}, {0.82f, 0.1f, 0.82f}});
    } else if (h == "crown") {
        Part(e, head, "Ring", {Mesh::Cylinder, c, {0.0f, 0.55f, 0.0f}, {0.8f, 0.18f, 0.8f}});
        for (int i = 0; i < 5; ++i) {
            // Five points stand 72 degrees apart. Point 0 has sine 0 and cosine 1, so it is at the
            // front, z 0.36, right above the jewel; point 1 is at about x 0.34, z 0.11.
            const float a = glm::two_pi<float>() * i / 5.0f;
            Part(e, head, fmt::format("Point{}", i),
                 {Mesh::Cone, c, {0.36f * std::sin(a), 0.74f, 0.36f * std::cos(a)}, {0.16f, 0.26f, 0.16f}});
        }
        Part(e, head, "Jewel", {Mesh::Sphere, look.accessoryColor, {0.0f, 0.56f, 0.41f}, glm::vec3(0.12f), {}, true});
    } else if (h == "beanie") {
        Part(e, head, "Beanie", {Mesh::Sphere, c, {0.0f, 0.3f, 0.0f}, {1.08f, 0.7f, 1.08f}});
        Part(e, head, "Pompom", {Mesh::Sphere, look.accessoryColor, {0.0f, 0.7f, 0.0f}, glm::vec3(0.26f)});
    } else if (h == "cowboy") {
        Part(e, head, "Brim", {Mesh::Cylinder, c, {0.0f, 0.42f, 0.0f}, {1.7f, 0.05f, 1.5f}});
        Part(e, head, "Crown", {Mesh::Sphere, c, {0.0f, 0.62f, 0.0f}, {0.8f, 0.5f, 0.8f}});
    } else if (h == "party") {
        // The cone leans 12 degrees towards +x and the tip's position is worked out for that lean,
        // so a change of angle or length means moving the tip too.
        Part(e, head, "Cone", {Mesh::Cone, c, {0.1f, 0.82f, 0.0f}, {0.5f, 0.7f, 0.5f}, {0.0f, 0.0f, -12.0f}});
        Part(e, head, "Tip", {Mesh::Sphere, look.accessoryColor, {0.18f, 1.2f, 0.0f}, glm::vec3(0.16f)});
    } else if (h == "headphones") {
        Part(e, head, "Band", {Mesh::Cube, c, {0.0f, 0.5f, 0.0f}, {1.1f, 0.1f, 0.16f}});
        // Turning the cylinders by 90 degrees about z lays their axis along x, so the flat ends
        // press against the sides of the head.
        for (int side : {-1, 1})
            Part(e, head, side < 0 ? "EarLeft" : "EarRight", {Mesh::Cylinder, c, {0.5f * side, 0.05f, 0.0f}, {0.3f, 0.12f, 0.3f}, {0.0f, 0.0f, 90.0f}});
    } else {
        // Only the hat is dropped; the rest of the model is still built.
        engine::Log::Warning(fmt::format("content: model \"{}\" hat \"{}\" is unknown; no hat", look.name, h));
    }
}

// Glasses hang on the head and use its units. The other accessories hang on the root, so their
// heights are body heights multiplied by the look's height: a tie is at 1.21 for height 1 and at
// about 1.27 for height 1.05.
void BuildAccessory(engine::Engine& e, engine::GameObject& root, engine::GameObject& head, const ModelLook& look) {
    const glm::vec4 c = look.accessoryColor;
    const std::string& a = look.accessory;
    const float h = look.height;
    if (a == "none") return;
    if (a == "glasses") {
        // The quarter turn about x makes the discs face forward along z.
        for (int side : {-1, 1})
            Part(e, head, side < 0 ? "LensLeft" : "LensRight", {Mesh::Cylinder, c, {0.18f * side, 0.06f, 0.47f}, {0.22f, 0.04f, 0.22f}, {90.0f, 0.0f, 0.0f}});
        Part(e, head, "Bridge", {Mesh::Cube, c, {0.0f, 0.08f, 0.48f}, {0.16f, 0.03f, 0.03f}});
    } else if (a == "bowtie") {
        // Each cone is turned a quarter turn the opposite way, so both tips point inward: centred
        // at 0.1 and 0.14 long, each ends 0.03 from the middle and the pair reads as a bow.
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "BowLeft" : "BowRight", {Mesh::Cone, c, {0.1f * side, (kBodyY + 0.42f) * h, 0.24f}, {0.16f, 0.14f, 0.08f}, {0.0f, 0.0f, 90.0f * side}});
    } else if (a == "scarf") {
        Part(e, root, "Scarf", {Mesh::Cylinder, c, {0.0f, (kBodyY + 0.44f) * h, 0.0f}, {0.6f, 0.12f, 0.5f}});
        Part(e, root, "ScarfEnd", {Mesh::Cube, c, {0.16f, (kBodyY + 0.2f) * h, 0.24f}, {0.14f, 0.4f, 0.05f}});
    } else if (a == "medal") {
        Part(e, root, "Medal", {Mesh::Cylinder, c, {0.0f, (kBodyY + 0.1f) * h, 0.23f}, {0.2f, 0.03f, 0.2f}, {90.0f, 0.0f, 0.0f}, true});
    } else if (a == "tie") {
        Part(e, root, "Tie", {Mesh::Cube, c, {0.0f, (kBodyY + 0.16f) * h, 0.23f}, {0.12f, 0.5f, 0.03f}});
    } else {
        engine::Log::Warning(fmt::format("content: model \"{}\" accessory \"{}\" is unknown; none", look.name, a));
    }
}

// Puts eyes and mouth on the +z side of the head, which makes +z the front of every model; hat
// visors, glasses and the reach of the hands rely on it.
void BuildFace(engine::Engine& e, engine::GameObject& head) {
    for (int side : {-1, 1})
        Part(e, head, side < 0 ? "EyeLeft" : "EyeRight", {Mesh::Sphere, kDark, {0.17f * side, 0.06f, 0.44f}, glm::vec3(0.14f)});
    Part(e, head, "Mouth", {Mesh::Cube, {0.75f, 0.2f, 0.25f, 1.0f}, {0.0f, -0.2f, 0.45f}, {0.24f, 0.05f, 0.04f}});
}

// Hands are IK bones; each arm stretches from its shoulder to its hand.
void BuildArms(engine::Engine& e, engine::GameObject& root, engine::Animator& anim, const ModelLook& look) {
    const float h = look.height, w = look.width;
    for (int side : {-1, 1}) {
        const bool right = side > 0;  // the model faces +z: its right is +x
        // Width moves the shoulders and hands sideways and height moves them up, so the arms stay
        // at the sides of the body. At width 1.08 the right shoulder is at x 0.367.
        auto& shoulder = Anchor(e, root, right ? "ShoulderRight" : "ShoulderLeft", {0.34f * w * side, kShoulderY * h, 0.0f});
        auto& hand = Part(e, root, right ? "HandRight" : "HandLeft",
                          {Mesh::Sphere, look.skin, {0.4f * w * side, 0.98f * h, 0.25f}, glm::vec3(0.16f)});
        // No position is given, because the arm's place depends on its two ends and is left to
        // StudioArm.
        auto& arm = Part(e, root, right ? "ArmRight" : "ArmLeft", {Mesh::Cylinder, look.shirt, {}, glm::vec3(0.14f)});
        auto& follow = arm.AddComponent<StudioArm>();
        follow.shoulder = &shoulder;
        follow.hand = &hand;
        follow.thickness = 0.15f * w;
        // Called once by hand after the ends and thickness are set, so the arm already has its
        // pose in the template instead of waiting for an update.
        follow.Follow();
        (right ? anim.rightHandBone : anim.leftHandBone) = &hand;
    }
}

}  // namespace

// Adds the animation and IK components, then the body from the trunk outward. The root should be
// fresh, since components and parts are added without looking for existing ones. The head is made
// before face, hair and hat, which become its children, and the animator before the arms, which
// store the hands in it.
void BuildModel(engine::Engine& e, engine::GameObject& root, const ModelLook& look, const Content& c) {
    auto& anim = root.AddComponent<engine::Animator>();
    anim.defaultState = "Idle";
    // Success and Fail both leave from Idle, the default state set above, so renaming that state
    // means changing it in all three places.
    anim.transitions = {
        {"", "Win", "WinGame", true, ""},
        {"Idle", "Success", "", true, "success"},
        {"Idle", "Fail", "", true, "fail"},
    };
    auto& ik = root.AddComponent<IKManager>();
    kIKFields.Read(c, ik);

    const float h = look.height, w = look.width;
    Part(e, root, "Body", {Mesh::Capsule, look.shirt, {0.0f, kBodyY * h, 0.0f}, {0.66f * w, 1.05f * h, 0.44f * w}});
    Part(e, root, "Collar", {Mesh::Cube, look.skin, {0.0f, (kBodyY + 0.46f) * h, 0.14f * w}, {0.2f, 0.14f, 0.1f}});
    // The head keeps the same size whatever the height and width, so each hairstyle and hat needs
    // only one set of measurements.
    auto& head = Part(e, root, "Head", {Mesh::Sphere, look.skin, {0.0f, kBodyY * h + kHeadAbove, 0.0f}, glm::vec3(0.48f)});
    BuildFace(e, head);
    BuildHair(e, head, look);
    BuildHat(e, head, look);
    BuildAccessory(e, root, head, look);
    BuildArms(e, root, anim, look);
}

// --- podiums --------------------------------------------------------------------

engine::GameObject& BuildScreenTemplate(engine::Engine& e, const Content& c) {
    auto& root = e.CreateTemplate("PodiumScreen");
    auto& screen = root.AddComponent<ScriptScreen>();
    // Must come before the lit parts below, which are created in the colorPress read here.
    kScreenFields.Read(c, screen);
    auto& frame = Part(e, root, "Frame", {Mesh::Cube, c.Color("studio", "screen/frame"), {}, {0.64f, 0.36f, 0.04f}});
    screen.meshRendererBorder.push_back(frame.GetComponent<engine::MeshRenderer>());
    // Lit elements: the panel and a glow bar, unlit so they read as light.
    for (auto [name, pos, scale] : {std::tuple{"Panel", glm::vec3(0.0f, 0.0f, 0.025f), glm::vec3(0.54f, 0.26f, 0.02f)},
                                    std::tuple{"Glow", glm::vec3(0.0f, 0.24f, 0.0f), glm::vec3(0.64f, 0.05f, 0.05f)}}) {
        // The panel reaches z 0.035 while the frame's front is at 0.02, so it shows in front of
        // the frame. The glow bar sits above the frame, whose top edge is at 0.18.
        auto& lit = Part(e, root, name, {Mesh::Cube, screen.colorPress, pos, scale, {}, true});
        // Both start switched off, so a new screen shows only its frame.
        lit.SetActive(false);
        // The order of the list is the order of the tuples: the panel is entry 0 and the glow bar
        // entry 1.
        screen.listSpriteInfo.push_back(lit.GetComponent<engine::MeshRenderer>());
    }
    return root;
}

namespace {

// Returns the half depth of the front face.
float BuildPodiumBody(engine::Engine& e, engine::GameObject& root, const PodiumLook& look) {
    // Every shape keeps its top plate centred at 1.04 and 0.08 thick, so its surface is at 1.08.
    // BuildPodium places the buzzer and hand targets at fixed heights for that surface, and a new
    // shape has to keep to it.
    if (look.shape == "round") {
        Part(e, root, "Base", {Mesh::Cylinder, look.body, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}});
        Part(e, root, "Top", {Mesh::Cylinder, look.trim, {0.0f, 1.04f, 0.0f}, {1.14f, 0.08f, 1.14f}});
        Part(e, root, "Foot", {Mesh::Cylinder, look.trim, {0.0f, 0.04f, 0.0f}, {1.12f, 0.08f, 1.12f}});
        return 0.5f;
    }
    if (look.shape == "star") {
        Part(e, root, "Base", {Mesh::Cube, look.body, {0.0f, 0.5f, 0.0f}, {0.82f, 1.0f, 0.82f}});
        Part(e, root, "BaseTurned", {Mesh::Cube, look.body, {0.0f, 0.5f, 0.0f}, {0.82f, 1.0f, 0.82f}, {0.0f, 45.0f, 0.0f}});
        Part(e, root, "Top", {Mesh::Cylinder, look.trim, {0.0f, 1.04f, 0.0f}, {1.22f, 0.08f, 1.22f}});
        // The front is a corner of the turned cube, not a flat side: half of 0.82 times the square
        // root of 2 is about 0.58.
        return 0.58f;
    }
    if (look.shape == "desk") {
        Part(e, root, "Base", {Mesh::Cube, look.body, {0.0f, 0.5f, 0.0f}, {1.5f, 1.0f, 0.6f}});
        Part(e, root, "Top", {Mesh::Cube, look.trim, {0.0f, 1.04f, -0.05f}, {1.62f, 0.08f, 0.8f}});
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "PanelLeft" : "PanelRight", {Mesh::Cube, look.trim, {0.62f * side, 0.5f, 0.31f}, {0.12f, 0.9f, 0.02f}});
        // Half of the base's depth of 0.6. The top plate is set back by 0.05 and does not count
        // towards the front.
        return 0.3f;
    }
    if (look.shape == "pillar") {
        Part(e, root, "Base", {Mesh::Cylinder, look.body, {0.0f, 0.5f, 0.0f}, {0.66f, 1.0f, 0.66f}});
        Part(e, root, "Top", {Mesh::Cube, look.trim, {0.0f, 1.04f, 0.0f}, {0.9f, 0.08f, 0.9f}});
        Part(e, root, "Foot", {Mesh::Cube, look.trim, {0.0f, 0.06f, 0.0f}, {0.9f, 0.12f, 0.9f}});
        return 0.36f;
    }
    if (look.shape == "crystal") {
        Part(e, root, "Base", {Mesh::Cube, look.body, {0.0f, 0.5f, 0.0f}, {0.7f, 0.7f, 0.7f}, {45.0f, 0.0f, 45.0f}});
        Part(e, root, "Top", {Mesh::Cylinder, look.trim, {0.0f, 1.04f, 0.0f}, {1.0f, 0.08f, 1.0f}});
        return 0.5f;
    }
    // Box is both a shape of its own and the fallback: an unknown name is logged and then runs on
    // into the same code.
    if (look.shape != "box")
        engine::Log::Warning(fmt::format("content studio.json: podium \"{}\" shape \"{}\" is unknown; built as a box",
                                         look.name, look.shape));
    Part(e, root, "Base", {Mesh::Cube, look.body, {0.0f, 0.5f, 0.0f}, {1.1f, 1.0f, 0.72f}});
    Part(e, root, "Top", {Mesh::Cube, look.trim, {0.0f, 1.04f, 0.0f}, {1.22f, 0.08f, 0.84f}});
    Part(e, root, "Stripe", {Mesh::Cube, look.trim, {0.0f, 0.12f, 0.37f}, {1.1f, 0.08f, 0.02f}});
    // Half of the base's depth of 0.72; the stripe at 0.37 stands just proud of it.
    return 0.36f;
}

// Decorations that set a podium apart at a glance.
void BuildTopper(engine::Engine& e, engine::GameObject& root, const PodiumLook& look, float front) {
    const std::string& t = look.topper;
    if (t == "none") return;
    if (t == "horns") {
        // Multiplying the tilt by side mirrors it, so both horns lean outward.
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "HornLeft" : "HornRight", {Mesh::Cone, look.trim, {0.5f * side, 1.3f, 0.0f}, {0.16f, 0.44f, 0.16f}, {0.0f, 0.0f, -20.0f * side}});
    } else if (t == "flags") {
        // The poles mirror each other but the flags do not: 0.14 is added on both sides, giving x
        // -0.36 and 0.64, so both fly the same way.
        for (int side : {-1, 1}) {
            Part(e, root, side < 0 ? "PoleLeft" : "PoleRight", {Mesh::Cylinder, look.border, {0.5f * side, 1.45f, 0.0f}, {0.04f, 0.4f, 0.04f}});
            Part(e, root, side < 0 ? "FlagLeft" : "FlagRight", {Mesh::Cube, look.cap, {0.5f * side + 0.14f, 1.72f, 0.0f}, {0.26f, 0.16f, 0.02f}});
        }
    } else if (t == "gem") {
        Part(e, root, "Gem", {Mesh::Cube, look.trim, {0.0f, 0.64f, front + 0.4f}, glm::vec3(0.2f), {45.0f, 0.0f, 45.0f}, true});
        Part(e, root, "GemFront", {Mesh::Cube, look.cap, {0.0f, 0.3f, front + 0.02f}, {0.24f, 0.24f, 0.02f}, {0.0f, 0.0f, 45.0f}, true});
    } else if (t == "arch") {
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "ArchLeft" : "ArchRight", {Mesh::Cylinder, look.trim, {0.56f * side, 1.5f, -0.2f}, {0.06f, 0.45f, 0.06f}});
        Part(e, root, "ArchTop", {Mesh::Cube, look.trim, {0.0f, 1.95f, -0.2f}, {1.18f, 0.08f, 0.08f}});
    } else if (t == "bulbs") {
        // Seven bulbs from x -0.54 to 0.54, spaced 0.18 apart and set just ahead of the front
        // face. They are named TopBulb0 to TopBulb6, apart from the foot lights' Bulb names.
        for (int i = -3; i <= 3; ++i)
            Part(e, root, fmt::format("TopBulb{}", i + 3), {Mesh::Sphere, look.cap, {0.18f * i, 1.0f, front + 0.04f}, glm::vec3(0.08f), {}, true});
    } else {
        // The podium is kept and simply has no decoration.
        engine::Log::Warning(fmt::format("content: podium \"{}\" topper \"{}\" is unknown; none", look.name, t));
    }
}

}  // namespace

// Builds the podium under root and gives PupitreScript its buzzer, screen mount, hand targets,
// sparks and lights. The screen is kept by reference and not built here, so one template serves
// all podiums and has to exist first.
void BuildPodium(engine::Engine& e, engine::GameObject& root, const PodiumLook& look, engine::GameObject& screen,
                 const Content& c) {
    auto& podium = root.AddComponent<PupitreScript>();
    // Needed first: the mount, some toppers and the foot lights are placed from this depth, so
    // they fit every shape.
    const float front = BuildPodiumBody(e, root, look);

    // Centred at 1.11 and 0.06 high, the base rests exactly on the top plate at 1.08. The cap on
    // it is 0.16 from centre to edge, which leaves the hand targets at x 0.2 and -0.2 just
    // outside.
    Part(e, root, "BuzzerBase", {Mesh::Cylinder, kDark, {0.0f, 1.11f, 0.0f}, {0.4f, 0.06f, 0.4f}});
    auto& cap = Part(e, root, "BuzzerCap", {Mesh::Sphere, look.cap, {0.0f, 1.16f, 0.0f}, {0.32f, 0.16f, 0.32f}});
    podium.buzzerButton = &cap;

    // For a box the mount is at 0.36 + 0.03 = 0.39, a little clear of the front face so the screen
    // does not sink into it.
    auto& mount = Anchor(e, root, "ScreenMount", {0.0f, 0.64f, front + 0.03f});
    // Slightly smaller than the screen's frame in all three directions (0.6 by 0.32 by 0.03
    // against 0.64 by 0.36 by 0.04), so a screen centred on the mount hides it.
    Part(e, mount, "ScreenPlaceholder", {Mesh::Cube, kDark, {}, {0.6f, 0.32f, 0.03f}});
    podium.posScreen = &mount;
    podium.screenTemplate = &screen;
    // Each podium gets its own material, named after the look, so border colours do not mix
    // between podiums.
    podium.bordermat = engine::MakeMaterial(look.name + "Border", look.border);

    // The hands rest on either side of the cap, palms down.
    podium.posHandRight = &Anchor(e, root, "HandTargetRight", {0.2f, 1.2f, -0.04f});
    podium.posHandLeft = &Anchor(e, root, "HandTargetLeft", {-0.2f, 1.2f, -0.04f});

    // The sparks have their own anchor just above the cap, so the burst starts at the buzzer and
    // not at the podium's foot.
    auto& sparksObj = Anchor(e, root, "BuzzSparks", {0.0f, 1.22f, 0.0f});
    auto& sparks = sparksObj.AddComponent<engine::ParticleSystem>();
    sparks.startColor = look.trim;
    ReadBurst(c, "effects/buzz", sparks);
    podium.effectParticule = &sparks;

    BuildTopper(e, root, look, front);

    // Lights along the foot, switched on when a contestant takes the podium.
    auto& deco = Anchor(e, root, "Lights", {0.0f, 0.0f, 0.0f});
    for (int i = -2; i <= 2; ++i)
        Part(e, deco, fmt::format("Bulb{}", i + 2), {Mesh::Sphere, look.trim, {0.2f * i, 0.28f, front + 0.02f}, glm::vec3(0.09f), {}, true});
    // Switching off the anchor hides the five bulbs together, and the podium's list needs just
    // this one object to light them again.
    deco.SetActive(false);
    podium.listObjActivable.push_back(&deco);
}

// --- emotes ---------------------------------------------------------------------

engine::GameObject& BuildEmoteTemplate(engine::Engine& e, const Content& c, const std::string& path,
                                       const std::string& defaultShape) {
    // All three fields have defaults, so a path with nothing behind it still gives a complete
    // emote: yellow, named "Emote", in the shape the caller asked for.
    const std::string name = c.String("studio", path + "/name", "Emote");
    const std::string shape = c.String("studio", path + "/shape", defaultShape);
    const glm::vec4 color = c.Color("studio", path + "/color", {1.0f, 0.85f, 0.2f, 1.0f});
    auto& root = e.CreateTemplate(name);
    // The size is shared by all emotes and scales the root, so the parts below are laid out in a
    // space about one unit wide.
    root.transform().localScale = glm::vec3(c.Float("studio", "emotes/size"));
    auto& emote = root.AddComponent<StudioEmote>();
    kEmoteFields.Read(c, emote);

    // Two spheres form the lobes, and a cube turned 45 degrees puts one of its corners at the
    // bottom as the point.
    if (shape == "heart") {
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "LobeLeft" : "LobeRight", {Mesh::Sphere, color, {0.22f * side, 0.15f, 0.0f}, glm::vec3(0.55f), {}, true});
        Part(e, root, "Point", {Mesh::Cube, color, {0.0f, -0.12f, 0.0f}, {0.55f, 0.55f, 0.3f}, {0.0f, 0.0f, 45.0f}, true});
    } else if (shape == "star") {
        // Two equal squares, one turned by 45 degrees, overlap into a star with eight points.
        Part(e, root, "Square", {Mesh::Cube, color, {}, {0.7f, 0.7f, 0.2f}, {}, true});
        Part(e, root, "Diamond", {Mesh::Cube, color, {}, {0.7f, 0.7f, 0.2f}, {0.0f, 0.0f, 45.0f}, true});
    } else if (shape == "cross") {
        Part(e, root, "BarA", {Mesh::Cube, color, {}, {1.0f, 0.25f, 0.2f}, {0.0f, 0.0f, 45.0f}, true});
        Part(e, root, "BarB", {Mesh::Cube, color, {}, {1.0f, 0.25f, 0.2f}, {0.0f, 0.0f, -45.0f}, true});
    } else if (shape == "cloud") {
        for (int i = -1; i <= 1; ++i)
            Part(e, root, fmt::format("Puff{}", i + 1), {Mesh::Sphere, color, {0.3f * i, i == 0 ? 0.12f : 0.0f, 0.0f}, glm::vec3(0.5f)});
        // Steps by 2 to skip the middle, so there are two drops, at x -0.2 and 0.2, named "Drop-1"
        // and "Drop1".
        for (int i = -1; i <= 1; i += 2)
            Part(e, root, fmt::format("Drop{}", i), {Mesh::Sphere, {0.3f, 0.55f, 1.0f, 1.0f}, {0.2f * i, -0.4f, 0.0f}, {0.12f, 0.2f, 0.12f}, {}, true});
    } else {  // a face: "smile" or "frown"
        Part(e, root, "Face", {Mesh::Sphere, color, {}, glm::vec3(1.0f)});
        // The features sit on the -z side, the opposite of the contestants' faces, so an emote has
        // to turn its -z side to the viewer.
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "EyeLeft" : "EyeRight", {Mesh::Sphere, kDark, {0.18f * side, 0.12f, -0.45f}, glm::vec3(0.14f)});
        const bool frown = shape == "frown";
        for (int side : {-1, 1})
            Part(e, root, side < 0 ? "MouthLeft" : "MouthRight",
                 {Mesh::Cube, kDark, {0.1f * side, -0.2f, -0.47f}, {0.22f, 0.05f, 0.04f}, {0.0f, 0.0f, (frown ? 20.0f : -20.0f) * side}});
        // The default shape covers only a missing key. A misspelt shape is not replaced by it, but
        // drawn by this branch and then logged.
        if (shape != "smile" && !frown)
            engine::Log::Warning(fmt::format("content studio.json: '{}/shape' \"{}\" is unknown; drawn as a face", path, shape));
    }
    return root;
}

}  // namespace studio

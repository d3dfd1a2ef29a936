// A component's table of designer values: each row sets its member from the
// designer's file, and a wrong value takes the shipped one with a message
// naming the key, as every other content value does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assembly/designer_fields.h"
#include "platform/log_capture.h"
#include "platform/temp_dir.h"

namespace {

struct Pacing {
    int turns = -1;
    float move = -1.0f;
    bool typing = true;
    std::string name;
    glm::vec2 think{-1.0f};
    glm::vec4 tint{0.0f};
};

using PacingFields = DesignerFields<Pacing>;
const PacingFields kPacing{"match",
                           "",
                           {
                               {"countTurn", &Pacing::turns, {1, 100}},
                               {"timeMoveCamera", &Pacing::move, {0, 60}},
                               {"typingON", &Pacing::typing},
                               {"timeRelfection", PacingFields::Span(&Pacing::think), {0, 60}},
                           }};

Content Write(const TempDir& dir, const std::string& file, const std::string& json) {
    std::ofstream(dir / file) << json;
    return Content::Load(dir.path());
}

TEST(DesignerFields, EachRowSetsItsMemberAndAMistakeTakesTheShippedValue) {
    TempDir dir;
    engine::LogCapture log;
    // countTurn outside its range, timeMoveCamera of the wrong type, the
    // thinking time with its bounds crossed; typingON is the designer's own.
    const Content c = Write(dir, "match.json",
                            R"({"countTurn": 500, "timeMoveCamera": "slow", "typingON": false,
                                "timeRelfection": [6, 1]})");
    Pacing p;
    kPacing.Read(c, p);
    EXPECT_EQ(p.turns, 5);
    EXPECT_EQ(p.move, 1.5f);
    EXPECT_FALSE(p.typing);
    EXPECT_EQ(p.think, glm::vec2(2.5f, 6.0f));
    for (const char* key : {"'countTurn'", "'timeMoveCamera'", "'timeRelfection'"})
        EXPECT_TRUE(log.Contains(std::string("content match.json: ") + key)) << key;
    EXPECT_FALSE(log.Contains("'typingON'"));
}

// One table for many entries of the same shape, each under its own section;
// a key nothing ships is an error, never a silent zero left unnoticed.
TEST(DesignerFields, ASharedTableReadsEachSectionAndAKeyNothingShipsIsAnError) {
    struct Effect {
        int burst = -1;
        glm::vec4 color{0.0f};
    };
    using EffectFields = DesignerFields<Effect>;
    const EffectFields table{"studio",
                             "effects/spawn",
                             {
                                 {"burstCount", &Effect::burst, {0, 1000}},
                                 {"color", EffectFields::Color(&Effect::color)},
                             }};
    TempDir dir;
    engine::LogCapture log;
    const Content c = Write(dir, "studio.json", R"({"effects": {"spawn": {"burstCount": 7, "color": "#FF000080"},
                                                                "other": {"burstCount": 3}}})");
    Effect spawn, other;
    table.Read(c, spawn);
    EXPECT_EQ(spawn.burst, 7);
    EXPECT_EQ(spawn.color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    table.Read(c, "effects/other", other);
    EXPECT_EQ(other.burst, 3);
    EXPECT_EQ(other.color, glm::vec4(0.0f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'effects/other/color' is missing, and the game has no value"));
    EXPECT_GE(c.errorCount(), 1);
}

}  // namespace

// Designer values that a designer can get wrong: a misspelt key, a file left
// out, numbers far outside what the game can play. The game builds its scene
// from the content folder as it does at start-up, tells which file and key
// were wrong and plays on with the default.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/game_scene.h"
#include "assembly/service_setup.h"
#include "assembly/studio/studio_seats.h"
#include "economy/shop_manager.h"
#include "match/game_manager.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/services/services.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "platform/input.h"
#include "services/developer_keys.h"
#include "match/player_script.h"
#include "world/level_manager_game.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A copy of the game's content folder with one file patched.
struct ContentCopy {
    TempDir dir;
    // Copies recursively because the name lists lie in subfolders. The tests change this copy, and
    // the source folder stays as it is.
    ContentCopy() { fs::copy(QS_SOURCE_DIR "/content", dir.path(), fs::copy_options::recursive); }
    // Takes the file name without its extension, unlike Remove. The pointer may name a key that
    // does not exist yet: the assignment then creates it, which is how a misspelt key gets into
    // the file.
    void Patch(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
        const fs::path p = dir / (file + ".json");
        // The temporary stream closes at the end of this statement, so the file is no longer open
        // for reading when it is rewritten below.
        nlohmann::json j = nlohmann::json::parse(std::ifstream(p));
        j[nlohmann::json::json_pointer(pointer)] = value;
        std::ofstream(p) << j.dump(1);
    }
    void Remove(const std::string& file) { fs::remove(dir / file); }
};

// Builds the game scene from `dir` and steps a few frames; the scene lives as
// long as the engine returned.
std::unique_ptr<engine::Engine> PlayScene(const fs::path& dir) {
    static TempDir data;  // the scene writes the equipped items: never into the working directory
    engine::DataFolder::SetPath(data.path());
    engine::Services::UseRecordingDoubles();
    engine::Resources::SetRoot(dir);
    auto e = std::make_unique<engine::Engine>();
    // As a run does: its services take their settings from the content
    // before the scene is built (the recording doubles stand in for them).
    auto source = std::make_shared<ContentSource>(dir);
    AdNetworkSettingsFrom(*source->current(), ServiceChoices{}, 0);
    WebClientSettingsFrom(*source->current());
    e->SetSceneDefinition(GameScene(source));
    e->LoadScene();
    for (int i = 0; i < 10; ++i) e->Step(kFrame);
    EXPECT_TRUE(GameManager::instance) << "the scene is built whatever the values";
    return e;
}

TEST(ContentValues, AnUnknownKeyIsNamedWithItsFile) {
    ContentCopy c;
    c.Patch("match", "/countTrun", 7);  // a misspelling of countTurn
    engine::LogCapture log;
    // The returned engine is dropped at once, which ends the scene. The captured log outlives it
    // and is all that the checks need.
    PlayScene(c.dir.path());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "content match.json: key 'countTrun' is not used by the game"));
    // A count of one also fails the test if the same key is reported twice.
    EXPECT_EQ(log.Count("'countTrun'"), 1);
}

TEST(ContentValues, TheGamesOwnContentReadsEveryKeyAndMissesNone) {
    // The capture starts before the scene is built, since content is reported on during the build.
    engine::LogCapture log;
    PlayScene(QS_SOURCE_DIR "/content");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("content "), std::string::npos) << line.text;
}

TEST(ContentValues, BadNumbersAreRefusedWithFileKeyAndDefault) {
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* expectedLog;
    } cases[] = {
        {"match", "/countTurn", 2000000, "'countTurn' is 2000000, outside 1..100; using the shipped value 5"},
        {"match", "/countTurn", 0, "'countTurn' is 0, outside 1..100; using the shipped value 5"},
        {"match", "/countTurn", -3, "'countTurn' is -3, outside 1..100; using the shipped value 5"},
        {"match", "/countTurn", "five", "'countTurn' should be an integer; using the shipped value 5"},
        {"match", "/currencyPerGoodAnswer", 99999999999LL, "'currencyPerGoodAnswer' is 99999999999, outside 0..1000000; using the shipped value 10"},
        {"match", "/timeNextQuestion", 1e30, "'timeNextQuestion' is 1e+30, outside 0..60; using the shipped value 1.5"},
        {"match", "/timeRelfection", {1, 1e30}, "'timeRelfection' is [1,1e+30], outside 0..60; using the shipped value [2.5, 6]"},
        {"studio", "/room/panelCount", 99999999999LL, "studio.json: 'room/panelCount' is 99999999999, outside 0..64; using the shipped value 6"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expectedLog);
        ContentCopy c;
        c.Patch(k.file, k.pointer, k.value);
        engine::LogCapture log;
        auto scene = PlayScene(c.dir.path());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, k.expectedLog));
        ASSERT_TRUE(GameManager::instance);
        const GameManager& gm = *GameManager::instance;
        EXPECT_TRUE(gm.countTurn >= 1 && gm.countTurn <= 100);
        EXPECT_TRUE(gm.currencyPerGoodAnswer >= 0 && gm.currencyPerGoodAnswer <= 1000000);
        EXPECT_LE(gm.timeNextQuestion, 60.0f);
        EXPECT_LE(gm.timeReflection.y, 60.0f);
    }
}

TEST(ContentValues, MissingFilesAndNameListsAreReported) {
    struct Case {
        const char* removed;
        const char* expectedLog;
    } cases[] = {
        {"match.json", "content match.json is missing or unreadable"},
        {"hud.json", "content hud.json is missing or unreadable"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.removed);
        ContentCopy c;
        c.Remove(k.removed);
        engine::LogCapture log;
        PlayScene(c.dir.path());
        // A missing file is logged as an Error, while a bad value in a file that can be read is a
        // Warning.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.expectedLog));
    }
}

TEST(ContentValues, EmptyAndMissingNameListsAreReported) {
    ContentCopy c;
    std::ofstream(c.dir / "resources/names/men.txt", std::ios::trunc) << "";
    c.Remove("resources/names/women.txt");
    engine::LogCapture log;
    PlayScene(c.dir.path());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "names list 'names/men.txt' is empty"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "names list 'names/women.txt' is missing or unreadable"));
}

// The font size of a label of the built scene (0 when it is not there).
float FontSize(engine::Engine& e, const std::string& name) {
    for (auto* text : e.FindObjectsOfType<engine::Text>(true))
        if (text->name() == name) return text->fontSize;
    return 0.0f;
}

// A designer mistake never leaves a value at zero: what is missing, mistyped
// or broken takes the shipped value, and the log names the value used.
TEST(ContentValues, AMistakeTakesTheShippedValueNeverZero) {
    struct Case {
        const char* what;
        std::function<void(ContentCopy&)> spoil;
        const char* expectedLog;
    } cases[] = {
        {"answers' font size as text", [](ContentCopy& c) { c.Patch("hud", "/gameplay/answers/fontSize", "big"); },
         "'gameplay/answers/fontSize' should be a number; using the shipped value 52"},
        {"question's font size mistyped",
         [](ContentCopy& c) {
             nlohmann::json j = nlohmann::json::parse(std::ifstream(c.dir / "hud.json"));
             j["gameplay"]["question"]["fontsize"] = j["gameplay"]["question"]["fontSize"];
             j["gameplay"]["question"].erase("fontSize");
             std::ofstream(c.dir / "hud.json") << j.dump(1);
         },
         "'gameplay/question/fontSize' is missing; using the shipped value 62"},
        {"hud.json deleted", [](ContentCopy& c) { c.Remove("hud.json"); },
         "content hud.json is missing or unreadable in"},
        {"hud.json broken", [](ContentCopy& c) { std::ofstream(c.dir / "hud.json") << "{ \"title\": "; },
         "content hud.json: not a valid JSON object"},
        {"studio.json deleted", [](ContentCopy& c) { c.Remove("studio.json"); },
         "content studio.json is missing or unreadable in"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ContentCopy c;
        k.spoil(c);
        engine::LogCapture log;
        auto scene = PlayScene(c.dir.path());
        EXPECT_TRUE(log.Contains(k.expectedLog));
        EXPECT_EQ(FontSize(*scene, "QuestionText"), 62.0f);
        engine::GameObject* play = scene->Find("PlayButton");
        ASSERT_TRUE(play);
        EXPECT_TRUE(play->activeInHierarchy());
        const glm::vec2 size = play->GetComponent<engine::RectTransform>()->CanvasSize();
        EXPECT_GT(size.x, 100.0f);
        EXPECT_GT(size.y, 50.0f);
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->opponent.size(), 2u);
        for (const auto& bot : GameManager::instance->opponent) EXPECT_TRUE(bot);
    }
}

// A value nothing ships and no code defaults is an error, not a silent zero.
TEST(ContentValues, AKeyWithNoValueAnywhereIsAnError) {
    TempDir dir;
    engine::LogCapture log;
    const Content c = Content::Load(dir.path());
    EXPECT_EQ(c.Int("match", "countTurn", {1, 100}), 5);  // the shipped copy stands in
    EXPECT_EQ(c.Int("match", "noSuchKey", {1, 100}), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "content match.json: 'noSuchKey' is missing, and the game has no value of its own for it"));
    EXPECT_EQ(c.Int("match", "noSuchKey2", 7, {1, 100}), 7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'noSuchKey2' is missing; using the default 7"));
    EXPECT_GE(c.errorCount(), 2);
}

TEST(ContentValues, ColoursAreNamedAsHex) {
    EXPECT_EQ(Content::ColorText({1.0f, 0.5f, 0.0f, 1.0f}), "#FF8000");
    EXPECT_EQ(Content::ColorText({0.0f, 0.0f, 0.0f, 0.5f}), "#00000080");
    ContentCopy c;
    c.Patch("studio", "/screen/frame", "dark");
    engine::LogCapture log;
    const Content content = Content::Load(c.dir.path());
    const glm::vec4 shipped = content.Color("studio", "screen/frame", {});
    EXPECT_TRUE(log.Contains("'screen/frame' should be a colour (\"#RRGGBB\" or [r, g, b]); using the shipped value " +
                             Content::ColorText(shipped)));
}

// Without questions the title says so where PLAY would be, instead of a match
// that waits on "QUESTION" for ever.
TEST(ContentValues, NoQuestionsIsToldOnTheTitle) {
    for (const char* what : {"missing", "empty"}) {
        SCOPED_TRACE(what);
        ContentCopy c;
        c.Remove("question_bank.json");
        if (std::string(what) == "empty") std::ofstream(c.dir / "question_bank.json") << "[]";
        engine::LogCapture log;
        auto scene = PlayScene(c.dir.path());
        engine::GameObject* notice = scene->Find("NoQuestionsNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->activeInHierarchy());
        EXPECT_FALSE(scene->Find("PlayButton"));  // not offered
        GameManager::instance->StartGame();         // and a match cannot start
        EXPECT_TRUE(log.Contains("GameManager : no questions to play; the match does not start"));
    }
}

// Mistakes inside list items are named where they are, each once.
TEST(ContentValues, MistakesInsideItemsAreNamed) {
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* expectedLog;
    } cases[] = {
        {"shop", "/skins/1/hatcolor", "#FF0000", "content shop.json: key 'skins/1/hatcolor' is not used by the game"},
        {"studio", "/bots/bot1/1/TurnWining", 50,
         "content studio.json: key 'bots/bot1/1/TurnWining' is not used by the game"},
        {"studio", "/bots/bot1/1/type", "Hard",
         "content studio.json: 'bots/bot1/1/type' is \"Hard\", not a kind of match"},
        {"rewards", "/video/trailers/0/titel", "A", "content rewards.json: key 'video/trailers/0/titel' is not used"},
        {"studio", "/sets/1/colour", "#FF0000", "content studio.json: key 'sets/1/colour' is not used"},
        {"league", "/localisations/0/reward", "SkinQuizMaster",
         "content league.json: the reward \"SkinQuizMaster\" of Pin_LOC_FR is a normal shop item"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expectedLog);
        ContentCopy c;
        c.Patch(k.file, k.pointer, k.value);
        engine::LogCapture log;
        PlayScene(c.dir.path());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, k.expectedLog));
        EXPECT_EQ(log.Count(k.expectedLog), 1);
    }
}

// A designer's file from before the pause keys were split keeps its timing.
TEST(ContentValues, TheOldNameOfTheRevealHoldIsStillRead) {
    ContentCopy c;
    nlohmann::json j = nlohmann::json::parse(std::ifstream(c.dir / "match.json"));
    j.erase("timeRevealHold");
    j["delayEndGame"] = 2.5;
    std::ofstream(c.dir / "match.json") << j.dump(1);
    engine::LogCapture log;
    auto scene = PlayScene(c.dir.path());
    EXPECT_EQ(GameManager::instance->delayEndGame, 2.5f);
    EXPECT_TRUE(log.Contains("'delayEndGame' is the old name of 'timeRevealHold'"));
    EXPECT_FALSE(log.Contains("'delayEndGame' is not used"));
}

// The ad network's mode and consent answer are names: one the game does not
// know is named and the shipped one plays (consent's shipped answer is not
// the type's first value, so a fallback to that would show).
TEST(ContentValues, AnUnknownAdNameTakesTheShippedOne) {
    const engine::AdNetworkSettings shipped = AdNetworkSettingsFrom(Content::Load(QS_SOURCE_DIR "/content"), {}, 0);
    struct Case {
        const char* pointer;
        const char* expectedLog;
    };
    for (const Case& k : {Case{"/ads/mode", "'ads/mode' is \"loud\"; use \"fill\""},
                          Case{"/ads/consent", "'ads/consent' is \"loud\"; use \"applies\""}}) {
        ContentCopy c;
        c.Patch("rewards", k.pointer, "loud");
        engine::LogCapture log;
        const engine::AdNetworkSettings s = AdNetworkSettingsFrom(Content::Load(c.dir.path()), {}, 0);
        EXPECT_EQ(s.mode, shipped.mode) << k.pointer;
        EXPECT_EQ(s.consent, shipped.consent) << k.pointer;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, k.expectedLog)) << k.pointer;
    }
    EXPECT_EQ(shipped.consent, engine::ConsentApplies::DoesNotApply);
}

// The shop's draw eases by name: a name that is no ease (or none) is named and
// the shipped one plays (not the first ease of the list, so a fallback to
// that would show).
TEST(ContentValues, AnUnknownEaseTakesTheShippedOne) {
    for (const char* name : {"bouncy", ""}) {
        SCOPED_TRACE(name);
        ContentCopy c;
        c.Patch("shop", "/randomAnimationEase", name);
        engine::LogCapture log;
        auto scene = PlayScene(c.dir.path());
        const auto managers = scene->FindObjectsOfType<ShopManager>(true);
        ASSERT_EQ(managers.size(), 1u);
        EXPECT_EQ(managers[0]->_randomAnimationEase, engine::Ease::OutSine);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 fmt::format("content shop.json: 'randomAnimationEase' \"{}\" is not an ease; "
                                             "using the shipped \"easeOutSine\"",
                                             name)));
    }
}

// A designer sees an edit without restarting: at the next scene load when a
// file changed, and at once with the developer key F5 (never without
// --developer).
TEST(ContentValues, AChangedFileIsReadAgain) {
    ContentCopy c;
    auto scene = PlayScene(c.dir.path());
    ASSERT_EQ(GameManager::instance->timeNextQuestion, 1.5f);
    c.Patch("match", "/timeNextQuestion", 2.25);
    engine::LogCapture log;
    scene->ReloadScene();
    for (int i = 0; i < 3; ++i) scene->Step(kFrame);
    EXPECT_EQ(GameManager::instance->timeNextQuestion, 2.25f);
    EXPECT_EQ(log.Count("changed; reading the folder again"), 1);
    EXPECT_FALSE(log.Contains("is not used by the game")) << "the services' keys stay in use";

    c.Patch("match", "/timeNextQuestion", 0.75);
    for (bool developer : {false, true}) {
        DeveloperKeys::SetEnabled(developer);
        engine::Input::QueueKeyDown(engine::KeyCode::F5);
        for (int i = 0; i < 3; ++i) scene->Step(kFrame);
        engine::Input::QueueKeyUp(engine::KeyCode::F5);
        scene->Step(kFrame);
        EXPECT_EQ(GameManager::instance->timeNextQuestion, developer ? 0.75f : 2.25f) << developer;
    }
    DeveloperKeys::SetEnabled(false);
}

TEST(ContentValues, AQuestionListOlderThanItsSourceIsWarned) {
    ContentCopy c;
    fs::last_write_time(c.dir / "questions.csv", fs::last_write_time(c.dir / "question_bank.json") + std::chrono::hours(1));
    engine::LogCapture log;
    PlayScene(c.dir.path());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "question_bank.json is older than questions.csv"));
}

// Rows of one kind from several levels make a difficulty ramp: a bot plays
// the row of the highest level the player reached.
TEST(ContentValues, BotRowsFromSeveralLevelsMakeARamp) {
    ContentCopy c;
    nlohmann::json j = nlohmann::json::parse(std::ifstream(c.dir / "studio.json"));
    nlohmann::json hard = j["bots"]["bot1"][1];  // the Normal row
    ASSERT_EQ(hard["type"], "Normal");
    hard["fromLevel"] = 10;
    hard["TurnWinning"] = 99;
    j["bots"]["bot1"].push_back(hard);
    hard["fromLevel"] = 10;  // the same step twice: the first wins
    hard["TurnWinning"] = 11;
    j["bots"]["bot1"].push_back(hard);
    std::ofstream(c.dir / "studio.json") << j.dump(1);
    engine::LogCapture log;
    const Content content = Content::Load(c.dir.path());
    const auto rows = studio::ReadAccuracyRows(content, "bot1");
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_TRUE(log.Contains("ERROR : already contain the Key : Normal"));
    using Type = PlayerScript::TypeGame;
    for (auto [level, winning] : {std::pair{1, -1}, {9, -1}, {10, 99}, {40, 99}}) {
        const auto* row = PlayerScript::RowFor(rows, Type::Normal, level);
        ASSERT_TRUE(row);
        if (winning < 0)
            EXPECT_EQ(row->fromLevel, 1) << level;
        else
            EXPECT_EQ(row->TurnWinning, winning) << level;
    }
    std::vector<PlayerScript::PourcentageOpponent> later(1);
    later[0].type = Type::League;
    later[0].fromLevel = 5;
    EXPECT_EQ(PlayerScript::RowFor(later, Type::League, 1), &later[0]) << "before its first step: the lowest";
    EXPECT_EQ(PlayerScript::RowFor(later, Type::Normal, 1), nullptr);
}

}  // namespace

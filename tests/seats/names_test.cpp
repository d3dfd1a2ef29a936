// Opponent names from the two text resources, the player's display name and
// the find-or-create accessor of the scene managers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/player_script.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/temp_dir.h"
#include "services/scene_singleton.h"
#include "services/usernames_manager.h"

using engine::PlayerPrefs;
using Names = std::vector<std::string>;

// Checks how raw name lists turn into opponent names, how the stored player name is read and
// rewritten, and how a scene manager is found or created. The splitting tests call a static
// function on plain strings, while the scene tests write list files under a temporary resource
// root before adding the manager, because the lists are read when it is created. Preferences and
// the name-change event are reached through static calls, so the tests that touch them clean up
// after themselves.
TEST(SplitNames, EverySeparatorSplitsAndEmptyPiecesStay) {
    struct Case {
        const char* text;
        Names names;
    } cases[] = {
        {"Ann\nBob", {"Ann", "Bob"}},
        {"Ann\tBob\nCid", {"Ann", "Bob", "Cid"}},
        {"Ann\n", {"Ann", ""}},
        {"Ann\n\nBob", {"Ann", "", "Bob"}},
        {"Ann\r\nBob", {"Ann\r", "Bob"}},  // a carriage return is part of the name
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(UsernamesManager::SplitNames(c.text), c.names) << c.text;
}

// A name list is outside input: one line of 100,000 letters would be laid out
// on an opponent's card at every match.
TEST(SplitNames, EachNameIsCutToTheNameCapInWholeCharacters) {
    const std::string longName(100000, 'a');
    // 31 one-byte letters and two two-byte ones make 33 characters in 35 bytes. The expected
    // result keeps 32 characters in 33 bytes, so the cap counts characters; a cut at 32 bytes
    // would split the first accented letter in half.
    const std::string accented = std::string(31, 'b') + "\xC3\xA9\xC3\xA9";  // 33 characters, the last two "é"
    const Names names = UsernamesManager::SplitNames(longName + "\n" + accented + "\tAnn");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], std::string(UsernamesManager::kNameLengthLimit, 'a'));
    EXPECT_EQ(names[1], std::string(31, 'b') + "\xC3\xA9");
    EXPECT_EQ(names[2], "Ann");
    // The seat and the name manager each expose a cap, and a change that reaches only one of them
    // fails here.
    EXPECT_EQ(PlayerScript::kNameLengthLimit, UsernamesManager::kNameLengthLimit);
}

namespace {

// Gives each test an engine and an empty resource root of its own. No list files exist until
// WriteLists is called, so a test that skips it sees both lists as missing.
struct NamesScene : ::testing::Test {
    engine::Engine engine;
    TempDir content;
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        std::filesystem::create_directories(content / "resources/names");
        std::filesystem::create_directories(content / "resources");
        engine::Resources::SetRoot(content.path());
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    // Call this before AddManager. Rewriting the files later leaves the lists of an existing
    // manager as they were.
    void WriteLists(const std::string& men, const std::string& women) {
        WriteFile(content / "resources/names/men.txt", men);
        WriteFile(content / "resources/names/women.txt", women);
    }
    // Every call makes a new object, so a second call in one test produces a duplicate manager.
    // The lists are already loaded when the reference is returned.
    UsernamesManager& AddManager(const std::string& name = "Names") {
        return engine.CreateObject(name).AddComponent<UsernamesManager>();
    }
};

}  // namespace

TEST_F(NamesScene, LoadsBothListsFromTheContentFolderAtCreation) {
    WriteLists("Abraham\nAdam\tAdil", "Zina\nZofia\n");
    auto& names = AddManager();
    EXPECT_EQ(UsernamesManager::Instance(), &names);
    EXPECT_EQ(names.botsUsernamesListMan, (Names{"Abraham", "Adam", "Adil"}));
    EXPECT_EQ(names.botsUsernamesListWomen, (Names{"Zina", "Zofia", ""}));
}

TEST_F(NamesScene, ANameTooLongInAListIsCutAsTheListIsRead) {
    WriteLists(std::string(100000, 'M') + "\nAdam", "Zina");
    auto& names = AddManager();
    EXPECT_EQ(names.botsUsernamesListMan, (Names{std::string(UsernamesManager::kNameLengthLimit, 'M'), "Adam"}));
}

TEST_F(NamesScene, TheGameContentHoldsBothLists) {
    // Replaces the temporary root with the content folder of the source tree, so this test depends
    // on the real lists.
    engine::Resources::SetRoot(std::string(QS_SOURCE_DIR) + "/content");
    auto& names = AddManager();
    ASSERT_FALSE(names.botsUsernamesListMan.empty());
    ASSERT_FALSE(names.botsUsernamesListWomen.empty());
    EXPECT_EQ(names.botsUsernamesListMan.front(), "Abraham");
    // The splitter keeps a carriage return as part of the name, so a list saved with Windows line
    // endings would put one on its names.
    for (const auto* list : {&names.botsUsernamesListMan, &names.botsUsernamesListWomen})
        for (const auto& name : *list) EXPECT_EQ(name.find('\r'), std::string::npos) << name;
}

TEST_F(NamesScene, DrawsFromTheRequestedListAndCanDrawTheTrailingEmptyName) {
    WriteLists("Abraham\nAdam", "Zina\n");
    auto& names = AddManager();
    // A fixed seed makes the draws repeatable, and 200 of them from two entries give both ample
    // chance to appear.
    engine::Random::InitState(7);
    std::set<std::string> men, women;
    for (int i = 0; i < 200; ++i) {
        men.insert(names.getnameBot(true));
        women.insert(names.getnameBot(false));
    }
    EXPECT_EQ(men, (std::set<std::string>{"Abraham", "Adam"}));
    EXPECT_EQ(women, (std::set<std::string>{"Zina", ""}));
}

TEST_F(NamesScene, AnEmptyOrMissingListNamesEveryOpponentWithTheEmptyString) {
    engine::LogCapture log;
    auto& names = AddManager();  // no files at all
    // Levels are compared by their order, so a warning fails this check as well as an error.
    for (auto& line : log.lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << "no error for unnamed bots: " << line.text;
    EXPECT_TRUE(names.botsUsernamesListMan.empty());
    EXPECT_EQ(names.getnameBot(true), "");

    // One list missing is enough, whichever list is asked for.
    names.botsUsernamesListMan = {"Adam"};
    // The men's list still holds "Adam" here, yet asking for a man gives the empty string.
    names.botsUsernamesListWomen.clear();
    EXPECT_EQ(names.getnameBot(true), "");
}

TEST_F(NamesScene, ASecondManagerWarnsAndRemovesItselfKeepingTheFirstLists) {
    WriteLists("Adam", "Zina");
    auto& first = AddManager("First");
    // Different file contents make it visible if the second manager loads lists or overwrites
    // those of the first.
    WriteLists("Other", "Other");
    engine::LogCapture log;
    auto& second = AddManager("Second");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A singleton can only be instantiated once!"));
    EXPECT_TRUE(second.botsUsernamesListMan.empty());
    // Removal completes during a frame step, so the reference to the second manager must not be
    // used after this line.
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(UsernamesManager::Instance(), &first);
    EXPECT_EQ(first.botsUsernamesListMan, (Names{"Adam"}));

    engine::Destroy(first.gameObject());
    engine.Step(1.0f / 60);
    // With no manager left the accessor gives null; it does not create one as ProbeManager's
    // accessor does below.
    EXPECT_EQ(UsernamesManager::Instance(), nullptr);
}

TEST(PlayerUsername, AnEmptyStoredNameReadsAsYouAndIsRewrittenOnce) {
    PlayerPrefs::DeleteAll();
    int raised = 0;
    const int id = UsernamesManager::onPlayerUsernameChange.Add([&] { ++raised; });

    PlayerPrefs::SetString("PlayerUsername", "");
    EXPECT_EQ(UsernamesManager::PlayerUsername(), "You");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerUsername"), "You");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(UsernamesManager::PlayerUsername(), "You");
    EXPECT_EQ(raised, 1);  // a stored name is read without writing

    UsernamesManager::SetPlayerUsername("Mia");
    EXPECT_EQ(UsernamesManager::PlayerUsername(), "Mia");
    UsernamesManager::SetPlayerUsername("");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerUsername"), "You");
    // One notification came from the rewrite to "You", one from "Mia" and one from the empty name;
    // reading "Mia" back added none.
    EXPECT_EQ(raised, 3);

    // The handler refers to a local counter while the event is static, so it has to be removed
    // before the test returns.
    UsernamesManager::onPlayerUsernameChange.Remove(id);
    UsernamesManager::SetPlayerUsername("Leo");
    EXPECT_EQ(raised, 3);
    PlayerPrefs::DeleteAll();
}

// A minimal scene manager that counts its Awake calls, used to see whether the accessor creates an
// instance or reuses one.
class ProbeManager : public engine::Behaviour<ProbeManager, SceneSingleton<ProbeManager>> {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(SceneSingleton, CreatesOneInstanceWhenTheSceneHasNoneAndReusesIt) {
    engine::Engine engine;
    const size_t before = engine.objectCount();
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    // Awake has already run by the time the accessor returns the instance it created.
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(first->gameObject().name, "");
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(engine.objectCount(), before + 1);
}

TEST(SceneSingleton, FindsTheSceneObjectAndReportsDuplicates) {
    engine::Engine engine;
    auto& a = engine.CreateObject("A").AddComponent<ProbeManager>();
    // Unlike UsernamesManager, this type lets a duplicate stay in the scene; the accessor reports
    // it and returns the first.
    engine.CreateObject("B").AddComponent<ProbeManager>();
    engine::LogCapture log;
    EXPECT_EQ(ProbeManager::Instance(), &a);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is more than one ProbeManager in the scene."));

    // A destroyed instance counts as absent: the next use finds the other one.
    engine::Destroy(a.gameObject());
    engine.Step(1.0f / 60);
    ProbeManager* next = ProbeManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name, "B");
}

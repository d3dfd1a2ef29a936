// The command line as players, designers and scripts use it: headless runs,
// autoplay reports, the preference commands and the question-bank check.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "read_only.h"

namespace fs = std::filesystem;

namespace {
// Runs the built game binary as a child process and judges it from outside: exit code, console
// text and the files it leaves behind. The fixture gives each test a temporary folder; its helpers
// turn folders in it, and the shipped content, into command-line options. A test runs the game
// through Quiz, then reads its report, log or pictures, or asks a second run (a prefs command on
// the same data folder) what was saved. Runs that name the same data folder therefore share a
// save, and their order matters.
struct Result {
    // The exit code, or -1 when the pipe could not be opened or the command did not exit normally.
    int code;
    std::string out;
};

// Runs the game binary with arguments (no shell metacharacters in them),
// keeping standard error too when asked, under a command `prefix`.
Result Quiz(const std::string& args, bool withStderr = false, const std::string& prefix = "") {
    // The prefix stands before the binary, so it can be an environment assignment or a wrapping
    // command. popen hands the line to a shell, which does the redirection: standard error is
    // either merged into the captured text or dropped, so a test looking for an error message must
    // ask for it.
    std::string cmd = prefix + std::string(QS_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    // fgets delivers at most 4095 characters at a time; a longer line arrives in pieces that join
    // again in `out` with nothing lost between them.
    std::array<char, 4096> buf{};
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    // pclose waits for the child to end, so the files it wrote can be read, and its data folder
    // used by another run, once Quiz returns.
    int status = p ? pclose(p) : -1;
    // WEXITSTATUS has a meaning only after WIFEXITED holds, hence the test before it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Reads a whole file into a string. A file that cannot be opened gives an empty string and no
// failure here; it shows up later, when the caller searches, parses or compares the text.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test an empty folder of its own and removes it afterwards, so no save, report or
// picture passes from one test to another.
struct CliTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test's name keeps
        // the tests of one process apart.
        dir = fs::temp_directory_path() /
              ("quizstudio-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder of the same name may be left from a run that was killed before TearDown; its
        // save would change where the game starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Names a data folder without creating it. A different `sub` means a separate, fresh save; the
    // same `sub` continues the one an earlier run left.
    std::string Data(const std::string& sub = "data") const { return "--data-dir " + (dir / sub).string(); }
    // The shipped content, read in place. Tests that need spoilt or altered content copy it into
    // `dir` first and pass their own --content.
    std::string Content() const { return std::string("--content ") + QS_SOURCE_DIR + "/content"; }
};
}  // namespace

TEST_F(CliTest, HeadlessRunEndsCleanlyAndLogsToTheDataFolder) {
    auto r = Quiz("--headless --seconds 2 --seed 1 " + Data() + " " + Content());
    EXPECT_EQ(r.code, 0);
    // SetUp does not create the `data` subfolder, so finding the log and the store there also
    // shows that the run made the folder itself.
    EXPECT_TRUE(fs::exists(dir / "data" / "game.log"));
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(CliTest, AutoplayReportIsCompleteAndTheSameSeedReplaysIt) {
    // Each run gets its own data folder: a second run on the first one's save would start with its
    // coins, level and question cursor, and could not give the same report.
    auto a = Quiz("--headless --autoplay --matches 3 --seed 42 " + Data("a") + " " + Content() + " --report " +
                 (dir / "a.json").string());
    auto b = Quiz("--headless --autoplay --matches 3 --seed 42 " + Data("b") + " " + Content() + " --report " +
                 (dir / "b.json").string());
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(Slurp(dir / "a.json"), Slurp(dir / "b.json"));
    // The console text must match too, which also means that it cannot mention the data folder or
    // the report path, since these differ between the two runs.
    EXPECT_EQ(a.out, b.out);

    auto report = nlohmann::json::parse(Slurp(dir / "a.json"));
    EXPECT_EQ(report["seed"], 42);
    ASSERT_EQ(report["matches"].size(), 3u);
    // What a fresh save holds: no coins, level 1. The first pass of the loop checks the first
    // match against these, later passes against the match before.
    int previousBalance = 0, previousLevel = 1;
    for (auto& m : report["matches"]) {
        EXPECT_EQ(m["questionIndexes"].size(), 5u);
        EXPECT_TRUE(m["typed"].get<bool>()) << "the last question of every match is typed";
        EXPECT_EQ(m["botScores"].size(), 2u);
        // Each match starts where the previous one left the saved game.
        EXPECT_EQ(m["balanceBefore"], previousBalance);
        EXPECT_EQ(m["levelBefore"], previousLevel);
        bool won = m["won"];
        EXPECT_EQ(m["levelAfter"].get<int>(), m["levelBefore"].get<int>() + (won ? 1 : 0));
        EXPECT_EQ(m["rankAfter"].get<int>(), m["rankBefore"].get<int>() + (won ? 1 : 0));
        EXPECT_EQ(m["itemsUnlocked"], 0) << "no shopping without --shop";
        // A won match adds its pending coins to the balance: 100 before and 30 pending must give
        // 130. Matches with opened chests are left out of this exact sum.
        if (won && m["chestsOpened"] == 0) {
            EXPECT_EQ(m["balanceAfter"].get<int>(), m["balanceBefore"].get<int>() + m["pending"].get<int>());
        }
        // The better of the two opponents decides. With bot scores 3 and 2 the best is 3, so a
        // player score of 3 must be reported as won and 2 as lost.
        int best = std::max(m["botScores"][0].get<int>(), m["botScores"][1].get<int>());
        EXPECT_EQ(won, m["playerScore"].get<int>() >= best) << "the player wins ties";
        previousBalance = m["balanceAfter"];
        previousLevel = m["levelAfter"];
    }
    // The question cursor walks the bank in order across matches.
    EXPECT_EQ(report["matches"][1]["questionIndexes"][0], 5);
}

TEST_F(CliTest, AutoplaySpendsItsCoinsAndOpensTheTreasureRoom) {
    // Ends with "--report ", so the report's path has to be the first thing appended; the data
    // folder follows it.
    const std::string args = "--headless --autoplay --matches 10 --shop 100 --seed 5 " + Content() + " --report ";
    auto a = Quiz(args + (dir / "a.json").string() + " " + Data("a"));
    auto b = Quiz(args + (dir / "b.json").string() + " " + Data("b"));
    ASSERT_EQ(a.code, 0) << a.out;
    EXPECT_EQ(Slurp(dir / "a.json"), Slurp(dir / "b.json"));

    auto report = nlohmann::json::parse(Slurp(dir / "a.json"));
    int items = 0, rooms = 0, keys = 0, wins = 0;
    for (auto& m : report["matches"]) {
        items += m["itemsUnlocked"].get<int>();
        wins += m["won"].get<bool>() ? 1 : 0;
        const int opened = m["chestsOpened"];
        // The room opens with three keys, one per chest; the more-keys video is not taken.
        EXPECT_TRUE(opened == 0 || opened == 3) << opened;
        rooms += opened ? 1 : 0;
        EXPECT_GE(m["balanceAfter"].get<int>(), 0);
        // Overwritten, not added up: after the loop it holds the stock left by the last match.
        // With 7 wins and 2 rooms opened, the check after the loop expects 7 - 3 * 2 = 1 key.
        keys = m["keys"];
        EXPECT_LE(keys, 3);
    }
    EXPECT_GT(items, 0);
    EXPECT_GT(rooms, 0);
    // The summary: the first match after which an item was bought, and what
    // is owned at the end, as the console's last line says.
    const auto& summary = report["summary"];
    // Counts from 0 while the summary counts matches from 1: if the first two matches buy nothing
    // and the third does, the loop stops at 2 and the summary must say 3.
    int first = 0;
    while (report["matches"][first]["itemsUnlocked"].get<int>() == 0) ++first;
    EXPECT_EQ(summary["firstUnlockMatch"], first + 1);
    EXPECT_TRUE(summary["wholeShopMatch"].is_null()) << "ten matches buy only a few items";
    EXPECT_EQ(summary["itemsOwned"], report["matches"].back()["itemsOwned"]);
    // Strictly greater, in line with the null above: the whole shop has not been bought.
    EXPECT_GT(summary["buyableItems"].get<int>(), summary["itemsOwned"].get<int>());
    EXPECT_NE(a.out.find(fmt::format("shop: first unlock at match {}, whole shop not reached, {} of {} items owned",
                                     first + 1, summary["itemsOwned"].get<int>(), summary["buyableItems"].get<int>())),
              std::string::npos)
        << a.out;
    // A key for every win, three spent per room.
    EXPECT_EQ(keys, wins - 3 * rooms);
    // What the shop sold is saved: an unlocked flag per item won.
    const auto prefs = Quiz("prefs list " + Data("a")).out;
    int flags = 0;
    // Each search resumes one character after the last hit, so it moves on and counts each
    // occurrence once, until find returns npos.
    for (size_t at = prefs.find("SHOP_"); at != std::string::npos; at = prefs.find("SHOP_", at + 1)) ++flags;
    // At least, not exactly: the search counts any SHOP_ text in the listing, which need not stand
    // for an item bought in these matches.
    EXPECT_GE(flags, items);
}

// Where the privacy question is asked, autoplay answers it as told, or stops
// at once and says which option it needs.
TEST_F(CliTest, AutoplayAnswersThePrivacyQuestionAsTold) {
    struct Case {
        std::string answer;
        int code;
        std::string stored;  // Key_ConsentUserResponse
        // Text that standard output must contain. Standard error is dropped in these runs, so the
        // advice about the missing option has to be printed on standard output.
        std::string says;
    } cases[] = {
        {"", 1, "", "add --consent-answer accept|refuse"},
        {"accept", 0, "1", "match 1:"},
        {"refuse", 0, "2", "match 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A save per answer, because a stored answer would carry over to the next case. With the
        // empty answer the folder is just "save-".
        const std::string data = Data("save-" + c.answer);
        auto r = Quiz("--headless --autoplay --matches 1 --seed 3 --consent applies " +
                      (c.answer.empty() ? "" : "--consent-answer " + c.answer + " ") + data + " " + Content());
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        auto stored = Quiz("prefs get Key_ConsentUserResponse " + data);
        // `prefs get` prints the value and a line feed, and nothing on standard output for a key
        // that is not set. The refused run must therefore have stored no answer.
        EXPECT_EQ(stored.out, c.stored.empty() ? "" : c.stored + "\n");
    }
    // A word other than the two known answers is turned down, whatever the exact exit code.
    EXPECT_NE(Quiz("--headless --autoplay --consent-answer maybe " + Data()).code, 0);
}

// Headless runs play their input script on the simulated clock: a press that
// starts a match, the capture operator's key that answers its question. The
// capture mode without a script would wait unseen for the operator: refused.
TEST_F(CliTest, HeadlessRunsPlayTheirInputScript) {
    // Writes a script into the test folder and returns the option that plays it. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before the game
    // starts.
    auto Script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "--input-script " + (dir / name).string();
    };
    // A script line gives the time in seconds, the action and its target: here PlayButton is
    // pressed one second into the run, leaving eleven for the match to start and be logged.
    auto play = Quiz("--headless --seconds 12 --seed 3 " + Script("play.txt", "1 press PlayButton\n") + " " +
                     Data("play") + " " + Content());
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_NE(Slurp(dir / "play" / "analytics.jsonl").find(R"("status":"Start")"), std::string::npos)
        << "the scripted press started a match";

    auto missing = Quiz("--headless --seconds 2 --seed 3 " + Script("missing.txt", "1 press NoSuchControl\n") + " " +
                            Data("missing") + " " + Content(),
                        true);
    // Code 1: the script can be read, but the run finds no control of that name. The malformed
    // script below ends with 2 instead, so callers can tell the two apart.
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("no active object named 'NoSuchControl'"), std::string::npos) << missing.out;

    // "soon" stands where the time in seconds belongs, so the script fails on its first line, and
    // the message must name that line.
    auto malformed = Quiz("--headless --seconds 2 " + Script("bad.txt", "soon press PlayButton\n") + " " +
                              Data("bad") + " " + Content(),
                          true);
    EXPECT_EQ(malformed.code, 2);
    EXPECT_NE(malformed.out.find("line 1"), std::string::npos) << malformed.out;

    auto bare = Quiz("--headless --capture --seconds 2 " + Data("bare") + " " + Content(), true);
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.out.find("--headless --capture needs --input-script"), std::string::npos) << bare.out;

    // The key goes down at 5 seconds and up at 5.1. The script presses no play button, unlike the
    // one above.
    auto capture = Quiz("--headless --capture --seconds 15 --seed 3 " + Script("cap.txt", "5 down A\n5.1 up A\n") +
                        " " + Data("capture") + " " + Content());
    EXPECT_EQ(capture.code, 0) << capture.out;
    // The store was fresh, so a cursor of 1 means that one question has been passed.
    EXPECT_EQ(Quiz("prefs get questionIndex " + Data("capture")).out, "1\n") << "the operator's key answered";
}

// A player's console shows only what to act on: whole matches with the shop,
// the treasure room, videos (some failing to load) and bubbles print no log
// line; the traces of those normal events are in game.log at debug level.
TEST_F(CliTest, NormalPlayLeavesTheConsoleQuiet) {
    // Standard error is captured as well, so a log line on either stream would be found.
    auto r = Quiz("--headless --autoplay --matches 6 --shop 100 --watch-videos 60 --tap-bubbles 50 --seed 5 " + Data() +
                      " " + Content(),
                  true);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* tag : {"[error]", "[warning]", "[info]", "[debug]"})
        EXPECT_EQ(r.out.find(tag), std::string::npos) << tag << "\n" << r.out.substr(0, 800);
    // The quiet console proves little unless the events took place. These traces in the log show
    // that they did; the texts must match the log's spelling exactly.
    const std::string log = Slurp(dir / "data" / "game.log");
    for (const char* line : {"[debug] SELECTING ALREADY EQUIPPED", "[debug] Update SKin", "[debug] Returning"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(CliTest, AnAdKeyFromTheEnvironmentLeavesTheFilesKeyUnreported) {
    const std::string key(86, 'k');  // a well-formed account key
    // The assignment in front of the command sets the variable for this one child process; the
    // test's own environment and later runs are untouched.
    auto r = Quiz("--headless --seconds 1 " + Data() + " " + Content(), true, "QUIZSTUDIO_AD_SDK_KEY=" + key + " ");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("is not used by the game"), std::string::npos) << r.out;
}

TEST_F(CliTest, PreferenceCommandsEditTheStoreAcrossRuns) {
    EXPECT_EQ(Quiz("prefs set NamePlayer Alice " + Data()).code, 0);
    EXPECT_EQ(Quiz("prefs set Rank 4 " + Data()).code, 0);
    // Without an option the text decides the type: 4 is stored as an int, Alice as a string.
    // --string keeps digits as text, so the leading zeros of 007 survive.
    EXPECT_EQ(Quiz("prefs set Code 007 --string " + Data()).code, 0);
    EXPECT_EQ(Quiz("prefs get Rank " + Data()).out, "4\n");
    EXPECT_EQ(Quiz("prefs get Code " + Data()).out, "007\n");
    // One row per key, with tabs between name, type and value. The rows come in the order of the
    // names, not the order of the set commands, which was NamePlayer, Rank, Code.
    EXPECT_EQ(Quiz("prefs list " + Data()).out, "Code\tstring\t007\nNamePlayer\tstring\tAlice\nRank\tint\t4\n");
    EXPECT_EQ(Quiz("prefs get Missing " + Data()).code, 1);
    // One more than the largest 32-bit int, 2147483647. The code is 2, apart from the 1 that a
    // missing key gives, and the next line checks that the old value stayed.
    EXPECT_EQ(Quiz("prefs set Rank 2147483648 " + Data()).code, 2);  // beyond an int: refused, not wrapped
    EXPECT_EQ(Quiz("prefs get Rank " + Data()).out, "4\n");
    EXPECT_EQ(Quiz("prefs delete Rank " + Data()).code, 0);
    EXPECT_EQ(Quiz("prefs get Rank " + Data()).code, 1);
    EXPECT_EQ(Quiz("prefs reset " + Data()).code, 0);
    EXPECT_EQ(Quiz("prefs list " + Data()).out, "");
}

// A save on a read-only folder: the game plays on with the progress it holds
// and the preference commands read it, but a change fails with the reason.
TEST_F(CliTest, UnwritableSaveIsPlayedAndListedButNeverChanged) {
    // The store must be filled while its folder can still be written. These are ASSERTs because
    // the checks below mean nothing without the two values.
    ASSERT_EQ(Quiz("prefs set TotalCurrencyKey 500 " + Data()).code, 0);
    ASSERT_EQ(Quiz("prefs set LM_CurrentLevel 7 " + Data()).code, 0);
    const fs::path data = dir / "data";
    const std::string before = Slurp(data / "prefs.sqlite");
    // Only the write bits go. Read and execute stay, since a folder without execute cannot be
    // entered, and without write no file can be created or removed in it.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Goes in front of the commands run while the folder is read-only. Permission bits alone do
    // not hold back a superuser, and tests are sometimes run as one.
    const std::string asPlayer = WithoutWriteOverride();

    auto list = Quiz("prefs list " + Data(), true, asPlayer);
    EXPECT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("TotalCurrencyKey\tint\t500\n"), std::string::npos) << list.out;
    auto set = Quiz("prefs set Rank 3 " + Data(), true, asPlayer);
    EXPECT_EQ(set.code, 1) << set.out;
    EXPECT_NE(set.out.find("cannot be changed"), std::string::npos) << set.out;

    // The report goes to `dir`, beside the locked data folder, as no new file can be created
    // inside that one.
    auto play = Quiz("--headless --autoplay --matches 1 --seed 3 " + Data() + " " + Content() + " --report " +
                         (dir / "r.json").string(),
                     false, asPlayer);
    // Write access comes back before the first ASSERT that could end the test early; otherwise
    // TearDown could not delete the folder's files.
    fs::permissions(data, fs::perms::owner_all);
    ASSERT_EQ(play.code, 0);
    auto report = nlohmann::json::parse(Slurp(dir / "r.json"));
    EXPECT_EQ(report["matches"][0]["balanceBefore"], 500) << "the saved progress is played, not an empty store";
    EXPECT_EQ(report["matches"][0]["levelBefore"], 7);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary
    // databases.
    EXPECT_TRUE(Slurp(data / "prefs.sqlite") == before) << "the read-only save was changed";
}

// A saved game at the ends of the integer range plays whole matches: the
// counters stop at the limit instead of wrapping (the sanitizer build aborts
// on any overflow on the way).
TEST_F(CliTest, CountersAtTheIntegerLimitsStopThereAndNeverWrap) {
    struct Case {
        const char* name;
        int level, rank, balance, cursor;
    };
    // The level, rank and question cursor start at either end of the range. The balance starts at
    // 0, not INT_MIN, in the low case.
    const Case cases[] = {
        {"highest", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"lowest", INT_MIN, INT_MIN, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        const std::string data = Data(c.name);
        // Spelling out the first pair fixes the element type of the list; the bare braces after it
        // are converted to that type. The keys are written one run at a time, before the match run
        // reads them.
        for (auto [key, v] : {std::pair{"LM_CurrentLevel", c.level}, {"Rank", c.rank},
                              {"TotalCurrencyKey", c.balance}, {"questionIndex", c.cursor}})
            ASSERT_EQ(Quiz("prefs set " + std::string(key) + " " + std::to_string(v) + " " + data).code, 0);
        const fs::path report = dir / (std::string(c.name) + ".json");
        auto r = Quiz("--headless --autoplay --matches 2 --player-accuracy 100 --seed 5 " + data + " " + Content() +
                      " --report " + report.string());
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.out;
        const auto parsed = nlohmann::json::parse(Slurp(report));  // kept alive for the loop below
        for (auto& m : parsed["matches"]) {
            // "Not lower" rather than "one higher": at 2147483647 a win must leave the level as it
            // is. A wrapped counter would come out as -2147483648 and fail here.
            EXPECT_GE(m["levelAfter"].get<long long>(), m["levelBefore"].get<long long>()) << c.name;
            EXPECT_GE(m["rankAfter"].get<long long>(), m["rankBefore"].get<long long>()) << c.name;
            EXPECT_GE(m["balanceAfter"].get<long long>(), m["balanceBefore"].get<long long>()) << c.name;
            EXPECT_EQ(m["questionIndexes"].size(), 5u) << c.name;
        }
        // Only the case that starts at the top can say where the counters stop: coins and question
        // cursor must still be INT_MAX after two matches.
        if (c.balance == INT_MAX) {
            EXPECT_EQ(Quiz("prefs get TotalCurrencyKey " + data).out, std::to_string(INT_MAX) + "\n");
            EXPECT_EQ(Quiz("prefs get questionIndex " + data).out, std::to_string(INT_MAX) + "\n");
        }
    }
}

// `simulate` prints its table and nothing else; the game's log lines go to
// the log file only, unless asked for with --verbose.
TEST_F(CliTest, SimulatePrintsOnlyItsTableUnlessVerbose) {
    auto quiet = Quiz("simulate --matches 2 --seed 4 " + Data("quiet") + " " + Content(), true);
    ASSERT_EQ(quiet.code, 0) << quiet.out;
    EXPECT_NE(quiet.out.find("win rate"), std::string::npos);
    // Only the table: no log line of any level.
    EXPECT_EQ(quiet.out.find("[info]"), std::string::npos) << quiet.out.substr(0, 500);
    EXPECT_EQ(quiet.out.find("[error]"), std::string::npos) << quiet.out.substr(0, 500);
    // The log must hold the lines that the console lacks; this shows that the matches logged
    // something and that it went to the file.
    EXPECT_NE(Slurp(dir / "quiet" / "game.log").find("[info] Haptic"), std::string::npos);
    EXPECT_NE(Slurp(dir / "quiet" / "game.log").find("[debug] Update SKin"), std::string::npos)
        << "the traces of normal events stay in the file";
    // The same matches with the same seed, so the line missing from the quiet console must now
    // appear there.
    auto verbose = Quiz("simulate --matches 2 --seed 4 --verbose " + Data("verbose") + " " + Content(), true);
    EXPECT_NE(verbose.out.find("[info] Haptic"), std::string::npos);
}

TEST_F(CliTest, PreferenceCommandsFailWithTheReasonWhenTheStoreIsUnusable) {
    // An ordinary file takes the path of the data folder, so the folder can be neither created nor
    // opened.
    std::ofstream(dir / "data") << "a file where the data folder should be";
    for (const char* action : {"list", "set Rank 3", "reset"}) {
        auto r = Quiz(std::string("prefs ") + action + " " + Data(), true);
        EXPECT_EQ(r.code, 1) << action;
        // Looks for the words that the messages of these three actions have in common; the rest of
        // the wording may differ between reading and changing.
        EXPECT_NE(r.out.find("cannot be"), std::string::npos) << action << ": " << r.out;
    }
}

TEST_F(CliTest, BankCheckPassesTheShippedBankAndFlagsABrokenOne) {
    auto good = Quiz("bank check " + std::string(QS_SOURCE_DIR) + "/content/questions.csv " + Content());
    EXPECT_EQ(good.code, 0) << good.out;
    std::ofstream(dir / "bad.csv") << "1,Q?,A,B,C,D,\n2,Q?,A,B,C,D,\n3,short,x\n4,Blank?, ,B,C,D,\n";
    auto bad = Quiz("bank check " + (dir / "bad.csv").string() + " " + Content());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("line 2"), std::string::npos) << bad.out;  // the repeat
    EXPECT_NE(bad.out.find("line 3"), std::string::npos);             // too few cells
    EXPECT_NE(bad.out.find("line 4"), std::string::npos);             // blank good answer
}

TEST_F(CliTest, RecordingWritesNumberedPicturesAtItsRateWithoutChangingTheRun) {
    const std::string run = "--capture --seed 3 " + Content() + " ";
    struct Case {
        const char* rate;
        int files;
    };
    // The rate changes the number of pictures, not the length of the run. Thirty frames at 60 a
    // second last half a second: 15 pictures at 30 a second, 60 at 120, and 30 when no rate is
    // given.
    for (Case c : {Case{"", 30}, Case{"--record-fps 30", 15}, Case{"--record-fps 120", 60}}) {
        SCOPED_TRACE(c.rate);
        // The expected counts differ, so they also serve to keep the folders of the three cases
        // apart.
        const fs::path out = dir / ("frames" + std::to_string(c.files));
        ASSERT_EQ(Quiz(run + Data(out.filename().string() + "-data") + " --frames 30 --record " + out.string() + " " + c.rate).code, 0);
        int n = 0;
        for (auto& f : fs::directory_iterator(out)) n += f.path().extension() == ".png";
        EXPECT_EQ(n, c.files);
        char last[32];
        // Numbering starts at 1 and is padded to six digits, so 15 pictures end with
        // frame_000015.png. The right count together with the right last name rules out numbering
        // from 0.
        std::snprintf(last, sizeof last, "frame_%06d.png", c.files);
        EXPECT_TRUE(fs::exists(out / last));
    }
    // The same moment with and without a recording: the same picture.
    ASSERT_EQ(Quiz(run + Data("plain") + " --screenshot " + (dir / "plain.png").string() + " --at 1").code, 0);
    ASSERT_EQ(Quiz(run + Data("rec") + " --screenshot " + (dir / "rec.png").string() + " --at 1 --record " +
                   (dir / "rec").string())
                  .code,
              0);
    EXPECT_EQ(Slurp(dir / "plain.png"), Slurp(dir / "rec.png"));
    // At 60 pictures a second, numbered from 1, the moment one second into the run is picture 60.
    EXPECT_EQ(Slurp(dir / "rec.png"), Slurp(dir / "rec" / "frame_000060.png"));
}

TEST_F(CliTest, ARecordingNeverReplacesThePicturesOfAnEarlierOne) {
    // Both runs below record into the same folder but use separate saves, so the clash can only
    // come from the pictures.
    const std::string run = "--capture --seed 3 " + Content() + " --frames 3 --record " + (dir / "out").string() + " ";
    ASSERT_EQ(Quiz(run + Data("first")).code, 0);
    const std::string first = Slurp(dir / "out" / "frame_000001.png");
    // Replaces a picture with a text that no recording would write, so that an overwrite by the
    // second run is certain to show.
    std::ofstream(dir / "out" / "frame_000002.png", std::ios::trunc) << "kept";
    EXPECT_NE(Quiz(run + Data("second") + " --seed 9").code, 0) << "the clash is reported";
    EXPECT_EQ(Slurp(dir / "out" / "frame_000001.png"), first);
    EXPECT_EQ(Slurp(dir / "out" / "frame_000002.png"), "kept");
    // No file with .part in its name may remain, from the finished recording or from the refused
    // one.
    for (auto& f : fs::directory_iterator(dir / "out")) EXPECT_EQ(f.path().string().find(".part"), std::string::npos);
}

// Typed answers full of L (raise the level) and A (answer right) are letters
// only: without --developer the level rises with the won normal matches alone.
TEST_F(CliTest, TypedLettersNeverActAsShortcuts) {
    // The question bank is replaced below, so the test works on a copy and leaves the shipped
    // content alone.
    const fs::path content = dir / "content";
    fs::copy(QS_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    // Each good answer is "Llama" and the wrong ones are rich in the same two letters, so typed
    // answers hit both shortcut keys, whichever question comes up.
    nlohmann::json bank = nlohmann::json::array();
    for (int i = 0; i < 12; ++i)
        bank.push_back({{"index", i},
                        {"question", "Which animal is question " + std::to_string(i) + " about?"},
                        {"goodAnswer", "Llama"},
                        {"wrongAnswer", {"Alpaca", "Koala", "Lapalala"}},
                        {"questionImage", nullptr}});
    std::ofstream(content / "question_bank.json") << bank.dump(1);

    // An accuracy of 50 aims at a mix of right and wrong answers; the checks below hold for any
    // number of wins.
    auto r = Quiz("--headless --autoplay --matches 4 --player-accuracy 50 --seed 7 " + Data() + " --content " +
                  content.string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto report = nlohmann::json::parse(Slurp(dir / "r.json"));
    int won = 0;
    for (auto& m : report["matches"]) {
        EXPECT_TRUE(m["typed"].get<bool>());
        won += m["won"].get<bool>() ? 1 : 0;
        EXPECT_EQ(m["levelAfter"].get<int>(), m["levelBefore"].get<int>() + (m["won"].get<bool>() ? 1 : 0));
    }
    auto level = Quiz("prefs get LM_CurrentLevel " + Data());
    // `prefs get` fails when the key was never stored, as can happen if no match was won; the
    // level is then the starting 1. stoi stops at the line feed after the number. Three wins must
    // give 4.
    const int stored = level.code == 0 ? std::stoi(level.out) : 1;
    EXPECT_EQ(stored, 1 + won) << "the level rises once per won match, never by a typed L";
}

TEST_F(CliTest, AutoplayPlaysTheLeagueOnceItOpensAndReportsItsJourney) {
    // The league opens by rank, and a fresh save would have to win its way there first.
    ASSERT_EQ(Quiz("prefs set Rank 5 " + Data()).code, 0);
    auto r = Quiz("--headless --autoplay --matches 6 --seed 3 --league-seconds 30 " + Data() + " " + Content() +
                  " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto report = nlohmann::json::parse(Slurp(dir / "r.json"));
    std::vector<std::string> played;
    int won = 0;
    for (auto& m : report["matches"]) {
        // Reading an absent key with [] would add a null to this mutable JSON, and get<bool> would
        // then throw. Checking first gives a plain failure instead.
        ASSERT_TRUE(m.contains("league") && m.contains("localisation"));
        if (!m["league"].get<bool>()) {
            EXPECT_EQ(m["localisation"], "");
            continue;
        }
        played.push_back(m["localisation"]);
        won += m["won"].get<bool>() ? 1 : 0;
    }
    // Guards the two indexed reads that follow.
    ASSERT_GE(played.size(), 2u) << r.out;
    EXPECT_EQ(played[0], "LOC_FR");
    EXPECT_EQ(played[1], "LOC_GB");  // the free unlock after the chrono took the next city
    const auto unlocked = report["unlockedLocalisations"].get<std::vector<std::string>>();
    // More cities may be unlocked than played: the last unlock can come when no match is left to
    // visit it.
    ASSERT_GE(unlocked.size(), played.size());
    EXPECT_EQ(unlocked[0], "LOC_FR");
    // `won` counts league matches only, because the loop skips the others before adding to it.
    EXPECT_EQ(report["leagueWins"].get<int>(), won);
}

namespace {

// A second copy on a save in use says so and changes nothing; reading the
// preferences still works and writes nothing; a change waits for the game
// to close. (Here this test holds the lock as a running game would.)
TEST_F(CliTest, ASaveInUseByAnotherCopyIsRefusedPlainlyAndReadWithoutWriting) {
    // The save must be written before the lock below is taken, since afterwards a change is
    // refused.
    ASSERT_EQ(Quiz("prefs set Rank 4 " + Data()).code, 0);
    const fs::path data = dir / "data";
    // A copy of the bytes, to be compared at the end: equal values would not show that the file
    // had been left alone.
    std::string before;
    {
        std::ifstream in(data / "prefs.sqlite", std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Held until the end of the test, so both the refused commands and the reading ones below meet
    // a save in use. The child processes see it as another program's lock.
    engine::DataFolderLock running(data);
    ASSERT_EQ(running.state(), engine::DataFolderLock::State::Held);
    // Two ways of playing and two ways of changing preferences; each has to give the same message.
    for (const std::string& run : {"--headless --frames 2 " + Content(), std::string("prefs set Rank 9"),
                                   std::string("prefs reset"), std::string("--headless --autoplay --matches 1 ") + Content()}) {
        SCOPED_TRACE(run);
        auto r = Quiz(run + " " + Data(), true);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find("is in use by another running copy of the game"), std::string::npos) << r.out;
    }
    auto list = Quiz("prefs list " + Data());
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("Rank\tint\t4"), std::string::npos) << list.out;
    EXPECT_EQ(Quiz("prefs get Rank " + Data()).out, "4\n");
    EXPECT_EQ(Quiz("prefs check " + Data()).out, "ok\n");
    std::ifstream in(data / "prefs.sqlite", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == before) << "reading changed the save";
}

}  // namespace

// The designer's inspector: every mistake of a spoilt copy of the content,
// each named where it is, and a clean bill for the shipped content.
TEST_F(CliTest, ContentCheckNamesEveryMistakeOfEveryFile) {
    auto clean = Quiz("content check " + Content());
    // The untouched content comes first: if it had errors of its own, the ones found in the spoilt
    // copy would prove less.
    EXPECT_EQ(clean.code, 0) << clean.out;
    EXPECT_NE(clean.out.find(": 0 errors"), std::string::npos) << clean.out;

    const fs::path c = dir / "content";
    fs::copy(QS_SOURCE_DIR "/content", c, fs::copy_options::recursive);
    // Sets one value in a copied JSON file and writes the file back. The pointer walks objects by
    // key and arrays by index, as in /podiums/1/id, and a final key that does not exist is added,
    // which is how the misspelt countTrun gets in.
    auto patch = [&](const std::string& file, const std::string& pointer, const nlohmann::json& value) {
        nlohmann::json j = nlohmann::json::parse(std::ifstream(c / (file + ".json")));
        j[nlohmann::json::json_pointer(pointer)] = value;
        std::ofstream(c / (file + ".json")) << j.dump(1);
    };
    patch("match", "/countTurn", "five");
    patch("match", "/timeRelfection", {6, 2});
    patch("match", "/countTrun", 7);
    patch("shop", "/podiums/1/id", "SkinQuizMaster");  // a skin's id
    patch("studio", "/bots/bot2/0/type", "Hard");
    patch("rewards", "/ads/sdkKey", 12345);  // the shipped account key stands in, never printed
    std::string longPlay;
    // Twelve words of 20 letters with 11 spaces, 251 characters in all: too long for the title's
    // play text even at the smallest size.
    for (int i = 0; i < 12; ++i) longPlay += (i ? " " : "") + std::string("SUPERCALIFRAGILISTIC");
    patch("hud", "/title/playText", longPlay);
    fs::remove(c / "tools.json");
    // The file keeps its name but no longer holds a picture, so checking that it exists would not
    // be enough to find the damage.
    std::ofstream(c / "resources/UI/switch_on.png", std::ios::trunc) << "not a picture";
    auto r = Quiz("content check --content " + c.string());
    EXPECT_EQ(r.code, 1) << r.out;
    for (const char* line : {
             "ERROR: content match.json: 'countTurn' should be an integer; using the shipped value 5",
             "ERROR: content match.json: 'timeRelfection' is [6,2], its min above its max; using the shipped value [2.5, 6]",
             "WARNING: content match.json: key 'countTrun' is not used by the game",
             "content shop.json: 'podiums/1/id' \"SkinQuizMaster\" is repeated",
             "content studio.json: 'bots/bot2/0/type' is \"Hard\", not a kind of match",
             "ERROR: content tools.json is missing or unreadable",
             "ERROR: picture resources/UI/switch_on.png is damaged",
             "WARNING: text \"SUPERCALIFRAGILISTIC SUPERCALIFRAGILISTIC",
             "at its smallest size",
             "ERROR: content rewards.json: 'ads/sdkKey' should be a string; using the shipped value (hidden)",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    auto list = Quiz("content check --list --content " + c.string());
    std::istringstream rows(list.out);
    std::map<std::string, std::string> byKey;
    // Files each row under its first word, the setting's path, so that the checks can look it up
    // without depending on the order of the rows.
    for (std::string row; std::getline(rows, row);) byKey[row.substr(0, row.find(' '))] = row;
    // Splits a row at runs of spaces, so the padding of the table does not matter. An unknown key
    // gives an empty list, which fails the comparison.
    auto columns = [&](const std::string& key) {
        std::istringstream in(byKey[key]);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    // The columns are path, type, range, shipped value and the value found in the content. The
    // last one shows the text "five" as the file has it, although the game would use 5.
    EXPECT_EQ(columns("match/countTurn"), (std::vector<std::string>{"match/countTurn", "integer", "1..100", "5", "\"five\""}));
    // A setting that was not patched: shipped value and content value agree, and a dash stands for
    // no range.
    EXPECT_EQ(columns("studio/screen/frame"),
              (std::vector<std::string>{"studio/screen/frame", "colour", "-", "#1C1C28", "#1C1C28"}));
    EXPECT_EQ(columns("rewards/ads/sdkKey"),
              (std::vector<std::string>{"rewards/ads/sdkKey", "text", "-", "(hidden)", "(hidden)"}));
    // Only the first 12 characters of the key are searched for, so printing a shortened form of it
    // would be caught as well.
    const std::string shippedKey = nlohmann::json::parse(std::ifstream(QS_SOURCE_DIR "/content/rewards.json"))["ads"]["sdkKey"];
    for (const std::string& out : {r.out, list.out}) EXPECT_EQ(out.find(shippedKey.substr(0, 12)), std::string::npos);
}

// A copied (or installed) game plays the content beside it, wherever it is
// started from.
TEST_F(CliTest, TheDefaultContentIsTheFolderBesideTheGame) {
    const fs::path game = dir / "game";
    fs::create_directories(game);
    fs::copy_file(QS_BINARY, game / "quizstudio");
    fs::copy(QS_SOURCE_DIR "/content", game / "content", fs::copy_options::recursive);
    nlohmann::json match = nlohmann::json::parse(std::ifstream(game / "content/match.json"));
    // The shipped value is 5. A 3 in the listing can only have come from the folder beside the
    // copied binary.
    match["countTurn"] = 3;
    std::ofstream(game / "content/match.json") << match.dump(1);
    // Quiz cannot be used here: it runs the binary where it was built. This one starts the copy
    // from the root folder and gives no --content, so the game has to find its content by itself.
    const std::string cmd = "cd / && " + (game / "quizstudio").string() + " content check --list 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    if (p) pclose(p);
    std::istringstream rows(out);
    std::string row;
    // Stops at the row whose first word is exactly this path; the space in the search text keeps
    // out longer paths that begin alike.
    while (std::getline(rows, row) && row.rfind("match/countTurn ", 0) != 0) {}
    // The size is unsigned, so subtracting 2 from a shorter row would wrap round and make substr
    // throw.
    ASSERT_GT(row.size(), 2u) << out.substr(0, 300);
    // The last column is the value in the content. The space is part of the check: a 13 would end
    // in 3 too.
    EXPECT_EQ(row.substr(row.size() - 2), " 3") << row;
}

// simulate measures one kind of match when asked, beside its exact odds, and
// says in one line when the content has problems.
TEST_F(CliTest, SimulateMeasuresOneKindBesideItsExactOdds) {
    for (const char* kind : {"onboarding", "normal", "league"}) {
        SCOPED_TRACE(kind);
        auto r = Quiz(std::string("simulate --matches 3 --seed 2 --kind ") + kind + " " + Data(kind) + " " + Content());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("exact odds"), std::string::npos) << r.out;
        std::istringstream rows(r.out);
        // Collects the first word of the rows that show a percentage, leaving out those about
        // accuracy. The list must hold the requested kind and no other.
        std::vector<std::string> kinds;
        for (std::string row; std::getline(rows, row);)
            if (row.find('%') != std::string::npos && row.find("accuracy") == std::string::npos)
                kinds.push_back(row.substr(0, row.find(' ')));
        EXPECT_EQ(kinds, std::vector<std::string>{kind}) << r.out;
    }
    EXPECT_NE(Quiz("simulate --matches 3 " + Content()).out.find("84.6%"), std::string::npos)
        << "the shipped bots' exact odds for onboarding matches";

    // With tools.json removed the content has exactly one error, and the summary line must count
    // it as such.
    const fs::path c = dir / "content";
    fs::copy(QS_SOURCE_DIR "/content", c, fs::copy_options::recursive);
    fs::remove(c / "tools.json");
    auto r = Quiz("simulate --matches 1 " + Data("broken") + " --content " + c.string());
    EXPECT_NE(r.out.find("content: 1 problem (1 error)"), std::string::npos) << r.out;
}

// --question N opens a match at once with question N (line N of the source).
TEST_F(CliTest, AQuestionCanBePreviewedByItsRecord) {
    auto r = Quiz("--headless --seconds 5 --question 43 " + Data() + " " + Content());
    ASSERT_EQ(r.code, 0) << r.out;
    // The option counts from 1 and the stored cursor from 0, so question 43 is kept as 42. The run
    // is short and has no autoplay to answer, so the cursor is still on that question.
    EXPECT_EQ(Quiz("prefs get questionIndex " + Data()).out, "42\n");
    EXPECT_NE(Slurp(dir / "data" / "analytics.jsonl").find("\"status\":\"Start\""), std::string::npos) << "the match started";
    auto none = Quiz("--headless --seconds 1 --question 99999 " + Data("none") + " " + Content(), true);
    EXPECT_NE(none.out.find("--question 99999: the question list has no such question"), std::string::npos)
        << none.out.substr(0, 400);
}

// A flag the league names is in use though no question shows it.
TEST_F(CliTest, ALeagueFlagIsNoOrphanPicture) {
    const fs::path c = dir / "content";
    fs::copy(QS_SOURCE_DIR "/content", c, fs::copy_options::recursive);
    // A copy of a sound picture under a new name, so that the unused name is the thing reported
    // and not a damaged file.
    fs::copy_file(c / "resources/ImageQuestions_Sprites/flag_fr.png", c / "resources/ImageQuestions_Sprites/flag_zz.png");
    const std::string check = "bank check " + (c / "questions.csv").string() + " --content " + c.string();
    const std::string orphan = "picture \"flag_zz\" is used by no question";
    // The message has to appear here first; otherwise its absence after the league is changed
    // would prove nothing.
    EXPECT_NE(Quiz(check).out.find(orphan), std::string::npos) << "no content file names it yet";
    nlohmann::json league = nlohmann::json::parse(std::ifstream(c / "league.json"));
    // The league names its flag "zz" without the "flag_" that the picture's file name carries, so
    // the check has to join the two.
    league["localisations"].push_back({{"id", "LOC_ZZ"}, {"name", "Zed"}, {"flag", "zz"}, {"lat", 1.0}, {"lon", 2.0},
                                       {"reward", "SkinChampion"}});
    std::ofstream(c / "league.json") << league.dump(1);
    auto r = Quiz(check);
    EXPECT_EQ(r.out.find(orphan), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
}

// The content is parsed once per run: a broken file is told once, however
// many scenes load, and the run plays on with its shipped copy.
TEST_F(CliTest, AFileLevelContentErrorIsToldOnce) {
    const fs::path c = dir / "content";
    fs::copy(QS_SOURCE_DIR "/content", c, fs::copy_options::recursive);
    // Opens a brace that is not followed by valid JSON, so the file fails as a whole and not at
    // one setting.
    std::ofstream(c / "hud.json", std::ios::trunc) << "{ broken";
    auto r = Quiz("--headless --autoplay --matches 2 --seed 3 " + Data() + " --content " + c.string(), true);
    EXPECT_EQ(r.code, 0) << r.out.substr(0, 500);
    size_t count = 0;
    // Counts the occurrences in both streams, resuming one character after each hit. Two matches
    // load scenes more than once, so a message repeated on each load would give more than 1.
    for (size_t at = r.out.find("content hud.json: not a valid JSON object"); at != std::string::npos;
         at = r.out.find("content hud.json: not a valid JSON object", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << r.out.substr(0, 500);
    EXPECT_NE(r.out.find("content: 1 problem (1 error)"), std::string::npos);
}

// `bank convert` never leaves the game without a question list: a source that
// fails the check, or holds nothing, keeps the list that was there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bank_command.h"
#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so that comparisons see the exact bytes on disk.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a temporary folder with the sprites folder and an existing question list. The
// list starts as goodList, whose text tells an untouched list from a converted one.
struct BankConvert : ::testing::Test {
    TempDir dir;
    fs::path source = dir / "questions.csv";
    fs::path list = dir / "question_bank.json";
    const std::string goodList = "[{\"kept\": true}]\n";

    void SetUp() override {
        fs::create_directories(dir / "resources" / "ImageQuestions_Sprites");
        std::ofstream(list, std::ios::binary) << goodList;
    }
    int Convert(const std::string& text, std::string& out) {
        // The temporary stream closes at the end of this statement, so the source is completely
        // written before the conversion opens it.
        std::ofstream(source, std::ios::binary) << text;
        std::ostringstream log;
        const int code = RunBankConvert(source, dir.path(), list, log);
        out = log.str();
        return code;
    }
};

TEST_F(BankConvert, ABrokenOrEmptySourceKeepsTheOldList) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a byte that is not UTF-8", "1,Capital of Jap\xe1n?,Tokyo,Seoul,Lima,Oslo,\n", "not UTF-8"},
        {"empty", "", "no question"},
        {"only short lines", "a,b\nc,d\n", "five needed"},
        {"no wrong answers", "1,Q1,New York,,,,\n", "no wrong answers"},
    };
    // The list is not rewritten between cases, so each one starts from what the previous refusal
    // left. The last row has enough cells to pass the minimum of five, and fails because all its
    // wrong answers are blank.
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Convert(c.text, out), 1) << c.name;
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find("left as it was"), std::string::npos) << c.name;
        EXPECT_EQ(Slurp(list), goodList) << c.name;
    }
}

TEST_F(BankConvert, AGoodSourceReplacesTheListWhole) {
    std::string out;
    ASSERT_EQ(Convert("1,What is the capital of Japan?,Tokyo,Seoul,Lima,Oslo,\n", out), 0) << out;
    const std::string written = Slurp(list);
    EXPECT_NE(written.find("\"goodAnswer\": \"Tokyo\""), std::string::npos) << written;
    // The temporary file next to the list must be gone after a successful conversion.
    EXPECT_FALSE(fs::exists(dir / "question_bank.json.tmp"));
    EXPECT_NE(out.find("1 questions written"), std::string::npos);
}

TEST_F(BankConvert, TheCheckCountsWhatTheTypedTurnCanTake) {
    // Two questions but one typeable: the second half of the test keeps only the New York row and
    // gets zero, so the Mars row is the one that counts. The last row has no line feed and is
    // still counted.
    std::ofstream(source, std::ios::binary) << "1,Q1,New York,Paris,Rome,Oslo,\n2,Q2,Mars,Venus,Moon,Sun,";
    std::ostringstream one;
    EXPECT_EQ(RunBankCheck(source, dir.path(), one), 0) << one.str();
    EXPECT_NE(one.str().find("2 questions, 1 typeable"), std::string::npos) << one.str();

    // Opening the source again truncates it, so only this row remains.
    std::ofstream(source, std::ios::binary) << "1,Q1,New York,Paris,Rome,Oslo,";
    std::ostringstream none;
    EXPECT_EQ(RunBankCheck(source, dir.path(), none), 1);
    EXPECT_NE(none.str().find("0 typeable questions, at least 1 needed"), std::string::npos) << none.str();
}

}  // namespace

// The question bank's conversion of the source text, its stored JSON form
// and the bank check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "match/bank_check.h"
#include "director/qa.h"
#include "match/question_bank_io.h"
#include "match/question_manager.h"
#include "platform/log_capture.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/temp_dir.h"

namespace {

// The name is without an extension and only the path has one. Conversion matches pictures by that
// bare name.
engine::SpriteRef Picture(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->path = name + ".png";
    return s;
}

// Signature and IHDR chunk of a 2 x 2 PNG: all the game reads of a picture.
std::string TinyPng() {
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0\0\0\0\0", 33);
}

QuestionList Convert(const std::string& text, const std::vector<engine::SpriteRef>& pictures = {}) {
    QuestionManager bank;
    bank.questionTextUS = text;
    bank.ConvertCSVToDatabaseUS(pictures);
    return bank.ListQuestionUS;
}

// One source line and the fields expected from it. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct ParseCase {
    const char* name;
    const char* line;
    const char* question;
    const char* good;
    std::vector<std::string> wrong;
    const char* picture;
};

class ParseLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineTest, CellsLandInTheirFields) {
    const ParseCase& c = GetParam();
    const auto row = QuestionManager::ParseLine(c.line);
    EXPECT_EQ(row.Question, c.question);
    EXPECT_EQ(row.GoodAnswer, c.good);
    EXPECT_EQ(row.AlternateAnswer, c.wrong);
    EXPECT_EQ(row.nameImageQuestion, c.picture);
}

// The answers and the picture are the last five cells, so commas in the question do no harm.
// "2,Red, green, or blue?,Red,Cyan,Pink,Teal," splits into nine cells: the last five are Red,
// Cyan, Pink, Teal and an empty picture, the first is the number, and the three between are joined
// again as the question. With five or six cells nothing is left for it. Quotes are removed, and
// doubled ones halved, only in a question that is quoted at both ends. A picture loses what
// follows its last dot, unless that dot is its first character.
INSTANTIATE_TEST_SUITE_P(
    SourceLines, ParseLineTest,
    ::testing::Values(
        ParseCase{"SevenCells", "1,Capital of Japan?,Tokyo,Seoul,Lima,Rome,", "Capital of Japan?", "Tokyo",
                  {"Seoul", "Lima", "Rome"}, ""},
        ParseCase{"QuestionWithTwoCommas", "2,Red, green, or blue?,Red,Cyan,Pink,Teal,", "Red, green, or blue?", "Red",
                  {"Cyan", "Pink", "Teal"}, ""},
        ParseCase{"WrappedInQuotes", "3,\"Who said \"\"hi\"\", then left?\",Bob,Al,Cy,Di,",
                  "Who said \"hi\", then left?", "Bob", {"Al", "Cy", "Di"}, ""},
        ParseCase{"OnlyOpeningQuote", "4,\"Who said \"\"hi\"\" then,Bob,Al,Cy,Di,", "\"Who said \"\"hi\"\" then", "Bob",
                  {"Al", "Cy", "Di"}, ""},
        ParseCase{"LoneQuoteQuestion", "5,\",Bob,Al,Cy,Di,", "", "Bob", {"Al", "Cy", "Di"}, ""},
        ParseCase{"AnswersNeverUnquoted", "6,Q,\"Bob\",\"Al\",Cy,Di,", "Q", "\"Bob\"", {"\"Al\"", "Cy", "Di"}, ""},
        ParseCase{"PictureWithExtension", "7,Q,G,W1,W2,W3,flag_pt.png", "Q", "G", {"W1", "W2", "W3"}, "flag_pt"},
        ParseCase{"PictureWithTwoDots", "8,Q,G,W1,W2,W3,flag.big.png", "Q", "G", {"W1", "W2", "W3"}, "flag.big"},
        ParseCase{"PictureLeadingDotOnly", "9,Q,G,W1,W2,W3,.hidden", "Q", "G", {"W1", "W2", "W3"}, ".hidden"},
        ParseCase{"PictureWithoutDot", "10,Q,G,W1,W2,W3,flag_pt", "Q", "G", {"W1", "W2", "W3"}, "flag_pt"},
        ParseCase{"BlankWrongAnswersLeftOut", "11,Q,G,   ,W2,,", "Q", "G", {"W2"}, ""},
        ParseCase{"BlankGoodAnswerKept", "12,Q,  ,W1,W2,W3,", "Q", "  ", {"W1", "W2", "W3"}, ""},
        ParseCase{"FiveCellsEmptyQuestion", "G,W1,W2,W3,", "", "G", {"W1", "W2", "W3"}, ""},
        ParseCase{"SixCellsEmptyQuestion", "1,G,W1,W2,W3,", "", "G", {"W1", "W2", "W3"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitLines, AllThreeSeparatorsAndEmptyLinesKept) {
    EXPECT_EQ(QuestionManager::SplitLines("a\nb\r\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // In "b\r\r\nc" the first \r ends the line b and the \r\n after it counts as one break, so a
    // single empty line lies between b and c. A break at the very end yields a last empty string.
    EXPECT_EQ(QuestionManager::SplitLines("a\n\nb\r\r\nc\n"), (std::vector<std::string>{"a", "", "b", "", "c", ""}));
    // In this order the two characters are separate breaks, not a pair, and two breaks make three
    // empty lines.
    EXPECT_EQ(QuestionManager::SplitLines("\n\r"), (std::vector<std::string>{"", "", ""}));
}

TEST(Conversion, RecordsInLineOrderWithPicturesMatched) {
    engine::LogCapture log;
    const auto flag = Picture("flag_pt");
    const auto list = Convert(
        "1,Which flag?,Portugal,Greece,,France,flag_pt.png\r\n"
        "2,Same flag?,Portugal,Spain,Italy,Chad,flag_pt\n"
        "3,No picture?,Yes,No,Maybe,Never,",
        {flag});
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.At(i)->index, i);
    EXPECT_EQ(list.At(0)->wrongAnswer, (std::vector<std::string>{"Greece", "France"}));
    EXPECT_EQ(list.At(0)->questionImage, flag);
    EXPECT_EQ(list.At(1)->questionImage, flag);  // a picture may serve several questions
    EXPECT_EQ(list.At(2)->questionImage, nullptr);
    EXPECT_FALSE(log.Contains("Couldn't find Sprite"));
    EXPECT_FALSE(log.Contains("Image with no Question"));
}

TEST(Conversion, MissingAndUnusedPicturesAreReportedAndConversionGoesOn) {
    engine::LogCapture log;
    const auto list = Convert("1,Q1,G,W,W,W,flag_xx.png\n2,Q2,G,W,W,W,", {Picture("flag_ab"), Picture("flag_cd")});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.At(0)->questionImage, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Sprite :: flag_xx"));
    // One header line, then one line per left-over picture, in load order.
    std::vector<std::string> tail;
    for (const auto& l : log.lines()) tail.push_back(l.text);
    auto header = std::find(tail.begin(), tail.end(), "Image with no Question : ");
    ASSERT_NE(header, tail.end());
    ASSERT_GE(tail.end() - header, 3);
    EXPECT_EQ(header[1], "flag_ab");
    EXPECT_EQ(header[2], "flag_cd");
    EXPECT_EQ(log.Count("Image with no Question"), 1);
}

TEST(Conversion, SecondRunAppendsAnotherBlockCleanEmptiesAll) {
    QuestionManager bank;
    bank.questionTextUS = "1,Q1,G,W,W,W,\n2,Q2,G,W,W,W,";
    bank.ConvertCSVToDatabaseUS({});
    bank.ConvertCSVToDatabaseUS({});
    ASSERT_EQ(bank.ListQuestionUS.size(), 4u);
    EXPECT_EQ(bank.Questions.size(), 2u);  // rows of the last run only
    EXPECT_EQ(bank.ListQuestionUS.At(2)->index, 0);
    EXPECT_EQ(bank.ListQuestionUS.At(3)->question, "Q2");
    EXPECT_EQ(bank.CSV_Input, bank.questionTextUS);
    bank.CleanArrayUS();
    EXPECT_TRUE(bank.ListQuestionUS.empty());
    EXPECT_TRUE(bank.Questions.empty());
    EXPECT_TRUE(bank.indexList.empty());
}

TEST(Conversion, ShortLinesAreSkippedWithTheirLineNumber) {
    engine::LogCapture log;
    const auto list = Convert("1,Q1,G,W,W,W,\n\nonly,three,cells\n2,Q2,G,W,W,W,\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.At(1)->index, 1);
    EXPECT_EQ(list.At(1)->question, "Q2");
    EXPECT_TRUE(log.Contains("Line 2 skipped"));
    EXPECT_TRUE(log.Contains("Line 3 skipped"));
    EXPECT_FALSE(log.Contains("Line 5"));  // the final line break is not a fault
}

TEST(Conversion, SeedsTheSharedGeneratorWith351) {
    Convert("1,Q,G,W,W,W,");
    // Equal values need more than the seed: the conversion must also draw nothing after seeding,
    // or this would be a later number of the sequence.
    const int afterConversion = engine::Random::Range(0, 1000000);
    engine::Random::InitState(351);
    EXPECT_EQ(afterConversion, engine::Random::Range(0, 1000000));
}

TEST(QARecord, SetValueCopiesTextAndAnswersButKeepsOwnPicture) {
    QA source;
    source.index = 4;
    source.question = "Q";
    source.goodAnswer = "G";
    source.wrongAnswer = {"W1", "W2"};
    source.questionImage = Picture("theirs");
    QA target;
    const auto mine = Picture("mine");
    // Set before the copy, so the test can tell a kept picture from one that was never assigned.
    target.questionImage = mine;
    target.SetValue(source);
    EXPECT_EQ(target.index, 4);
    EXPECT_EQ(target.question, "Q");
    EXPECT_EQ(target.goodAnswer, "G");
    EXPECT_EQ(target.wrongAnswer, source.wrongAnswer);
    EXPECT_EQ(target.questionImage, mine);
    // Changing the source afterwards shows that the target holds a copy of the answers.
    source.wrongAnswer.push_back("W3");  // a list of its own
    EXPECT_EQ(target.wrongAnswer.size(), 2u);
}

// --- stored list --------------------------------------------------------------

// Records with what a list holds at its edges: no wrong answer, empty texts,
// several scripts, a quote and a line break, two questions naming one picture.
std::vector<QA> OddRecords(const engine::SpriteRef& flag) {
    std::vector<QA> out(5);
    out[0] = {3, "Which flag?", "Portugal", {"Greece", "", "France"}, flag};
    out[1] = {0, "", "", {}, nullptr};
    out[2] = {7, "Quelle est la capitale du Japon ? 東京 or Zürich, \"ça\"\nva", "東京", {"Zürich"}, nullptr};
    out[3] = {-2, "Same flag?", "Portugal", {"Spain", "Italy", "Chad", "Peru"}, flag};
    out[4] = {4, std::string(300, 'q'), "G", {std::string(1, '\0'), " "}, nullptr};
    return out;
}

void ExpectSameRecord(const QA& got, const QA& want) {
    EXPECT_EQ(got.index, want.index);
    EXPECT_EQ(got.question, want.question);
    EXPECT_EQ(got.goodAnswer, want.goodAnswer);
    EXPECT_EQ(got.wrongAnswer, want.wrongAnswer);
}

// The compact list gives back each record as it was given, in its order, and
// the stored form of it reads back the same, pictures by name.
TEST(QuestionListTest, HoldsExactlyTheRecordsGivenAndTheirStoredFormReadsBackTheSame) {
    const auto flag = Picture("flag_pt");
    const auto records = OddRecords(flag);
    QuestionList list;
    for (const QA& qa : records) list.Add(qa);
    ASSERT_EQ(list.size(), records.size());
    const auto back = question_bank_io::FromJson(question_bank_io::ToJson(list));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string picture = records[i].questionImage ? "flag_pt" : "";
        ExpectSameRecord(*list.At(i), records[i]);
        EXPECT_EQ(list.At(i)->questionImage, records[i].questionImage);  // given with it: kept
        EXPECT_EQ(list.Picture(i), picture);
        EXPECT_EQ(list.Index(i), records[i].index);
        ExpectSameRecord(*back->At(i), records[i]);
        EXPECT_EQ(back->Picture(i), picture);
        EXPECT_EQ(back->At(i)->questionImage, nullptr);  // read by name: found when in play
    }
}

TEST(QuestionListTest, ACopyKeepsItsRecordsWhenTheOtherChanges) {
    const auto records = OddRecords(Picture("flag_pt"));
    QuestionList list;
    list.Add(records[0]);
    QuestionList copy = list;
    copy.Add(records[2]);
    list.Add(records[1]);
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(copy.size(), 2u);
    ExpectSameRecord(*list.At(1), records[1]);
    ExpectSameRecord(*copy.At(1), records[2]);
    list.At(0)->question = "changed";  // a record of its own
    ExpectSameRecord(*list.At(0), records[0]);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(list.size(), 2u);
}

TEST(StoredBank, JsonRoundTripKeepsRecordsAndPictureNames) {
    const auto flag = Picture("flag_pt");
    const auto list = Convert("1,\"Say \"\"hi\"\", ok\",G,W1,,W3,flag_pt.png\n2,Q2,G2,A,B,C,", {flag});
    const std::string json = question_bank_io::ToJson(list);
    const auto back = question_bank_io::FromJson(json);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ExpectSameRecord(*back->At(i), *list.At(i));
        EXPECT_EQ(back->Picture(i), list.Picture(i));
    }
    EXPECT_EQ(back->Picture(0), "flag_pt");
    EXPECT_NE(json.find("\"questionImage\": null"), std::string::npos);
}

// A picture is looked for when its question is put in play, not when the list
// is read: one added to the folder after the reading is found. A flag
// question without its flag would ask "Which country does this flag belong
// to?" over nothing: it is not asked, with a log line; a name that is a path
// reaches no file outside the folder.
TEST(StoredBank, PicturesAreFoundWhenTheQuestionIsShownAndAMissingOneIsNotAsked) {
    TempDir content;
    const auto folder = content / "resources" / "ImageQuestions_Sprites";
    std::filesystem::create_directories(folder);
    engine::Resources::SetRoot(content.path().string());
    const auto list = question_bank_io::FromJson(
        R"([{"index":0,"question":"Q","goodAnswer":"G","wrongAnswer":["W"],"questionImage":"late"},
            {"index":1,"question":"Q2","goodAnswer":"G2","wrongAnswer":["W"],"questionImage":"gone"},
            {"index":2,"question":"Q3","goodAnswer":"G3","wrongAnswer":["W"],"questionImage":"../late"},
            {"index":3,"question":"Q4","goodAnswer":"G4","wrongAnswer":[],"questionImage":null}])");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 4u);  // nothing is looked for yet
    WriteFile(folder / "late.png", TinyPng());
    WriteFile(content / "resources" / "late.png", TinyPng());
    QuestionManager bank;
    bank.ListQuestionUS = *list;
    engine::LogCapture log;
    const QAPtr late = bank.QuestionToShow(0);
    ASSERT_TRUE(late);
    ASSERT_TRUE(late->questionImage);
    EXPECT_EQ(late->questionImage->name, "late");
    EXPECT_EQ(late->questionImage->width, 2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(bank.QuestionToShow(1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Sprite :: gone"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Question bank: \"Q2\" is skipped: its picture gone is missing"));
    EXPECT_EQ(bank.QuestionToShow(2), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't find Sprite :: ../late"));
    const QAPtr plain = bank.QuestionToShow(3);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->questionImage, nullptr);
    engine::Resources::SetRoot(".");
}

TEST(StoredBank, DamagedFilesAreRefused) {
    engine::LogCapture log;
    for (const char* text : {"", "{\"index\":0}", "[{\"index\":0,\"question\":\"Q\"}]", "[1,2]", "[{"})
        EXPECT_FALSE(question_bank_io::FromJson(text).has_value()) << text;
    EXPECT_FALSE(question_bank_io::Load("/nonexistent/question_bank.json").has_value());
}

TEST(StoredBank, SaveThenLoadFromFile) {
    TempDir dir;
    const auto path = dir / "question_bank.json";
    const auto list = question_bank_io::ConvertSource("1,Q,G,W1,W2,W3,", {});
    ASSERT_TRUE(question_bank_io::Save(path.string(), list));
    const auto back = question_bank_io::Load(path.string());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->At(0)->wrongAnswer, (std::vector<std::string>{"W1", "W2", "W3"}));
}

// The launch reads the file on a thread and resolves it later: the reading
// must log nothing (the log is not the thread's), and the resolution must log
// what a whole Load logs, for a sound file and a damaged one.
TEST(StoredBank, ReadThenResolveLogsAsLoadDoes) {
    TempDir dir;
    const auto path = (dir / "question_bank.json").string();
    const std::string goneThenDamaged =
        R"([{"index":0,"question":"Q","goodAnswer":"G","wrongAnswer":["W"],"questionImage":"gone"},)"
        R"({"index":1,"question":"Q2","goodAnswer":"G","wrongAnswer":["W"],"questionImage":"flag"},)"
        R"({"index":2,"question":"Q3"}])";
    for (bool damaged : {false, true}) {
        std::string text = goneThenDamaged;
        if (!damaged) text = text.substr(0, text.rfind(",{")) + "]";
        std::ofstream(path) << text;
        engine::LogCapture log;
        auto stored = question_bank_io::Read(path);
        EXPECT_TRUE(log.lines().empty()) << damaged;
        const auto list = question_bank_io::Resolve(std::move(stored));
        std::vector<std::string> resolvedLog;
        for (const auto& line : log.lines()) resolvedLog.push_back(line.text);
        log.Clear();
        const auto loaded = question_bank_io::Load(path);
        std::vector<std::string> loadLog;
        for (const auto& line : log.lines()) loadLog.push_back(line.text);
        EXPECT_EQ(resolvedLog, loadLog) << damaged;
        ASSERT_EQ(resolvedLog.size(), damaged ? 1u : 0u);
        ASSERT_EQ(list.has_value(), !damaged);
        if (damaged) continue;
        ASSERT_EQ(list->size(), 2u);  // pictures are looked for in play
        EXPECT_EQ(list->Picture(0), "gone");
        EXPECT_EQ(list->At(1)->question, "Q2");
    }
}

// --- bank check -------------------------------------------------------------------

bool Has(const bank_check::Report& r, int line, bank_check::Severity s, const std::string& text) {
    for (const auto& p : r.problems)
        if (p.line == line && p.severity == s && p.message.find(text) != std::string::npos) return true;
    return false;
}

TEST(BankCheck, CleanSourceHasNoProblem) {
    const auto r = bank_check::Check("1,Q1,Good,A,B,C,pic.png\n2,Q2,Good,A,B,C,\n", {"pic"});
    EXPECT_TRUE(r.problems.size() <= 1u);  // at most the note on the final line break
    EXPECT_FALSE(r.hasError);
}

TEST(BankCheck, EachFaultIsReportedOnItsLine) {
    using bank_check::Severity;
    const std::string text =
        "1,Q1,Good,A,B,C,\n"            // 1 fine
        "short,line\n"                  // 2 fewer than five cells
        "3,Q3,   ,A,B,C,\n"             // 3 blank good answer
        "4,Q4,Good,A,B,C,missing.png\n" // 4 picture not found
        "5,Q1,Good,A,B,C,\n"            // 5 repeats line 1
        "6,Q6,Good,A,good,C,\n"         // 6 answer repeated (case aside)
        "7,Q7,G,A,B,C,flag\n"           // 7 same text as 8 but another picture: fine
        "8,Q7,G,A,B,C,other\n";
    const auto r = bank_check::Check(text, {"flag", "other", "unused"});
    EXPECT_TRUE(r.hasError);
    EXPECT_TRUE(Has(r, 2, Severity::Error, "five"));
    EXPECT_TRUE(Has(r, 3, Severity::Error, "blank good answer"));
    EXPECT_TRUE(Has(r, 4, Severity::Error, "\"missing\" not found"));
    EXPECT_TRUE(Has(r, 5, Severity::Error, "repeats line 1"));
    EXPECT_TRUE(Has(r, 6, Severity::Error, "repeated"));
    EXPECT_TRUE(Has(r, 0, Severity::Error, "\"unused\" is used by no question"));
    for (const auto& p : r.problems) EXPECT_TRUE(p.line != 7 && p.line != 8) << bank_check::Format(p);
}

TEST(BankCheck, TypedPositionsNeedAnswersMadeOfLetters) {
    using bank_check::Severity;
    // Records 4 and 9 (0-based) may be typed. Line 2 is skipped and is no
    // record, so they sit on lines 6 and 11.
    const std::vector<std::string> goods = {"a",      "",  "b", "c", "New York", "Rio de Janeiro",
                                            "d",      "e", "f", "g", "3.14",     "Oslo"};
    std::string text;
    for (size_t i = 0; i < goods.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The second line has no commas, so it is too short to become a record and shifts the
        // numbering after it by one.
        text += (i == 1 ? std::string("skipped") : n + ",Q" + n + "," + goods[i] + ",W1,W2,W3,") + "\n";
    }
    const auto r = bank_check::Check(text, {});
    std::vector<int> typedLines;
    // Keeps only the warnings about typing, because the skipped line is reported too and is not
    // the subject here.
    for (const auto& p : r.problems)
        if (p.severity == Severity::Warning && p.message.find("typed") != std::string::npos) typedLines.push_back(p.line);
    EXPECT_EQ(typedLines, (std::vector<int>{6, 11}));  // "New York" on line 5 is not a typed position
}

TEST(BankCheck, WarningsAloneDoNotFailTheCheck) {
    // The fifth record is at position 4, which may be typed, and "New York" contains a space. That
    // gives a warning but sets no error.
    const auto r = bank_check::Check("1,Q1,a,X,Y,Z,\n2,Q2,b,X,Y,Z,\n3,Q3,c,X,Y,Z,\n4,Q4,d,X,Y,Z,\n5,Q5,New York,X,Y,Z,", {});
    ASSERT_FALSE(r.problems.empty());
    EXPECT_FALSE(r.hasError);
}

TEST(BankCheck, FormatNamesLineAndSeverity) {
    EXPECT_EQ(bank_check::Format({3, bank_check::Severity::Error, "blank good answer", ""}),
              "line 3: ERROR: blank good answer");
    EXPECT_EQ(bank_check::Format({0, bank_check::Severity::Error, "x", ""}), "pictures: ERROR: x");
}

TEST(BankCheck, ShippedSourceHasNoError) {
    // Opened in binary so that line breaks reach the check exactly as stored. The path starts from
    // a macro set at build time, so the test does not depend on the working directory.
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/questions.csv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The stem drops the extension, giving the bare names that the check compares with the picture
    // cells.
    std::vector<std::string> pictures;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(QS_SOURCE_DIR) + "/content/resources/ImageQuestions_Sprites"))
        pictures.push_back(e.path().stem().string());
    const auto r = bank_check::Check(text.str(), pictures);
    // Reports each error as its own failure, so one run lists all of them. Warnings do not fail
    // the test.
    for (const auto& p : r.problems)
        if (p.severity == bank_check::Severity::Error) ADD_FAILURE() << bank_check::Format(p);
}

}  // namespace

// A text file normally ends with a line break: no line 2 to report.
TEST(BankCheck, AFinalLineBreakIsTheNormalEnd) {
    const auto r = bank_check::Check("1,Q,G,W1,W2,W3,\n", {});
    for (const auto& p : r.problems) EXPECT_NE(p.line, 2) << p.message;
    const auto blank = bank_check::Check("1,Q,G,W1,W2,W3,\n\n", {});
    EXPECT_TRUE(std::any_of(blank.problems.begin(), blank.problems.end(), [](const auto& p) { return p.line == 2; }));
}

// A row short of a field names its field count, not the misleading message
// of a shifted field ("picture "There" not found").
TEST(BankCheck, AShortRowNamesItsFieldCount) {
    const auto r = bank_check::Check("1,Q,G,W1,W2,W3,\n2,Which city?,Paris,Here,There,Elsewhere\n", {});
    bool counted = false;
    for (const auto& p : r.problems) {
        if (p.line != 2) continue;
        EXPECT_EQ(p.message.find("not found"), std::string::npos) << p.message;
        counted = counted || p.message.rfind("6 fields, seven needed", 0) == 0;
    }
    EXPECT_TRUE(counted);
}

// A row appended to a file without a final line break joins the last row; a
// question with commas of its own is no glued row.
TEST(BankCheck, TwoRowsOnOneLineAreNamedAsSuch) {
    const auto r = bank_check::Check(
        "1,In HTML, what does the M stand for?,Markup,Machine,Media,Module,"
        "2,What is the tallest animal?,Giraffe,Elephant,Horse,Camel,\n"
        "3,Which city, of these, is in France?,Paris,Rome,Oslo,Bern,\n",
        {});
    auto on = [&](int line) {
        std::string all;
        for (const auto& p : r.problems)
            if (p.line == line) all += p.message + "\n";
        return all;
    };
    EXPECT_NE(on(1).find("14 fields: two rows on one line"), std::string::npos) << on(1);
    EXPECT_EQ(on(3).find("two rows"), std::string::npos) << on(3);
    EXPECT_EQ(r.records, 1) << "the glued line is not taken as a question";
}

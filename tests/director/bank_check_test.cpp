// The bank check's guards on what the conversion and the match cannot take:
// bytes that are not text, questions without wrong answers, too few typeable
// questions, the generator's rules for categories and subjects, and damaged
// pictures.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "match/bank_check.h"

namespace {

using bank_check::Severity;

bool Has(const bank_check::Report& r, int line, Severity s, const std::string& text) {
    for (const auto& p : r.problems)
        if (p.line == line && p.severity == s && p.message.find(text) != std::string::npos) return true;
    return false;
}

// Keeps the order of the report, because the stream test compares two dumps as strings: a problem
// moved, reworded or put on another line makes them differ.
std::string Dump(const bank_check::Report& r) {
    std::string out;
    for (const auto& p : r.problems) out += bank_check::Format(p) + "\n";
    return out;
}

TEST(BankCheckText, BytesThatAreNoTextAreReportedOnTheirLine) {
    // The third row needs its explicit length of 35 bytes: built from a plain literal, the string
    // would end at the NUL, after "3,Nul".
    const std::string text = std::string("1,Capital of Japan?,Tokyo,Seoul,Lima,Oslo,\n") +
                             "2,Capital of Jap\xe1n?,Tokyo,Seoul,Lima,Oslo,\n" +  // Latin-1 byte
                             std::string("3,Nul\0here?,Tokyo,Seoul,Lima,Oslo,\n", 35) +
                             "4,Overlong \xc0\xaf?,Tokyo,Seoul,Lima,Oslo,\n" +
                             "5,Caf\xc3\xa9 is fine?,Tokyo,Seoul,Lima,Oslo,";
    const auto r = bank_check::Check(text, {});
    // Columns count bytes from 1 and include the number and its comma: "2,Capital of Jap" is 16
    // bytes, so the stray byte stands at 17. In the same way "3,Nul" puts the NUL at 6.
    EXPECT_TRUE(Has(r, 2, Severity::Error, "0xE1 at column 17 is not UTF-8")) << Dump(r);
    EXPECT_TRUE(Has(r, 3, Severity::Error, "NUL byte at column 6")) << Dump(r);
    EXPECT_TRUE(Has(r, 4, Severity::Error, "not UTF-8")) << Dump(r);
    // Rows 1 and 5 must stay free of warnings as well as errors. Row 5 shows that a valid two-byte
    // letter passes where the lone byte of row 2 does not.
    for (const auto& p : r.problems) EXPECT_NE(p.line, 1) << bank_check::Format(p);
    for (const auto& p : r.problems) EXPECT_NE(p.line, 5) << bank_check::Format(p);
}

TEST(BankCheckText, AQuestionWithoutWrongAnswersOnlyFitsTheTypedTurn) {
    // Record 4 (line 5) is the typed turn of a five-question match.
    const std::string text =
        "1,Q1,Mars,,,,\n"           // buttons, nothing to choose from
        "2,Q2,Mars,Venus,,,\n"      // one wrong answer is enough for buttons
        "3,Q3,Mars,Venus,Moon,Sun,\n"
        "4,Q4,Mars,Venus,Moon,Sun,\n"
        "5,Q5,Jupiter,,,,\n"        // typed: the player can still type it
        "6,Q6,a,b,c,d,\n7,Q7,a,b,c,d,\n8,Q8,a,b,c,d,\n9,Q9,a,b,c,d,\n"
        "10,Q10,New York,,,,";      // typed slot, but it cannot be typed
    const auto r = bank_check::Check(text, {});
    EXPECT_TRUE(Has(r, 1, Severity::Error, "no wrong answers")) << Dump(r);
    EXPECT_FALSE(Has(r, 2, Severity::Error, "no wrong answers"));
    EXPECT_TRUE(Has(r, 5, Severity::Warning, "no wrong answers")) << Dump(r);
    EXPECT_FALSE(Has(r, 5, Severity::Error, "no wrong answers"));
    EXPECT_TRUE(Has(r, 10, Severity::Error, "no wrong answers"));
}

TEST(BankCheckText, CountsTypeableQuestionsAndFailsWithNone) {
    // Typeable: letters only for the good answer and for every wrong one.
    const auto some = bank_check::Check("1,Q1,Mars,Venus,Moon,Sun,\n2,Q2,Mars,Venus 2,Moon,Sun,\n3,Q3,São Paulo,A,B,C,", {});
    // Only the first row counts as typeable: "Venus 2" spoils the second although its good answer
    // is fine, and "São Paulo" holds a space. All three still count as records, and one typeable
    // question is enough under the default options.
    EXPECT_EQ(some.records, 3);
    EXPECT_EQ(some.typeable, 1);
    EXPECT_FALSE(some.hasError) << Dump(some);

    const auto none = bank_check::Check("1,Q1,New York,Paris,Rome,Oslo,\n2,Q2,26,27,28,29,", {});
    EXPECT_EQ(none.typeable, 0);
    EXPECT_TRUE(Has(none, 0, Severity::Error, "0 typeable questions")) << Dump(none);

    const auto empty = bank_check::Check("", {});
    EXPECT_TRUE(Has(empty, 0, Severity::Error, "no question")) << Dump(empty);
}

TEST(BankCheckText, OneNameSpelledTwoWaysIsReported) {
    const auto r = bank_check::Check(
        "1,Capital of Iceland?,Reykjavik,Oslo,Bern,Rome,\n2,Q2,Paris,Reykjavík,Lima,Quito,\n3,Q3,Paris,Lima,Reykjavík,Oslo,", {});
    // The message quotes the later spelling as written and the earlier one in lower case with its
    // accents kept, so the reader sees which letters differ.
    EXPECT_TRUE(Has(r, 2, Severity::Error, "\"Reykjavík\" is written \"reykjavik\" on line 1")) << Dump(r);
    EXPECT_FALSE(Has(r, 3, Severity::Error, "written"));  // one report per name
    // Fold lowers the case and strips the accents, so that two spellings of one name come out
    // equal. The last word starts with an S with a comma below, a letter outside Latin-1.
    EXPECT_EQ(bank_check::Fold("São Tomé Ștefan"), "sao tome stefan");
    // The accented form first: the plain one after it is the slip.
    const auto later = bank_check::Check("1,Q1,Reykjavík,Oslo,Bern,Rome,\n2,Q2,Paris,Lima,Quito,Reykjavik,", {});
    // The first spelling met is the reference, with or without accents; the check does not decide
    // which of the two is right.
    EXPECT_TRUE(Has(later, 2, Severity::Error, "\"Reykjavik\" is written \"reykjavík\" on line 1")) << Dump(later);
}

// A source read from a stream is cut into the same lines as one in memory,
// whatever its line breaks, and a repeat names the line of its first form.
TEST(BankCheckText, AStreamedSourceIsCutIntoTheSameLines) {
    // The row carries no line break of its own, so each case below decides how its two copies are
    // separated and whether the last one is ended.
    const std::string row = "1,Which planet is red?,Mars,Venus,Moon,Sun,";
    const struct {
        std::string text;
        int repeatLine;  // the line reported as repeating line 1
    } cases[] = {
        {row + "\n" + row + "\n", 2},
        {row + "\r\n\r\n" + row, 3},
        {row + "\r" + row + "\r", 2},
        {row + "\n\n\n" + row + "\r\n", 4},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const auto streamed = bank_check::CheckStream(in, {});
        const auto whole = bank_check::CheckSource(c.text, {});
        // Comparing the dumps covers line numbers, severities, wording and order at once, so the
        // two ways of reading cannot drift apart in any of them.
        EXPECT_EQ(Dump(streamed), Dump(whole));
        EXPECT_EQ(streamed.records, 2);
        EXPECT_TRUE(Has(streamed, c.repeatLine, Severity::Error, "question repeats line 1")) << Dump(streamed);
    }
    std::istringstream empty("");
    EXPECT_TRUE(Has(bank_check::CheckStream(empty, {}), 0, Severity::Error, "no question")) << "an empty source";
}

// Four two-question matches; each record: category and subject.
bank_check::Options WithMetadata(const std::string& questions, const std::string& extra = "") {
    bank_check::Options o;
    // Must agree with questionsPerMatch below: in matches of two, the second question is the typed
    // turn.
    o.typedEvery = 2;
    // The questions are passed as bare entries joined by commas, since the brackets are added
    // here. The extra text must start with a comma; it comes after minTypeable and so can give
    // that key a second time, in which case the later value holds.
    o.metadata = R"({"questionsPerMatch": 2, "maxCategoryShare": 0.5, "maxCategoryPerMatch": 1, "minTypeable": 1)" +
                 extra + R"(, "questions": [)" + questions + "]}";
    return o;
}

TEST(BankCheckMetadata, CategoriesAndSubjectsFollowTheBanksRules) {
    const std::string text =
        "1,Capital of Mexico?,Mexico City,Lima,Quito,Bogota,\n"    // answer gives the subject away
        "2,Which planet is red?,Mars,Venus,Moon,Sun,\n"
        "3,Capital of Peru?,Lima,Quito,Oslo,Rome,\n"
        "4,Currency of Peru?,Sol,Peso,Euro,Real,\n"                // Peru in the same match
        "5,Capital of Chile?,Santiago,Lima,Rome,Oslo,\n"
        "6,Flag of Peru?,Peru,Chile,Bolivia,Ecuador,\n"            // Peru in the match just after
        "7,Largest planet?,Jupiter,Mars,Venus,Earth,\n"
        "8,Which planet has rings?,Saturn,Mars,Venus,Earth,";      // two of space in one match
    const std::string entries =
        R"({"category": "geo", "subject": "Mexico"}, {"category": "space", "subject": "Mars"},)"
        R"({"category": "geo", "subject": "Peru"}, {"category": "money", "subject": "Peru"},)"
        R"({"category": "geo", "subject": "Chile"}, {"category": "flags", "subject": "Peru"},)"
        R"({"category": "space", "subject": "Jupiter"}, {"category": "space", "subject": "Saturn"})";
    const auto r = bank_check::CheckSource(text, WithMetadata(entries));
    EXPECT_TRUE(Has(r, 1, Severity::Error, "\"Mexico City\" holds the question's subject \"Mexico\"")) << Dump(r);
    EXPECT_TRUE(Has(r, 4, Severity::Error, "\"Peru\" is asked about on line 3")) << Dump(r);
    EXPECT_TRUE(Has(r, 6, Severity::Error, "\"Peru\" is asked about on line 4")) << Dump(r);
    EXPECT_FALSE(Has(r, 6, Severity::Error, "holds the question's subject"));  // the answer may be the subject
    EXPECT_TRUE(Has(r, 7, Severity::Error, "match 4 (from this line) holds 2 questions of \"space\"")) << Dump(r);
    EXPECT_FALSE(Has(r, 0, Severity::Error, "more than"));  // space and geo: 3 of 8 each
    EXPECT_EQ(r.typeable, 7);
}

// The metadata's entries are read as it is parsed: a file of the wrong
// shape is reported as when it is read whole, the bank's rules first.
TEST(BankCheckMetadata, AnUnreadableFileIsReportedByWhatIsWrong) {
    const std::string text = "1,Which planet is red?,Mars,Venus,Moon,Sun,\n2,Capital of Peru?,Lima,Quito,Oslo,Rome,";
    const std::string good = R"({"category": "space"}, {"category": "geo"})";
    // Each case pins the kind of error by the JSON library's own number: 306 for asking a field of
    // something that is no object, 302 for a value of the wrong type, 403 for a missing key, 101
    // for broken syntax. Where a bad rule and a bad entry meet, the 302 of questionsPerMatch must
    // win over the 306 of the entry 5. A second "questions" key replaces the first: added up, 1 +
    // 2 entries would be refused as 3 for 2 questions.
    const struct {
        std::string metadata;
        std::string message;  // "": readable
    } cases[] = {
        {R"({"questions": [)" + good + "]}", ""},
        {R"({"questions": [{"category": "space"}, 5]})", "unreadable: [json.exception.type_error.306]"},
        {R"({"questions": [{"category": 3}, {"category": "geo"}]})", "unreadable: [json.exception.type_error.302]"},
        {R"({"questions": [5], "questionsPerMatch": "two"})", "unreadable: [json.exception.type_error.302] type must be number"},
        {R"({"questions": {"a": {"category": "space"}, "b": {"category": "geo"}}})", ""},
        {R"({"questions": [{"category": "space"}], "questions": [)" + good + "]}", ""},
        {R"({"rules": [5]})", "unreadable: [json.exception.out_of_range.403]"},
        {R"([{"questions": []}])", "unreadable: [json.exception.type_error.306]"},
        {R"({"questions": [)" + good, "unreadable: [json.exception.parse_error.101]"},
        {R"({"questions": [)" + good + R"(, {"category": "geo"}]})", "3 entries for 2 questions"},
    };
    for (const auto& c : cases) {
        bank_check::Options o;
        o.metadata = c.metadata;
        const auto r = bank_check::CheckSource(text, o);
        // Warnings and problems of other scopes are passed over, so a case expected to be readable
        // may still have findings about the bank itself.
        std::string reported;  // the metadata's error, if any
        for (const auto& p : r.problems)
            if (p.scope == "metadata" && p.severity == Severity::Error) reported = p.message;
        // Only the start of the message is compared, which leaves the library's trailing details
        // free to change.
        EXPECT_EQ(reported.substr(0, c.message.size()), c.message) << c.metadata << "\n" << Dump(r);
        // Needed beside the prefix check: an empty expected text is a prefix of every message, so
        // without this line a readable case would pass even with an error reported.
        EXPECT_EQ(reported.empty(), c.message.empty()) << c.metadata << "\n" << Dump(r);
    }
}

TEST(BankCheckMetadata, BankWideRulesAndAStaleFile) {
    const std::string text = "1,Q1,Mars,Venus,Moon,Sun,\n2,Q2,Mars,Venus,Moon,Sun,\n3,Q3,Mars,Venus,Moon,Sun,";
    const std::string three = R"({"category": "space"}, {"category": "space"}, {"category": "geo"})";
    // The extra minTypeable of 5 replaces the 1 set by WithMetadata. "space" has 2 of 3 questions,
    // about 67 % against the 50 % allowed, and three rows cannot fill matches of two.
    const auto r = bank_check::CheckSource(text, WithMetadata(three, R"(, "minTypeable": 5)"));
    EXPECT_TRUE(Has(r, 0, Severity::Error, "\"space\" holds 2 of 3 questions, more than 50 %")) << Dump(r);
    EXPECT_TRUE(Has(r, 0, Severity::Error, "3 typeable questions, at least 5 needed")) << Dump(r);
    EXPECT_TRUE(Has(r, 0, Severity::Warning, "no whole number of matches")) << Dump(r);

    // A row deleted by hand leaves the entries out of step: refused.
    const auto stale = bank_check::CheckSource(text, WithMetadata(three + R"(, {"category": "geo"})"));
    // More entries than rows is an error because entries are matched to rows by position: after a
    // deleted row, each later entry would describe the wrong question.
    EXPECT_TRUE(Has(stale, 0, Severity::Error, "4 entries for 3 questions")) << Dump(stale);
    // Rows added by hand after the generated ones get derived entries.
    const auto added = bank_check::CheckSource(text, WithMetadata(R"({"category": "space"})"));
    EXPECT_TRUE(Has(added, 0, Severity::Warning, "lines 2-3: 2 rows added by hand have no entry")) << Dump(added);
    EXPECT_FALSE(Has(added, 0, Severity::Error, "entries for")) << Dump(added);
    bank_check::Options broken;
    broken.metadata = "{not json";
    EXPECT_TRUE(Has(bank_check::CheckSource(text, broken), 0, Severity::Error, "unreadable"));
}

// --- what a question says ---------------------------------------------------

TEST(BankCheckTexts, AnswersGivenAwayNearDuplicatesAndDecoysOfAnotherKind) {
    const std::string text =
        "1,On which continent is South Africa?,Africa,Asia,Europe,Oceania,\n"        // the answer in the question
        "2,What is the capital of Tunisia?,Tunis,Rabat,Cairo,Tripoli,\n"             // Tunis begins Tunisia
        "3,Which vitamin are oranges rich in?,Vitamin C,Vitamin A,Vitamin D,Vitamin K,\n"  // the decoys share vitamin
        "4,What is 11 squared?,121,110,132,144,\n"
        "5,What is 11 times 11?,121,111,131,141,\n"                                  // the same sum
        "6,What is 75 percent of 40?,30,25,35,40,\n"
        "7,What is 40 percent of 75?,30,20,45,15,\n"                                 // mirrored
        "8,Which star is at the centre of the Solar System?,Sun,Sirius,Vega,Polaris,\n"
        "9,Which star is closest to the Earth?,Sun,Polaris,Sirius,Vega,\n"           // same answer, same decoys
        "10,How many legs does an insect have?,Six,Eight,Four,Ten,\n"
        "11,How many legs does a beetle have?,Six,Eight,Four,Ten,\n"                 // counts share decoys
        "12,How many players in a football team?,11,Twelve,10,9,\n"                 // a word among numbers
        "13,What is the capital of Algeria?,Algiers,Rabat,Tripoli,Cairo,\n"          // named after its country
        "14,Who directed Jurassic Park?,Steven Spielberg,James Cameron,George Lucas,Ridley Scott,\n"
        "15,Who directed Jaws?,Steven Spielberg,Ridley Scott,John Carpenter,Joe Dante,";  // Spielberg again
    std::string entries;
    // Each question gets a category of its own, "c1" to "c15", so the category limits stay quiet
    // and the findings come from the texts. Only the two capitals and the two Spielberg questions
    // have a subject, and only the capitals name a template.
    for (int i = 1; i <= 15; ++i) {
        const bool capital = i == 2 || i == 13;
        const std::string subject = i == 2 ? "Tunisia" : i == 13 ? "Algeria" : i >= 14 ? "Steven Spielberg" : "";
        entries += std::string(i > 1 ? "," : "") + R"({"category": "c)" + std::to_string(i) + R"(", "subject": ")" + subject +
                   R"(", "template": ")" + (capital ? "capital" : "") + R"("})";
    }
    auto o = WithMetadata(entries);
    o.typedEvery = 0;
    const auto r = bank_check::CheckSource(text, o);
    EXPECT_TRUE(Has(r, 1, Severity::Error, "the question holds its answer \"Africa\"")) << Dump(r);
    EXPECT_TRUE(Has(r, 2, Severity::Error, "\"tunisia\" begins like its answer \"Tunis\"")) << Dump(r);
    // Sums are compared by what they compute, not by their words: 11 squared and 11 times 11 are
    // both 121, and 75 percent of 40 is 30 just as 40 percent of 75 is. The decoys differ in both
    // pairs and do not excuse them.
    EXPECT_TRUE(Has(r, 5, Severity::Error, "the same sum as on line 4")) << Dump(r);
    EXPECT_TRUE(Has(r, 7, Severity::Error, "the same sum as on line 6")) << Dump(r);
    EXPECT_TRUE(Has(r, 9, Severity::Error, "the same answer and decoys as on line 8")) << Dump(r);
    EXPECT_TRUE(Has(r, 12, Severity::Error, "decoy \"Twelve\" is no number")) << Dump(r);
    EXPECT_TRUE(Has(r, 13, Severity::Error, "the capital \"Algiers\" is named after its country Algeria")) << Dump(r);
    EXPECT_TRUE(Has(r, 15, Severity::Error, "the same answer \"Steven Spielberg\" about \"Steven Spielberg\" as on line 14")) << Dump(r);
    for (int clean : {3, 4, 6, 8, 10, 11, 14})
        for (const auto& p : r.problems) EXPECT_NE(p.line, clean) << bank_check::Format(p);
}

// --- the growth rules: templates, handwritten questions, pictures, levels ---

struct BankFixture {
    struct Q {
        // An empty templateName marks a handwritten question. The picture is named without its
        // extension, which fmt adds, and an empty one means no picture.
        std::string templateName, category, picture;
        int level = 1;
        std::string source = "reasoning";
    };
    // Four matches of two: templates and handwritten questions, easy to hard.
    std::vector<Q> questions{
        {"flag", "flags", "flag_aa", 1}, {"", "space", "", 1},       {"outline", "maps", "outline_bb", 1},
        {"", "space", "", 2},            {"capital", "geo", "", 2}, {"", "arts", "", 3},
        {"continent", "geo", "", 2},     {"", "arts", "", 3},
    };
    // The bank above sits exactly on most of these limits, so one small change breaks a rule: 8
    // questions, 5 categories, 4 of 8 from templates, "capital" in 1 of 4 matches, one
    // "continent", 2 pictures of 2 kinds. When adding a question or changing a limit, work these
    // counts out again.
    nlohmann::json rules = {{"questionsPerMatch", 2}, {"minQuestions", 8}, {"minCategories", 5},
                            {"maxTemplateShare", 0.5}, {"maxTemplatePerMatch", 1},
                            {"maxTemplateMatchShare", {{"capital", 0.25}}}, {"maxTemplateCount", {{"continent", 1}}},
                            {"minHandwrittenPerMatch", 1}, {"minPictureQuestions", 2}, {"minPictureKinds", 2},
                            {"mixedLevelsFromMatch", 2}, {"levelBands", 2}, {"levelBandSlack", 0.0},
                            {"maxTypedLevel", 3}, {"requireSources", true}};

    bank_check::Report Check() {
        std::string text;
        // A copy, so that adding the questions leaves the fixture's own rules as the test set
        // them.
        nlohmann::json doc = rules;
        doc["questions"] = nlohmann::json::array();
        for (size_t i = 0; i < questions.size(); ++i) {
            const auto& q = questions[i];
            // The row and its metadata entry are added in the same pass, which keeps the two lists
            // in step; the check pairs them by position.
            text += fmt(i, q);
            doc["questions"].push_back({{"category", q.category}, {"subject", ""}, {"level", q.level},
                                        {"template", q.templateName}, {"source", q.source}});
        }
        // Drops the line break after the last row. The list of questions must not be empty here,
        // as pop_back needs at least one character.
        text.pop_back();
        bank_check::Options o;
        o.typedEvery = 2;
        o.metadata = doc.dump();
        // These names have no extension, while the rows refer to "flag_aa.png" and
        // "outline_bb.png".
        o.pictureNames = {"flag_aa", "outline_bb"};
        return bank_check::CheckSource(text, o);
    }
    static std::string fmt(size_t i, const Q& q) {
        // Each row gets its own question and answer so that no rule about repeats fires; the first
        // is "1,Question number 1?,Gooda,Wrong,Other,Third,flag_aa.png". The answer ends in a
        // letter instead of the number to stay typeable, which works for up to 26 questions.
        const std::string n = std::to_string(i + 1);
        return n + ",Question number " + n + "?,Good" + std::string(1, char('a' + i)) + ",Wrong,Other,Third," +
               (q.picture.empty() ? "" : q.picture + ".png") + "\n";
    }
};

TEST(BankCheckMetadata, EachGrowthRuleIsReportedAndTheBaseBankPasses) {
    // The unchanged bank has to pass first, otherwise an error found below might come from the
    // fixture and not from the change.
    const auto base = BankFixture().Check();
    EXPECT_FALSE(base.hasError) << Dump(base);
    struct Case {
        const char* name;
        std::function<void(BankFixture&)> change;
        int line;  // 0: a problem of the whole bank
        const char* message;
    } cases[] = {
        {"two flags in a match", [](BankFixture& b) { b.questions[1].templateName = "flag"; }, 1,
         "holds 2 questions of the template \"flag\""},
        {"no handwritten question in a match", [](BankFixture& b) { b.questions[3].templateName = "times"; }, 3,
         "holds 0 handwritten questions, at least 1"},
        {"too many templates", [](BankFixture& b) { b.rules["maxTemplateShare"] = 0.4; }, 0,
         "4 of 8 questions come from templates, more than 40 %"},
        {"capitals in too many matches", [](BankFixture& b) { b.questions[6].templateName = "capital"; }, 0,
         "\"capital\" is in 2 of 4 matches, more than 25 %"},
        {"too many continent questions", [](BankFixture& b) { b.questions[4].templateName = "continent"; }, 0,
         "2 questions of the template \"continent\", at most 1"},
        {"a question without its source", [](BankFixture& b) { b.questions[3].source = " "; }, 4, "no source"},
        {"too few pictures", [](BankFixture& b) { b.rules["minPictureQuestions"] = 3; }, 0,
         "2 picture questions, at least 3"},
        {"too few kinds of picture", [](BankFixture& b) { b.rules["minPictureKinds"] = 3; }, 0,
         "2 kinds of picture, at least 3"},
        {"a match of one level", [](BankFixture& b) { b.questions[6].level = 3; }, 7, "every question of level 3"},
        {"a hard typed turn", [](BankFixture& b) { b.questions[7].level = 4; }, 8, "the typed turn is of level 4, at most 3"},
        {"harder first", [](BankFixture& b) { for (int i = 0; i < 4; ++i) b.questions[i].level = 3; }, 0,
         "mean level of 2.50, after 3.00"},
        {"too few categories", [](BankFixture& b) { b.rules["minCategories"] = 6; }, 0, "5 categories, at least 6"},
        {"too few questions", [](BankFixture& b) { b.rules["minQuestions"] = 10; }, 0, "8 questions, at least 10"},
    };
    for (const auto& c : cases) {
        BankFixture b;
        c.change(b);
        const auto r = b.Check();
        // A change may break further rules, so only the named one is looked for: a second flag in
        // match 1 also leaves that match without a handwritten question and takes the template
        // share to 5 of 8.
        EXPECT_TRUE(Has(r, c.line, Severity::Error, c.message)) << c.name << "\n" << Dump(r);
    }
}

// --- pictures -------------------------------------------------------------

void PutU32(std::string& s, uint32_t v) {
    // Highest byte first, the order PNG uses for its numbers: 2 becomes 00 00 00 02.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

std::string Chunk(const std::string& type, const std::string& data) {
    std::string c;
    // The length counts the data alone, while the checksum below covers the type and the data but
    // not the length. A reader rejects the chunk if either is taken over other bytes.
    PutU32(c, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    c += body;
    PutU32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return c;
}

std::string Header(uint32_t w, uint32_t h) {
    std::string d;
    PutU32(d, w);
    PutU32(d, h);
    // The length of 5 is needed because of the zero bytes: without it the string would stop after
    // the second byte. With width and height the header is 13 bytes.
    d += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    return d;
}

std::string Deflate(const std::string& raw) {
    // compress takes the room available in size and writes back the bytes used. The buffer starts
    // at the worst case, and is then cut so that no padding ends up in the chunk.
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    out.resize(size);
    return out;
}

// A w x h RGB picture; `rows` overrides the filtered pixel data.
std::string Png(uint32_t w, uint32_t h, std::string rows = "") {
    // Each row is one filter byte and three bytes per pixel, so 2 x 2 takes 2 * (1 + 6) = 14
    // bytes; all zeros means black pixels with no filter. Rows given by the caller are not fitted
    // to w and h, which lets a test make them disagree.
    if (rows.empty()) rows = std::string(h * (1 + 3 * w), '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Header(w, h)) + Chunk("IDAT", Deflate(rows)) +
           Chunk("IEND", "");
}

TEST(BankCheckPictures, DamagedOrHugePicturesAreFound) {
    const std::string good = Png(2, 2);
    std::string flipped = good;
    // The signature takes 8 bytes and the header chunk 25, then come 8 bytes of length and type,
    // so the compressed data starts at 41. Byte 43 lies just behind the two-byte zlib header, and
    // changing it makes the chunk's stored checksum wrong.
    flipped[43] ^= 0x01;  // inside the pixel data
    std::string badFilter(2 * 7, '\0');
    // Rows are 7 bytes long, so index 7 is the filter byte of the second row. PNG defines filters
    // 0 to 4.
    badFilter[7] = 9;
    // The cuts follow the layout: the end chunk is 12 bytes, and 45 bytes stop four bytes into the
    // compressed data. The row cases hand over 14 bytes, two rows at width 2, under a header that
    // claims three rows or one.
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // empty: no problem
    } cases[] = {
        {"whole", good, ""},
        {"cut before the end chunk", good.substr(0, good.size() - 12), "cut short"},
        {"cut inside the pixel data", good.substr(0, 45), "cut short"},
        {"only the signature", good.substr(0, 8), "cut short"},
        {"a changed byte", flipped, "checksum"},
        {"not a PNG", "GIF89a", "not a PNG"},
        // Claims 30,000 x 30,000: refused from the header alone.
        {"huge", Png(30000, 30000, std::string(10, '\0')), "30000 x 30000 pixels, larger than 4096"},
        {"fewer rows than the header", Png(2, 3, std::string(2 * 7, '\0')), "cut short"},
        {"more rows than the header", Png(2, 1, std::string(2 * 7, '\0')), "more than the header's rows"},
        {"unknown row filter", Png(2, 2, badFilter), "unknown filter"},
    };
    for (const auto& c : cases) {
        const auto p = bank_check::PngProblem(c.bytes);
        // A good picture needs its own comparison, since searching any message for an empty text
        // succeeds.
        if (std::string(c.problem).empty())
            EXPECT_EQ(p, "") << c.name;
        else
            EXPECT_NE(p.find(c.problem), std::string::npos) << c.name << ": " << p;
    }
}

TEST(BankCheckPictures, ADamagedFileFailsTheCheckByName) {
    bank_check::Options o;
    o.pictureNames = {"flag_xx"};
    // 30 bytes end inside the header chunk, which runs to byte 33. The files are keyed with their
    // extension, unlike the names above.
    o.pictureFiles = {{"flag_xx.png", Png(2, 2).substr(0, 30)}};
    const auto r = bank_check::CheckSource("1,Which flag?,Peru,Chile,Bolivia,Ecuador,flag_xx.png", o);
    EXPECT_TRUE(Has(r, 0, Severity::Error, "flag_xx.png: cut short")) << Dump(r);
}

}  // namespace

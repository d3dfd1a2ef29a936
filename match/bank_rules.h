#pragma once
// The question bank's rules beyond the form of a line: what a question says
// (its answer given away, near-duplicates, decoys of another kind) and the
// rules of questions.meta.json over matches and the whole bank (templates
// against handwritten questions, pictures, difficulty).
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "match/question_manager.h"

namespace bank_check {

// Words of a text (runs of letters and digits; any non-ASCII byte counts as a letter).
std::vector<std::string> Words(const std::string& s);
// True when `text` holds all of `part`'s words in a row, case and accents aside.
bool ContainsWords(const std::string& text, const std::string& part);

namespace rules {

// One question's entry of questions.meta.json.
struct Entry {
    std::string category, subject, templateName, source;
    int level = 0;
    bool hasSource = false;
};

// The bank's rules from questions.meta.json; a rule left out is not checked.
struct BankRules {
    int perMatch = 5;
    int minQuestions = 0;
    int minCategories = 0;
    double maxTemplateShare = 1.0;
    int maxTemplatePerMatch = 0;
    std::map<std::string, double> maxTemplateMatchShare;
    std::map<std::string, int> maxTemplateCount;
    int minHandwrittenPerMatch = 0;
    int minPictureQuestions = 0;
    int minPictureKinds = 0;
    int mixedLevelsFromMatch = 0;
    int levelBands = 0;
    double levelBandSlack = 0.0;
    int maxTypedLevel = 0;
    bool requireSources = false;
};

// The rows of a source as the checks across rows read them: every text in
// one arena, each row a small record of offsets. A 200,000-row source held
// as questions of four strings and a list each took ten times its size.
class RowStore {
public:
    void Add(int line, const QuestionManager::TriviaQuestion& q);
    size_t size() const { return rows_.size(); }
    int Line(size_t i) const { return rows_[i].line; }
    // The row as a question again (made on each call).
    QuestionManager::TriviaQuestion Question(size_t i) const;
    std::string_view Picture(size_t i) const { return Field(i, kPicture); }

private:
    static constexpr int kQuestion = 0, kGood = 1, kPicture = 5;  // wrong answers at 2..4
    struct Slot {
        uint64_t at = 0;       // the row's first byte in text_
        uint32_t length[6]{};  // question, good answer, three wrong answers, picture, one after the other
        int line = 0;
        uint8_t wrong = 0;     // how many wrong answers
    };
    std::string_view Field(size_t i, int field) const;

    std::string text_;
    std::vector<Slot> rows_;
};

// Reports a problem: line 0 for the whole bank, with the scope it is about.
using Reporter = std::function<void(int line, const std::string& scope, const std::string& message)>;

// Why the question gives its good answer away, or "": the answer in its text,
// a word of five letters or more beginning like the answer's (Tunis in
// Tunisia) unless the wrong answers share it, a capital named after its country.
std::string AnswerInQuestion(const QuestionManager::TriviaQuestion& q, const Entry* entry);
// The sum a question asks, the same for 11 squared and 11 times 11; "" for no sum.
std::string ArithmeticKey(const std::string& question);

// Answer given away and decoys of another kind; with `entries` (the
// metadata, one per row) near-duplicates too, which need the subjects.
void CheckTexts(const RowStore& rows, const std::vector<Entry>& entries, const Reporter& report);
// Templates, handwritten questions, sources, categories, pictures and levels.
void CheckBank(const RowStore& rows, const std::vector<Entry>& entries, const BankRules& rules,
               const Reporter& report);

}  // namespace rules
}  // namespace bank_check

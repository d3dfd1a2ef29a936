/*
 * Turns comma-separated source text into the question list and finds the questions' pictures. The
 * conversion cuts the text with SplitLines, parses the lines with ParseLine into Questions, then
 * gives each row an index and, when its picture name matches, a sprite before adding it to
 * ListQuestionUS. QuestionToShow looks a stored picture up only when its question is wanted, and
 * AnyToShow tells whether a list holds anything playable.
 */
#include "match/question_manager.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

engine::Ref<QuestionManager> QuestionManager::instance;

namespace {

constexpr unsigned kConversionSeed = 351;
constexpr int kMinCells = 5;

// SplitCells cuts at every comma, so a question containing commas arrives in pieces and is glued
// back here. Cell 0 is left out and the last five belong to the answers and the picture: with 8
// cells, cells 1 and 2 are joined; with 5 or 6, the result is empty.
std::string JoinQuestionCells(const std::vector<std::string>& cells) {
    std::string out;
    const int n = static_cast<int>(cells.size());
    for (int i = 1; i <= n - 6; ++i) {
        if (i > 1) out += ",";
        out += cells[i];
    }
    return out;
}

// A question wrapped in quotes loses them, and its doubled quotes become one.
std::string Unquote(std::string q) {
    if (q.empty() || q.front() != '"' || q.back() != '"') return q;
    q.erase(0, 1);
    if (!q.empty()) q.pop_back();  // a lone '"' is both ends: nothing is left
    std::string out;
    for (size_t i = 0; i < q.size(); ++i) {
        out += q[i];
        // Skips the second quote of a pair; three quotes in a row become two, the third starting a
        // new pair.
        if (q[i] == '"' && i + 1 < q.size() && q[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

void QuestionManager::Awake() { instance = this; }

// True for an empty string too. The unsigned char matters: isspace is undefined for negative
// values other than EOF.
bool QuestionManager::IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Text ending in a line break yields one extra empty line, and empty text yields a single empty
// line.
std::vector<std::string> QuestionManager::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    lines.push_back(current);
    return lines;
}

std::vector<std::string> QuestionManager::SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) break;
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string QuestionManager::PictureName(const std::string& cell) {
    if (cell.empty()) return "";
    const size_t dot = cell.rfind('.');
    if (dot != std::string::npos && dot > 0) return cell.substr(0, dot);
    return cell;
}

// Answers and picture are counted from the end, so extra commas widen only the question; a comma
// in an answer would shift the cells. With fewer than five cells n - 5 would wrap around. For
// 7,Which, if any?,A,B,C,D,flag.png the question is "Which, if any?", the right answer A, the
// others B, C and D, and the picture flag.
QuestionManager::TriviaQuestion QuestionManager::ParseLine(const std::string& line) {
    const auto cells = SplitCells(line);
    const size_t n = cells.size();
    TriviaQuestion row;
    row.Question = Unquote(JoinQuestionCells(cells));
    row.GoodAnswer = cells[n - 5];
    for (size_t c = n - 4; c <= n - 2; ++c)
        if (!IsBlank(cells[c])) row.AlternateAnswer.push_back(cells[c]);
    row.nameImageQuestion = PictureName(cells[n - 1]);
    return row;
}

void QuestionManager::ConvertCSVToDatabaseUS() {
    ConvertCSVToDatabaseUS(engine::Resources::LoadAllSprites("ImageQuestions_Sprites"));
}

// Questions starts afresh but ListQuestionUS is only added to; CleanArrayUS empties it.
void QuestionManager::ConvertCSVToDatabaseUS(const std::vector<engine::SpriteRef>& pictures) {
    Questions.clear();
    indexList.clear();
    engine::Random::InitState(kConversionSeed);
    CSV_Input = questionTextUS;

    const auto lines = SplitLines(CSV_Input);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SplitCells(lines[i]).size() < kMinCells) {
            // A final line break is common and harmless; anything else is reported.
            if (!(i + 1 == lines.size() && lines[i].empty()))
                engine::Log::Error(fmt::format("Line {} skipped: fewer than five cells", i + 1));
            continue;
        }
        Questions.push_back(ParseLine(lines[i]));
    }

    std::unordered_map<std::string, engine::SpriteRef> byName;
    std::vector<engine::SpriteRef> leftOver;
    for (const auto& p : pictures) {
        if (!p) continue;
        byName.emplace(p->name, p);  // names are unique; a duplicate keeps the first
        leftOver.push_back(p);
    }

    for (size_t i = 0; i < Questions.size(); ++i) {
        const TriviaQuestion& row = Questions[i];
        QA qa;
        // Counts kept rows, not source lines: a skipped line leaves no gap in the numbers.
        qa.index = static_cast<int>(i);
        qa.question = row.Question;
        qa.goodAnswer = row.GoodAnswer;
        qa.wrongAnswer = row.AlternateAnswer;
        if (!row.nameImageQuestion.empty()) {
            auto found = byName.find(row.nameImageQuestion);
            if (found != byName.end()) {
                qa.questionImage = found->second;
                // Only the report of unused pictures loses this one; byName keeps it, so several
                // rows can share a picture.
                std::erase(leftOver, found->second);
            } else {
                engine::Log::Error("Couldn't find Sprite :: " + row.nameImageQuestion);
            }
        }
        ListQuestionUS.Add(qa);
    }

    if (!leftOver.empty()) {
        engine::Log::Error("Image with no Question : ");
        for (const auto& p : leftOver) engine::Log::Error(p->name);
    }
}

// A record without a picture name, or already holding its sprite, is returned as it is.
QAPtr QuestionManager::QuestionToShow(size_t i) const {
    QAPtr qa = ListQuestionUS.At(i);
    const std::string name(ListQuestionUS.Picture(i));
    if (name.empty() || qa->questionImage) return qa;
    qa->questionImage = engine::Resources::FindSprite("ImageQuestions_Sprites", name);
    if (qa->questionImage) return qa;
    // A flag question without its flag would ask about nothing.
    engine::Log::Error("Couldn't find Sprite :: " + name);
    engine::Log::Warning(fmt::format("Question bank: \"{}\" is skipped: its picture {} is missing", qa->question, name));
    return nullptr;
}

bool QuestionManager::AnyToShow(const QuestionList& list) {
    std::unordered_set<std::string_view> missing;  // each name looked for once
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string_view name = list.Picture(i);
        if (name.empty() || list.At(i)->questionImage) return true;
        // A name already in the set was looked for and not found, since a find returns at once. A
        // hundred questions on one missing picture cost one lookup.
        if (!missing.insert(name).second) continue;
        if (engine::Resources::FindSprite("ImageQuestions_Sprites", std::string(name))) return true;
    }
    return false;
}

void QuestionManager::CleanArrayUS() {
    Questions.clear();
    ListQuestionUS.clear();
    indexList.clear();
}

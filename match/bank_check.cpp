#include "match/bank_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include <fmt/format.h>

#include "match/question_manager.h"

namespace bank_check {

namespace {

class Checker {
public:
    Checker(const std::vector<std::string>& pictureNames, int typedEvery)
        : pictureNames_(pictureNames), typedEvery_(typedEvery) {}

    void Line(int lineNo, const std::string& line, bool isLast) {
        const auto cells = QuestionManager::SplitCells(line);
        if (cells.size() < 5) {
            // The conversion skips a final line break silently; anything else is lost data.
            if (isLast && line.empty())
                Add(lineNo, Severity::Warning, "empty last line (skipped)");
            else
                Add(lineNo, Severity::Error, fmt::format("{} cells, at least five needed (line skipped)", cells.size()));
            return;
        }
        const auto row = QuestionManager::ParseLine(line);
        const int index = record_++;
        if (row.Question.empty()) Add(lineNo, Severity::Error, "empty question");
        if (QuestionManager::IsBlank(row.GoodAnswer)) Add(lineNo, Severity::Error, "blank good answer");
        CheckAnswers(lineNo, row);
        CheckPicture(lineNo, row);
        CheckRepeat(lineNo, row);
        if (typedEvery_ > 0 && index % typedEvery_ == typedEvery_ - 1 && !Typeable(row.GoodAnswer))
            Add(lineNo, Severity::Warning,
                fmt::format("record {} may be typed but its good answer \"{}\" has characters other than A-Z", index,
                            row.GoodAnswer));
    }

    void Finish() {
        std::map<std::string, int> count;
        for (const auto& n : pictureNames_) ++count[n];
        for (const auto& [name, c] : count)
            if (c > 1) Add(0, Severity::Error, fmt::format("picture name \"{}\" appears {} times in the folder", name, c));
        for (const auto& [name, c] : count)
            if (!used_.count(name)) Add(0, Severity::Error, fmt::format("picture \"{}\" is used by no question", name));
    }

    Report report;

private:
    void Add(int line, Severity s, std::string message) {
        report.problems.push_back({line, s, std::move(message)});
        if (s == Severity::Error) report.hasError = true;
    }

    static std::string Key(const std::string& s) {
        auto b = s.find_first_not_of(" \t");
        auto e = s.find_last_not_of(" \t");
        std::string k = b == std::string::npos ? "" : s.substr(b, e - b + 1);
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
        return k;
    }

    static bool Typeable(const std::string& answer) {
        return !answer.empty() &&
               std::all_of(answer.begin(), answer.end(), [](unsigned char c) { return std::isalpha(c) != 0 && c < 128; });
    }

    void CheckAnswers(int lineNo, const QuestionManager::TriviaQuestion& row) {
        std::set<std::string> seen{Key(row.GoodAnswer)};
        for (const auto& w : row.AlternateAnswer)
            if (!seen.insert(Key(w)).second) Add(lineNo, Severity::Error, fmt::format("answer \"{}\" repeated", w));
    }

    void CheckPicture(int lineNo, const QuestionManager::TriviaQuestion& row) {
        if (row.nameImageQuestion.empty()) return;
        used_.insert(row.nameImageQuestion);
        if (std::find(pictureNames_.begin(), pictureNames_.end(), row.nameImageQuestion) == pictureNames_.end())
            Add(lineNo, Severity::Error, fmt::format("picture \"{}\" not found", row.nameImageQuestion));
    }

    void CheckRepeat(int lineNo, const QuestionManager::TriviaQuestion& row) {
        // The same text with another picture is another question (flag questions).
        const std::string key = Key(row.Question) + '\n' + row.nameImageQuestion;
        auto [it, fresh] = firstLine_.emplace(key, lineNo);
        if (!fresh) Add(lineNo, Severity::Error, fmt::format("question repeats line {}", it->second));
    }

    const std::vector<std::string>& pictureNames_;
    int typedEvery_;
    int record_ = 0;
    std::set<std::string> used_;
    std::map<std::string, int> firstLine_;
};

}  // namespace

Report Check(const std::string& sourceText, const std::vector<std::string>& pictureNames, int typedEvery) {
    Checker checker(pictureNames, typedEvery);
    const auto lines = QuestionManager::SplitLines(sourceText);
    for (size_t i = 0; i < lines.size(); ++i) checker.Line(static_cast<int>(i) + 1, lines[i], i + 1 == lines.size());
    checker.Finish();
    return checker.report;
}

std::string Format(const Problem& p) {
    const char* level = p.severity == Severity::Error ? "ERROR" : "WARNING";
    if (p.line > 0) return fmt::format("line {}: {}: {}", p.line, level, p.message);
    return fmt::format("pictures: {}: {}", level, p.message);
}

}  // namespace bank_check

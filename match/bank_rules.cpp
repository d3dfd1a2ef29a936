/*
 * Checks trivia questions one by one and as a whole bank, and passes each finding to a reporter
 * callback. The rows are added to a RowStore first; CheckTexts then rebuilds them as questions to
 * find given-away answers, odd decoys and near-duplicates, while CheckBank holds counts, templates
 * and levels against the configured limits. Metadata entries join rows by index, and a match is a
 * run of perMatch consecutive rows, so the order of the source matters.
 */
#include "match/bank_rules.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "match/bank_check.h"

namespace bank_check::rules {

namespace {

// Works on bytes: "tunis" and "tunisia" both give "tunis", and a shorter word comes back whole.
std::string Stem(const std::string& w) { return w.substr(0, 5); }

// The whole text must fit, with a digit first after an optional minus: "1,000" and "-5" pass, "12
// km" and "five" do not.
bool IsNumber(const std::string& s) {
    static const std::regex number(R"(^-?[0-9][0-9 ,.]*$)");
    return std::regex_match(s, number);
}

// Counts share their decoys by nature (four, six, seven for five).
bool IsNumberWord(const std::string& s) {
    static const std::set<std::string> words{"one",    "two",    "three",    "four",     "five",    "six",
                                             "seven",  "eight",  "nine",     "ten",      "eleven",  "twelve",
                                             "thirteen", "fourteen", "fifteen", "sixteen", "twenty"};
    return words.count(Fold(s)) > 0;
}

// Words of three letters or more, letters only.
std::vector<std::string> LetterWords(const std::string& s) {
    std::vector<std::string> out;
    for (auto& w : Words(Fold(s)))
        if (w.size() >= 3 && std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isalpha(c) || c >= 128; }))
            out.push_back(w);
    return out;
}

// A capital named after its country: it holds a word of the country's name
// (Kuwait City) or begins like one (Algiers, Tunis, Brasília).
bool NamedAfter(const std::string& capital, const std::string& country) {
    for (const auto& w : LetterWords(country))
        if (w.size() >= 4 && ContainsWords(capital, w)) return true;
    // LetterWords gives at least three bytes per word, so both prefixes are full: "algiers" and
    // "algeria" agree on "alg".
    for (const auto& a : LetterWords(capital))
        for (const auto& b : LetterWords(country))
            if (a.compare(0, 3, b, 0, 3) == 0) return true;
    return false;
}

// "flag_fr" gives "flag". Without an underscore find returns npos, and the whole name becomes a
// kind of its own.
std::string PictureKind(const std::string& name) { return name.substr(0, name.find('_')); }

// Decoys of the answer's kind: numbers with a number, words with a word.
void CheckDecoyKind(const QuestionManager::TriviaQuestion& q, int line, const Reporter& report) {
    // The first decoy that differs in kind ends the check, so a question gets at most one such
    // report.
    for (const auto& w : q.AlternateAnswer)
        if (IsNumber(w) != IsNumber(q.GoodAnswer)) {
            report(line, "", fmt::format("decoy \"{}\" is {} but the answer \"{}\" {}", w,
                                         IsNumber(w) ? "a number" : "no number", q.GoodAnswer,
                                         IsNumber(q.GoodAnswer) ? "is one" : "is none"));
            return;
        }
}

}  // namespace

std::string AnswerInQuestion(const QuestionManager::TriviaQuestion& q, const Entry* entry) {
    if (ContainsWords(q.Question, q.GoodAnswer)) return fmt::format("the question holds its answer \"{}\"", q.GoodAnswer);
    // A stem that a decoy also has does not point to the good answer. With the answer "Danube
    // River" and the decoy "Rhine River", a question that says "river" is not reported for that
    // word.
    std::set<std::string> shared;
    for (const auto& w : q.AlternateAnswer)
        for (const auto& word : Words(Fold(w))) shared.insert(Stem(word));
    const auto questionWords = Words(Fold(q.Question));
    for (const auto& w : Words(Fold(q.GoodAnswer))) {
        if (w.size() < 5 || std::isdigit(static_cast<unsigned char>(w[0])) || shared.count(Stem(w))) continue;
        for (const auto& v : questionWords)
            if (v.size() >= 5 && Stem(v) == Stem(w))
                return fmt::format("the question's \"{}\" begins like its answer \"{}\"", v, q.GoodAnswer);
    }
    if (entry && entry->templateName == "capital" && !entry->subject.empty()) {
        // Asked one way the capital is the answer; the other way it is in the question.
        std::string capital = q.GoodAnswer;
        // Here the country is the answer, so the capital is sought among the question's
        // capitalised words. Words gets the unfolded text, because folding would lose the
        // capitals.
        if (Fold(q.GoodAnswer) == Fold(entry->subject)) {
            capital.clear();
            for (const auto& w : Words(q.Question))
                if (std::isupper(static_cast<unsigned char>(w[0]))) capital += (capital.empty() ? "" : " ") + w;
        }
        if (!capital.empty() && NamedAfter(capital, entry->subject))
            return fmt::format("the capital \"{}\" is named after its country {}", capital, entry->subject);
    }
    return "";
}

// Operands that can swap without changing the result share a key: 7 times 8 and 8 times 7 give
// "times:7,8", and 20 percent of 50 equals 50 percent of 20, so both give "percent:20,50". Other
// wordings give no key.
std::string ArithmeticKey(const std::string& question) {
    static const std::regex times(R"(^What is (\d+) times (\d+)\?$)"), squared(R"(^What is (\d+) squared\?$)"),
        percent(R"(^What is (\d+) percent of (\d+)\?$)"), plus(R"(^What is (\d+) plus (\d+)\?$)");
    const auto pair = [](const char* op, const std::string& a, const std::string& b) {
        long x = std::stol(a), y = std::stol(b);
        return fmt::format("{}:{},{}", op, std::min(x, y), std::max(x, y));
    };
    std::smatch m;
    if (std::regex_match(question, m, times)) return pair("times", m[1], m[2]);
    if (std::regex_match(question, m, squared)) return pair("times", m[1], m[1]);
    if (std::regex_match(question, m, percent)) return pair("percent", m[1], m[2]);
    if (std::regex_match(question, m, plus)) return pair("plus", m[1], m[2]);
    return "";
}

// The texts must be appended in field order, because Field finds one by adding up the lengths
// before it. Absent wrong answers keep length 0, and the picture stays at field 5 however many
// there are.
void RowStore::Add(int line, const QuestionManager::TriviaQuestion& q) {
    Slot slot;
    slot.at = text_.size();
    slot.line = line;
    slot.wrong = static_cast<uint8_t>(q.AlternateAnswer.size());  // at most three: the source's wrong-answer cells
    const auto put = [&](int field, const std::string& s) {
        slot.length[field] = static_cast<uint32_t>(s.size());
        text_ += s;
    };
    put(kQuestion, q.Question);
    put(kGood, q.GoodAnswer);
    for (size_t w = 0; w < q.AlternateAnswer.size(); ++w) put(2 + static_cast<int>(w), q.AlternateAnswer[w]);
    put(kPicture, q.nameImageQuestion);
    rows_.push_back(slot);
}

// With lengths 20, 5, 4, 6, 0 and 0, field 3 starts 29 bytes after the row's start and is 6 long.
// The view points into text_, which the next Add may reallocate, so it must not be kept across
// one.
std::string_view RowStore::Field(size_t i, int field) const {
    const Slot& slot = rows_[i];
    uint64_t at = slot.at;
    for (int f = 0; f < field; ++f) at += slot.length[f];
    return std::string_view(text_).substr(at, slot.length[field]);
}

QuestionManager::TriviaQuestion RowStore::Question(size_t i) const {
    QuestionManager::TriviaQuestion q;
    q.Question = Field(i, kQuestion);
    q.GoodAnswer = Field(i, kGood);
    // The stored count decides how many decoys come back, not the lengths, so an empty wrong
    // answer keeps its place.
    for (int w = 0; w < rows_[i].wrong; ++w) q.AlternateAnswer.emplace_back(Field(i, 2 + w));
    q.nameImageQuestion = Field(i, kPicture);
    return q;
}

void CheckTexts(const RowStore& rows, const std::vector<Entry>& entries, const Reporter& report) {
    // Holds the first line of each key. emplace leaves an existing entry alone, so a third copy is
    // also reported against the first line.
    std::map<std::string, int> seen;
    const auto once = [&](const std::string& key, int line, const std::string& what) {
        auto [it, fresh] = seen.emplace(key, line);
        if (!fresh) report(line, "", fmt::format("near-duplicate: {} as on line {}", what, it->second));
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto q = rows.Question(i);
        // With a different number of entries and rows the indexes cannot be paired, and only the
        // given-away and decoy-kind checks run.
        const Entry* e = entries.size() == rows.size() ? &entries[i] : nullptr;
        const int line = rows.Line(i);
        if (auto given = AnswerInQuestion(q, e); !given.empty()) report(line, "", given);
        if (!e) {
            CheckDecoyKind(q, line, report);
            continue;
        }
        // The template is part of the key, so two templates may ask for the same answer about one
        // subject. The prefixes "good", "answers" and "sum" keep the three kinds of key apart in
        // one map.
        if (!e->subject.empty())
            once("good\n" + Fold(q.GoodAnswer) + "\n" + Fold(e->subject) + "\n" + e->templateName, line,
                 fmt::format("the same answer \"{}\" about \"{}\"", q.GoodAnswer, e->subject));
        // A template asks about many subjects with the same decoys by design: only handwritten ones count.
        if (e->templateName.empty() && !q.AlternateAnswer.empty() && !IsNumber(q.GoodAnswer) && !IsNumberWord(q.GoodAnswer)) {
            // Folding and sorting make case and order irrelevant: "Rome, Oslo" and "oslo, rome"
            // give the same key.
            std::vector<std::string> wrong;
            for (const auto& w : q.AlternateAnswer) wrong.push_back(Fold(w));
            std::sort(wrong.begin(), wrong.end());
            std::string key = "answers\n" + Fold(q.GoodAnswer);
            for (const auto& w : wrong) key += "\n" + w;
            once(key, line, "the same answer and decoys");
        }
        if (auto sum = ArithmeticKey(q.Question); !sum.empty()) once("sum\n" + sum, line, "the same sum");
        CheckDecoyKind(q, line, report);
    }
}

namespace {

void CheckTemplates(const RowStore& rows, const std::vector<Entry>& entries, const BankRules& r,
                    const Reporter& report) {
    const size_t n = entries.size();
    const size_t templated = std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.templateName.empty(); });
    // The default share of 1.0 cannot be exceeded, which turns the check off. With 0.5 and 200
    // questions, 100 templated ones pass and 101 are reported.
    if (templated > r.maxTemplateShare * static_cast<double>(n))
        report(0, "templates", fmt::format("{} of {} questions come from templates, more than {:.0f} %", templated, n,
                                           r.maxTemplateShare * 100));
    std::map<std::string, int> total, matchesWith;
    int matches = 0;
    // Only whole matches count: 12 questions at 5 per match give matches at rows 0 and 5, and the
    // last two rows take no part. perMatch is also the step, so it must be above 0.
    for (size_t start = 0; start + r.perMatch <= n; start += r.perMatch, ++matches) {
        std::map<std::string, int> inMatch;
        int handwritten = 0;
        for (size_t i = start; i < start + r.perMatch; ++i) {
            if (entries[i].templateName.empty())
                ++handwritten;
            else
                ++inMatch[entries[i].templateName];
        }
        const int match = static_cast<int>(start / r.perMatch) + 1;
        // Three questions of one template in a match add 3 to total but 1 to matchesWith.
        for (const auto& [t, count] : inMatch) {
            total[t] += count;
            ++matchesWith[t];
            if (r.maxTemplatePerMatch > 0 && count > r.maxTemplatePerMatch)
                report(rows.Line(start), "", fmt::format("match {} (from this line) holds {} questions of the template \"{}\", at most {}",
                                                         match, count, t, r.maxTemplatePerMatch));
        }
        if (handwritten < r.minHandwrittenPerMatch)
            report(rows.Line(start), "", fmt::format("match {} (from this line) holds {} handwritten questions, at least {}",
                                                     match, handwritten, r.minHandwrittenPerMatch));
    }
    // The bound stays fractional: a share of 0.5 over 3 matches is 1.5, so 2 matches are reported.
    // A template that no match holds reads as 0.
    for (const auto& [t, share] : r.maxTemplateMatchShare)
        if (matchesWith[t] > share * matches)
            report(0, "templates", fmt::format("the template \"{}\" is in {} of {} matches, more than {:.0f} %", t,
                                               matchesWith[t], matches, share * 100));
    for (const auto& [t, most] : r.maxTemplateCount)
        if (total[t] > most) report(0, "templates", fmt::format("{} questions of the template \"{}\", at most {}", total[t], t, most));
}

void CheckLevels(const RowStore& rows, const std::vector<Entry>& entries, const BankRules& r,
                 const Reporter& report) {
    const size_t n = entries.size();
    for (size_t start = 0; start + r.perMatch <= n; start += r.perMatch) {
        const int match = static_cast<int>(start / r.perMatch) + 1;
        std::set<int> levels;
        for (size_t i = start; i < start + r.perMatch; ++i) levels.insert(entries[i].level);
        if (r.mixedLevelsFromMatch > 0 && match >= r.mixedLevelsFromMatch && levels.size() < 2)
            report(rows.Line(start), "", fmt::format("match {} (from this line): every question of level {}", match, *levels.begin()));
        // The last row of a match is its typed turn: rows 4, 9 and 14 with perMatch 5.
        const auto& typed = entries[start + r.perMatch - 1];
        if (r.maxTypedLevel > 0 && typed.level > r.maxTypedLevel)
            report(rows.Line(start + r.perMatch - 1), "",
                   fmt::format("the typed turn is of level {}, at most {}", typed.level, r.maxTypedLevel));
    }
    if (r.levelBands < 2 || n < static_cast<size_t>(r.levelBands)) return;
    std::vector<double> means;
    for (int b = 0; b < r.levelBands; ++b) {
        // Multiplying before dividing spreads the remainder and leaves no gap between bands: 103
        // questions in 4 bands split at 25, 51 and 77.
        const size_t from = b * n / r.levelBands, to = (b + 1) * n / r.levelBands;
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += entries[i].level;
        means.push_back(sum / std::max<size_t>(1, to - from));
        // Each band is compared only with the one before: after a mean of 2.40 with a slack of
        // 0.20, 2.25 passes and 2.15 is reported.
        if (b > 0 && means[b] < means[b - 1] - r.levelBandSlack)
            report(0, "levels", fmt::format("part {} of {} of the bank has a mean level of {:.2f}, after {:.2f}", b + 1,
                                            r.levelBands, means[b], means[b - 1]));
    }
    // Catches a slow slide that stays within the slack at each step. No slack applies here, and
    // equal means are reported too.
    if (means.back() <= means.front())
        report(0, "levels", fmt::format("the mean level does not rise along the bank ({:.2f} to {:.2f})", means.front(), means.back()));
}

}  // namespace

// The caller must pass one entry per row, as rows.Line is read at the entry's index. Minimums left
// at 0 are never undercut and so report nothing.
void CheckBank(const RowStore& rows, const std::vector<Entry>& entries, const BankRules& r,
               const Reporter& report) {
    const size_t n = entries.size();
    if (static_cast<int>(n) < r.minQuestions)
        report(0, "source", fmt::format("{} questions, at least {} needed", n, r.minQuestions));
    std::set<std::string> categories;
    for (const auto& e : entries) categories.insert(e.category);
    if (static_cast<int>(categories.size()) < r.minCategories)
        report(0, "categories", fmt::format("{} categories, at least {} needed", categories.size(), r.minCategories));
    // all_of is true for an empty text, so an empty source is reported like a blank one.
    if (r.requireSources)
        for (size_t i = 0; i < n; ++i)
            if (std::all_of(entries[i].source.begin(), entries[i].source.end(), [](unsigned char c) { return std::isspace(c); }))
                report(rows.Line(i), "", "no source or reasoning in the metadata");
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < rows.size(); ++i)
        if (const auto picture = rows.Picture(i); !picture.empty()) ++kinds[PictureKind(std::string(picture))];
    // The sum counts picture questions, kinds.size() distinct prefixes: two "flag_" rows and one
    // "map_" row make 3 and 2.
    const int pictures = std::accumulate(kinds.begin(), kinds.end(), 0, [](int s, const auto& k) { return s + k.second; });
    if (pictures < r.minPictureQuestions)
        report(0, "pictures", fmt::format("{} picture questions, at least {} needed", pictures, r.minPictureQuestions));
    if (static_cast<int>(kinds.size()) < r.minPictureKinds)
        report(0, "pictures", fmt::format("{} kinds of picture, at least {} needed", kinds.size(), r.minPictureKinds));
    CheckTemplates(rows, entries, r, report);
    CheckLevels(rows, entries, r, report);
}

}  // namespace bank_check::rules

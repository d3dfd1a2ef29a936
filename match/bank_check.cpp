#include "match/bank_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "match/bank_rules.h"
#include "match/question_manager.h"

namespace bank_check {

// Words of a text: runs of letters and digits, where any non-ASCII character counts as a letter.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (unsigned char c : s) {
        if (c >= 128 || std::isalnum(c)) {
            cur += static_cast<char>(c);
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool ContainsWords(const std::string& text, const std::string& part) {
    const auto t = Words(Fold(text));
    const auto p = Words(Fold(part));
    if (p.empty() || p.size() > t.size()) return false;
    for (size_t i = 0; i + p.size() <= t.size(); ++i)
        if (std::equal(p.begin(), p.end(), t.begin() + i)) return true;
    return false;
}

namespace {

// Decodes one UTF-8 sequence at `at`; false (and `len` 1) when it is not valid.
bool DecodeUtf8(const std::string& s, size_t at, uint32_t& cp, size_t& len) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(s[at + i]); };
    const uint8_t c = b(0);
    len = 1;
    if (c < 0x80) return cp = c, true;
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || at + n > s.size()) return false;
    cp = c & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    len = n;
    return true;
}

// The plain letter of an accented Latin one, 0 when there is none.
char PlainLetter(uint32_t cp) {
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTsaaaaaaaceeeeiiiidnooooo\0ouuuuyty";
    static const char kExtendedA[] =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUu"
        "WwYyYZzZzZzs";
    if (cp >= 0xC0 && cp <= 0xFF) return kLatin1[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) return kExtendedA[cp - 0x100];
    if (cp >= 0x218 && cp <= 0x21B) return "SsTt"[cp - 0x218];  // comma-below S and T
    return 0;
}

bool LettersOnly(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 128 && std::isalpha(c); });
}

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

struct Record {
    int line = 0;
    QuestionManager::TriviaQuestion row;
};

// The bank's rules and each record's category and subject, from the metadata file.
struct Metadata {
    int perMatch = 5;
    double maxShare = 1.0;
    int maxPerMatch = 0;  // 0: no limit
    int minTypeable = 1;
    std::vector<std::string> category, subject;
    std::vector<rules::Entry> entries;
    rules::BankRules bank;
};

class Checker {
public:
    explicit Checker(const Options& o) : o_(o) {}

    void Line(int lineNo, const std::string& line, bool isLast) {
        CheckEncoding(lineNo, line);
        const auto cells = QuestionManager::SplitCells(line);
        if (cells.size() < 5) {
            // A final line break is the normal end of a text file; anything
            // else is lost data.
            if (!(isLast && line.empty()))
                Add(lineNo, Severity::Error, fmt::format("{} cells, at least five needed (line skipped)", cells.size()));
            return;
        }
        if (cells.size() < 7) {
            // Fields are read from the end: with one missing, the others
            // shift (a wrong answer is read as the picture, the number as
            // the good answer), so their own messages would mislead.
            Add(lineNo, Severity::Error,
                fmt::format("{} fields, seven needed: number,question,good answer,wrong 1,wrong 2,wrong 3,picture",
                            cells.size()));
            return;
        }
        if (GluedRows(cells)) {
            // A row appended to a file without a final line break joins the
            // last row: its question would swallow a whole other row.
            Add(lineNo, Severity::Error,
                fmt::format("{} fields: two rows on one line (a row appended to a file without a final line break?)",
                            cells.size()));
            return;
        }
        const auto row = QuestionManager::ParseLine(line);
        const int index = static_cast<int>(records_.size());
        records_.push_back({lineNo, row});
        if (row.Question.empty()) Add(lineNo, Severity::Error, "empty question");
        if (QuestionManager::IsBlank(row.GoodAnswer)) Add(lineNo, Severity::Error, "blank good answer");
        const bool typedSlot = o_.typedEvery > 0 && index % o_.typedEvery == o_.typedEvery - 1;
        CheckAnswers(lineNo, row, typedSlot);
        CheckPicture(lineNo, row);
        CheckRepeat(lineNo, row);
        if (Typeable(row)) ++report.typeable;
        if (typedSlot && !LettersOnly(row.GoodAnswer))
            Add(lineNo, Severity::Warning,
                fmt::format("record {} may be typed but its good answer \"{}\" has characters other than A-Z", index,
                            row.GoodAnswer));
    }

    void Finish() {
        report.records = static_cast<int>(records_.size());
        if (report.records == 0) AddBank("source", Severity::Error, "no question: no match could start");
        CheckPictureFolder();
        Metadata meta;
        const bool haveMeta = ReadMetadata(meta);
        if (report.records > 0 && report.typeable < meta.minTypeable)
            AddBank("typed turn", Severity::Error,
                    fmt::format("{} typeable questions, at least {} needed (a good answer of letters A-Z and wrong "
                                "answers of letters only)",
                                report.typeable, meta.minTypeable));
        CheckSpellings();
        rules::CheckTexts(Rows(), haveMeta ? meta.entries : std::vector<rules::Entry>{}, Reporter());
        if (haveMeta) CheckWithMetadata(meta);
    }

    Report report;

private:
    // Whether the cells read as the question (a question may hold commas)
    // hold the number of the next row followed by a whole row's fields.
    static bool GluedRows(const std::vector<std::string>& cells) {
        const std::string& number = cells[0];
        if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit) || number.size() > 9) return false;
        const std::string next = std::to_string(std::stol(number) + 1);
        // The question's cells run from 1 to size - 6; a glued row's number
        // stands among them with at least one question cell after it.
        for (size_t c = 2; c + 6 < cells.size(); ++c)
            if (cells[c] == next) return true;
        return false;
    }

    void Add(int line, Severity s, std::string message, std::string scope = "") {
        report.problems.push_back({line, s, std::move(message), std::move(scope)});
        if (s == Severity::Error) report.hasError = true;
    }
    void AddBank(std::string scope, Severity s, std::string message) { Add(0, s, std::move(message), std::move(scope)); }

    static std::string Key(const std::string& s) {
        std::string k = Trim(s);
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
        return k;
    }

    static bool Typeable(const QuestionManager::TriviaQuestion& row) {
        return LettersOnly(row.GoodAnswer) && !row.AlternateAnswer.empty() &&
               std::all_of(row.AlternateAnswer.begin(), row.AlternateAnswer.end(), LettersOnly);
    }

    // The stored list is JSON, which holds UTF-8 only; a NUL cuts texts short.
    void CheckEncoding(int lineNo, const std::string& line) {
        for (size_t at = 0; at < line.size();) {
            uint32_t cp = 0;
            size_t len = 1;
            if (line[at] == '\0') {
                Add(lineNo, Severity::Error, fmt::format("NUL byte at column {}", at + 1));
                return;
            }
            if (!DecodeUtf8(line, at, cp, len)) {
                Add(lineNo, Severity::Error,
                    fmt::format("byte 0x{:02X} at column {} is not UTF-8 (save the file as UTF-8)",
                                static_cast<uint8_t>(line[at]), at + 1));
                return;
            }
            at += len;
        }
    }

    void CheckAnswers(int lineNo, const QuestionManager::TriviaQuestion& row, bool typedSlot) {
        std::set<std::string> seen{Key(row.GoodAnswer)};
        for (const auto& w : row.AlternateAnswer)
            if (!seen.insert(Key(w)).second) Add(lineNo, Severity::Error, fmt::format("answer \"{}\" repeated", w));
        if (!row.AlternateAnswer.empty()) return;
        // Only the typed turn can ask a question without buttons to choose from.
        if (typedSlot && LettersOnly(row.GoodAnswer))
            Add(lineNo, Severity::Warning, "no wrong answers: only the typed turn can ask it, and no bot types a wrong word");
        else
            Add(lineNo, Severity::Error, "no wrong answers: the question cannot be laid out");
    }

    void CheckPicture(int lineNo, const QuestionManager::TriviaQuestion& row) {
        if (row.nameImageQuestion.empty()) return;
        used_.insert(row.nameImageQuestion);
        if (std::find(o_.pictureNames.begin(), o_.pictureNames.end(), row.nameImageQuestion) == o_.pictureNames.end())
            Add(lineNo, Severity::Error, fmt::format("picture \"{}\" not found", row.nameImageQuestion));
    }

    void CheckRepeat(int lineNo, const QuestionManager::TriviaQuestion& row) {
        // The same text with another picture is another question (flag questions).
        const std::string key = Key(row.Question) + '\n' + row.nameImageQuestion;
        auto [it, fresh] = firstLine_.emplace(key, lineNo);
        if (!fresh) Add(lineNo, Severity::Error, fmt::format("question repeats line {}", it->second));
    }

    void CheckPictureFolder() {
        std::map<std::string, int> count;
        for (const auto& n : o_.pictureNames) ++count[n];
        for (const auto& [name, c] : count)
            if (c > 1) Add(0, Severity::Error, fmt::format("picture name \"{}\" appears {} times in the folder", name, c));
        for (const auto& [name, c] : count)
            if (!used_.count(name) && std::find(o_.namedElsewhere.begin(), o_.namedElsewhere.end(), name) == o_.namedElsewhere.end())
                Add(0, Severity::Error, fmt::format("picture \"{}\" is used by no question", name));
        for (const auto& f : o_.pictureFiles) {
            const bool png = f.fileName.size() > 4 && Key(f.fileName.substr(f.fileName.size() - 4)) == ".png";
            if (!png) continue;  // JPEG files are only sized by the loader
            if (auto p = PngProblem(f.bytes); !p.empty()) Add(0, Severity::Error, f.fileName + ": " + p);
        }
    }

    // One name written two ways ("Reykjavik" and "Reykjavík") reads as a slip to a player.
    void CheckSpellings() {
        std::map<std::string, std::pair<std::string, int>> firstForm;
        std::set<std::string> reported;
        for (const auto& r : records_) {
            std::vector<std::string> texts{r.row.GoodAnswer};
            texts.insert(texts.end(), r.row.AlternateAnswer.begin(), r.row.AlternateAnswer.end());
            for (const auto& t : texts)
                for (const auto& w : Words(t)) {
                    if (w.size() < 3) continue;
                    const std::string folded = Fold(w), lowered = Key(w);
                    auto [it, fresh] = firstForm.emplace(folded, std::make_pair(lowered, r.line));
                    if (fresh || it->second.first == lowered || !reported.insert(folded).second) continue;
                    Add(r.line, Severity::Error,
                        fmt::format("\"{}\" is written \"{}\" on line {}: spell a name one way", w, it->second.first,
                                    it->second.second));
                }
        }
    }

    bool ReadMetadata(Metadata& m) {
        if (o_.metadata.empty()) return false;
        try {
            const auto doc = nlohmann::json::parse(o_.metadata);
            m.perMatch = doc.value("questionsPerMatch", 5);
            m.maxShare = doc.value("maxCategoryShare", 1.0);
            m.maxPerMatch = doc.value("maxCategoryPerMatch", 0);
            m.minTypeable = doc.value("minTypeable", 1);
            ReadRules(doc, m.bank);
            m.bank.perMatch = std::max(1, m.perMatch);
            for (const auto& q : doc.at("questions")) {
                m.category.push_back(q.value("category", ""));
                m.subject.push_back(q.value("subject", ""));
                rules::Entry e;
                e.category = m.category.back();
                e.subject = m.subject.back();
                e.templateName = q.value("template", "");
                e.level = q.value("level", 0);
                e.hasSource = q.contains("source");
                e.source = q.value("source", "");
                m.entries.push_back(std::move(e));
            }
        } catch (const std::exception& e) {
            AddBank("metadata", Severity::Error, fmt::format("unreadable: {}", e.what()));
            return false;
        }
        if (m.perMatch < 1) m.perMatch = 1;
        if (m.category.size() < records_.size() && !m.category.empty()) DeriveHandAdded(m);
        if (m.category.size() != records_.size()) {
            AddBank("metadata", Severity::Error,
                    fmt::format("{} entries for {} questions: run the generator again", m.category.size(), records_.size()));
            return false;
        }
        return true;
    }

    // Rows added by hand after the generated ones have no entry: each gets
    // one derived from the row (a category of its own, its good answer as the
    // subject, a middle level), so a hand edit checks without the generator.
    void DeriveHandAdded(Metadata& m) {
        const size_t first = m.category.size();
        for (size_t i = first; i < records_.size(); ++i) {
            m.category.push_back(kHandAddedCategory);
            m.subject.push_back(records_[i].row.GoodAnswer);
            rules::Entry e;
            e.category = kHandAddedCategory;
            e.subject = records_[i].row.GoodAnswer;
            e.level = 2;
            e.hasSource = true;  // a hand edit's source is the designer's own business
            e.source = "added by hand";
            m.entries.push_back(std::move(e));
        }
        AddBank(
            "metadata", Severity::Warning,
            fmt::format("lines {}-{}: {} rows added by hand have no entry in questions.meta.json; checked as category "
                        "\"{}\" with their good answer as the subject (run the generator to file them)",
                        records_[first].line, records_.back().line, records_.size() - first, kHandAddedCategory));
    }
    static constexpr const char* kHandAddedCategory = "added by hand";

    static void ReadRules(const nlohmann::json& doc, rules::BankRules& r) {
        r.minQuestions = doc.value("minQuestions", 0);
        r.minCategories = doc.value("minCategories", 0);
        r.maxTemplateShare = doc.value("maxTemplateShare", 1.0);
        r.maxTemplatePerMatch = doc.value("maxTemplatePerMatch", 0);
        r.maxTemplateMatchShare = doc.value("maxTemplateMatchShare", std::map<std::string, double>{});
        r.maxTemplateCount = doc.value("maxTemplateCount", std::map<std::string, int>{});
        r.minHandwrittenPerMatch = doc.value("minHandwrittenPerMatch", 0);
        r.minPictureQuestions = doc.value("minPictureQuestions", 0);
        r.minPictureKinds = doc.value("minPictureKinds", 0);
        r.mixedLevelsFromMatch = doc.value("mixedLevelsFromMatch", 0);
        r.levelBands = doc.value("levelBands", 0);
        r.levelBandSlack = doc.value("levelBandSlack", 0.0);
        r.maxTypedLevel = doc.value("maxTypedLevel", 0);
        r.requireSources = doc.value("requireSources", false);
    }

    std::vector<rules::Row> Rows() const {
        std::vector<rules::Row> rows;
        for (const auto& r : records_) rows.push_back({r.line, &r.row});
        return rows;
    }

    rules::Reporter Reporter() {
        return [this](int line, const std::string& scope, const std::string& message) {
            Add(line, Severity::Error, message, scope);
        };
    }

    void CheckWithMetadata(const Metadata& m) {
        rules::CheckBank(Rows(), m.entries, m.bank, Reporter());
        if (records_.size() % m.perMatch != 0)
            AddBank("matches", Severity::Warning,
                    fmt::format("{} questions is no whole number of matches of {}: the last match starts over at random",
                                records_.size(), m.perMatch));
        CheckShares(m);
        CheckMatchWindows(m);
        CheckSubjects(m);
    }

    void CheckShares(const Metadata& m) {
        std::map<std::string, int> count;
        for (const auto& c : m.category) ++count[c];
        for (const auto& [c, n] : count)
            if (n > m.maxShare * static_cast<double>(records_.size()))
                AddBank("categories", Severity::Error,
                        fmt::format("\"{}\" holds {} of {} questions, more than {:.0f} %", c, n, records_.size(),
                                    m.maxShare * 100));
    }

    void CheckMatchWindows(const Metadata& m) {
        if (m.maxPerMatch <= 0) return;
        for (size_t start = 0; start + m.perMatch <= records_.size(); start += m.perMatch) {
            std::map<std::string, int> count;
            for (size_t i = start; i < start + m.perMatch; ++i) ++count[m.category[i]];
            for (const auto& [c, n] : count)
                if (n > m.maxPerMatch)
                    Add(records_[start].line, Severity::Error,
                        fmt::format("match {} (from this line) holds {} questions of \"{}\", at most {}",
                                    start / m.perMatch + 1, n, c, m.maxPerMatch));
        }
    }

    // A subject twice in one match or in two matches running, or given away by an answer.
    void CheckSubjects(const Metadata& m) {
        std::map<std::string, size_t> last;
        for (size_t i = 0; i < records_.size(); ++i) {
            const std::string& subject = m.subject[i];
            if (Trim(subject).empty()) continue;
            const auto& r = records_[i];
            auto [it, fresh] = last.emplace(Fold(subject), i);
            if (!fresh && i / m.perMatch <= it->second / m.perMatch + 1)
                Add(r.line, Severity::Error,
                    fmt::format("\"{}\" is asked about on line {} too, in this match or the one before", subject,
                                records_[it->second].line));
            it->second = i;
            std::vector<std::string> answers{r.row.GoodAnswer};
            answers.insert(answers.end(), r.row.AlternateAnswer.begin(), r.row.AlternateAnswer.end());
            for (const auto& a : answers)
                if (Fold(a) != Fold(subject) && ContainsWords(a, subject))
                    Add(r.line, Severity::Error,
                        fmt::format("answer \"{}\" holds the question's subject \"{}\"", a, subject));
        }
    }

    const Options& o_;
    std::vector<Record> records_;
    std::set<std::string> used_;
    std::map<std::string, int> firstLine_;
};

}  // namespace

std::string Fold(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        uint32_t cp = 0;
        size_t len = 1;
        if (DecodeUtf8(text, at, cp, len) && cp >= 0x80) {
            const char plain = PlainLetter(cp);
            if (plain)
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(plain)));
            else
                out.append(text, at, len);
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        }
        at += len;
    }
    return out;
}

Report CheckSource(const std::string& sourceText, const Options& options) {
    Checker checker(options);
    const auto lines = QuestionManager::SplitLines(sourceText);
    for (size_t i = 0; i < lines.size(); ++i) checker.Line(static_cast<int>(i) + 1, lines[i], i + 1 == lines.size());
    checker.Finish();
    return checker.report;
}

Report Check(const std::string& sourceText, const std::vector<std::string>& pictureNames, int typedEvery) {
    Options o;
    o.pictureNames = pictureNames;
    o.typedEvery = typedEvery;
    return CheckSource(sourceText, o);
}

std::string Format(const Problem& p) {
    const char* level = p.severity == Severity::Error ? "ERROR" : "WARNING";
    if (p.line > 0) return fmt::format("line {}: {}: {}", p.line, level, p.message);
    return fmt::format("{}: {}: {}", p.scope.empty() ? "pictures" : p.scope, level, p.message);
}

}  // namespace bank_check

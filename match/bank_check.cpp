#include "match/bank_check.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <map>
#include <set>
#include <streambuf>
#include <unordered_map>
#include <unordered_set>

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
    // The last word has no separator after it to close it, so it is stored here.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Looks for the part as a run of whole words, ignoring accents and case: "Guinea" is found in
// "Papua New Guinea", but "Niger" is not found in "Nigeria". A part without words matches nothing;
// without that test it would match any text.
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
    // The mask keeps the lead byte's payload bits, and each later byte adds six more. For C3 A9, n
    // is 2, the mask 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9, the letter é.
    cp = c & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the sequence's length: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach, so it is refused.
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
    // Each table holds one letter per code point, so é (0xE9) reads index 41 and gives e, and a
    // ligature such as Æ folds to a single letter. The NUL entries stand at × and ÷, which have no
    // plain letter; the caller then keeps the character.
    if (cp >= 0xC0 && cp <= 0xFF) return kLatin1[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) return kExtendedA[cp - 0x100];
    if (cp >= 0x218 && cp <= 0x21B) return "SsTt"[cp - 0x218];  // comma-below S and T
    return 0;
}

// Works on bytes, so an accented letter fails just as a space, digit or hyphen does. An empty text
// fails too.
bool LettersOnly(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 128 && std::isalpha(c); });
}

// Strips spaces and tabs only; other white space stays. A text of nothing else gives an empty
// string.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Hands out the lines of a text one at a time, cut as SplitLines cuts them
// (LF, CRLF or CR; after a final line break an empty last line), so a long
// source is never held as a list of lines.
class LineReader {
public:
    explicit LineReader(std::streambuf* in) : in_(in) {}

    bool Next(std::string& line, bool& isLast) {
        if (done_) return false;
        line.clear();
        for (;;) {
            const int c = in_ ? in_->sbumpc() : std::char_traits<char>::eof();
            if (c == std::char_traits<char>::eof()) return done_ = isLast = true;
            if (c == '\n' || c == '\r') {
                if (c == '\r' && in_->sgetc() == '\n') in_->sbumpc();
                isLast = false;
                return true;
            }
            line += static_cast<char>(c);
        }
    }

private:
    std::streambuf* in_;
    bool done_ = false;
};

// Reads a text in memory in place, without a copy.
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(const std::string& text) {
        char* begin = const_cast<char*>(text.data());  // only read: no put area is set
        setg(begin, begin, begin + text.size());
    }
};

// The bank's rules and each record's category and subject, from the metadata file.
struct Metadata {
    int perMatch = 5;
    double maxShare = 1.0;
    int maxPerMatch = 0;  // 0: no limit
    int minTypeable = 1;
    std::vector<rules::Entry> entries;  // one per row: its category and subject among them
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
        const int index = static_cast<int>(rows_.size());
        rows_.Add(lineNo, row);
        if (row.Question.empty()) Add(lineNo, Severity::Error, "empty question");
        if (QuestionManager::IsBlank(row.GoodAnswer)) Add(lineNo, Severity::Error, "blank good answer");
        const bool typedSlot = o_.typedEvery > 0 && index % o_.typedEvery == o_.typedEvery - 1;
        CheckAnswers(lineNo, row, typedSlot);
        CheckPicture(lineNo, row);
        CheckRepeat(lineNo, row, index);
        if (Typeable(row)) ++report.typeable;
        if (typedSlot && !LettersOnly(row.GoodAnswer))
            Add(lineNo, Severity::Warning,
                fmt::format("record {} may be typed but its good answer \"{}\" has characters other than A-Z", index,
                            row.GoodAnswer));
    }

    void Finish() {
        report.records = static_cast<int>(rows_.size());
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
        rules::CheckTexts(rows_, haveMeta ? meta.entries : std::vector<rules::Entry>{}, Reporter());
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

    // Trims and lowers a text for comparison but, unlike Fold, does not strip accents.
    // CheckSpellings relies on that difference.
    static std::string Key(const std::string& s) {
        std::string k = Trim(s);
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
        return k;
    }

    // The test for an empty list is needed because all_of is true for no elements, which would let
    // a question without wrong answers count as typeable.
    static bool Typeable(const QuestionManager::TriviaQuestion& row) {
        return LettersOnly(row.GoodAnswer) && !row.AlternateAnswer.empty() &&
               std::all_of(row.AlternateAnswer.begin(), row.AlternateAnswer.end(), LettersOnly);
    }

    // The stored list is JSON, which holds UTF-8 only; a NUL cuts texts short.
    void CheckEncoding(int lineNo, const std::string& line) {
        for (size_t at = 0; at < line.size();) {
            uint32_t cp = 0;
            size_t len = 1;
            // Tested before decoding, since NUL is a valid code point and the decoder would accept
            // it. Either problem ends the check, so a line gets at most one encoding error;
            // columns count bytes, not characters.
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
        // Starts with the good answer, so a wrong answer that equals it is reported like one given
        // twice: "paris " repeats "Paris".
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
        // Remembered for CheckPictureFolder, which reports the pictures that no record has named.
        used_.insert(row.nameImageQuestion);
        if (std::find(o_.pictureNames.begin(), o_.pictureNames.end(), row.nameImageQuestion) == o_.pictureNames.end())
            Add(lineNo, Severity::Error, fmt::format("picture \"{}\" not found", row.nameImageQuestion));
    }

    // The same text with another picture is another question (flag questions).
    static std::string RepeatKey(const QuestionManager::TriviaQuestion& row) {
        return Key(row.Question) + '\n' + row.nameImageQuestion;
    }

    void CheckRepeat(int lineNo, const QuestionManager::TriviaQuestion& row, int index) {
        const std::string key = RepeatKey(row);
        const size_t hash = std::hash<std::string>{}(key);
        for (auto [it, end] = firstRow_.equal_range(hash); it != end; ++it)
            if (RepeatKey(rows_.Question(it->second)) == key) {
                Add(lineNo, Severity::Error, fmt::format("question repeats line {}", rows_.Line(it->second)));
                return;
            }
        firstRow_.emplace(hash, index);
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
        // Two forms of one folded word differ only where one has an accent:
        // words of no folded form written with one are passed over, so a long
        // bank keeps only its few accented names.
        std::unordered_set<std::string> accented;
        ForEachAnswerWord([&](int, const std::string&, const std::string& folded, const std::string& lowered) {
            if (folded != lowered) accented.insert(folded);
        });
        if (accented.empty()) return;
        std::map<std::string, std::pair<std::string, int>> firstForm;
        std::set<std::string> reported;
        ForEachAnswerWord([&](int line, const std::string& w, const std::string& folded, const std::string& lowered) {
            if (!accented.count(folded)) return;
            auto [it, fresh] = firstForm.emplace(folded, std::make_pair(lowered, line));
            if (fresh || it->second.first == lowered || !reported.insert(folded).second) return;
            Add(line, Severity::Error,
                fmt::format("\"{}\" is written \"{}\" on line {}: spell a name one way", w, it->second.first,
                            it->second.second));
        });
    }

    // Each word of three letters or more of the answers, row by row, with its folded and lowered forms.
    template <class Visit>
    void ForEachAnswerWord(const Visit& visit) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            const auto row = rows_.Question(i);
            std::vector<std::string> texts{row.GoodAnswer};
            texts.insert(texts.end(), row.AlternateAnswer.begin(), row.AlternateAnswer.end());
            for (const auto& t : texts)
                for (const auto& w : Words(t))
                    if (w.size() >= 3) visit(rows_.Line(i), w, Fold(w), Key(w));
        }
    }

    static rules::Entry ReadEntry(const nlohmann::json& q) {
        rules::Entry e;
        e.category = q.value("category", "");
        e.subject = q.value("subject", "");
        e.templateName = q.value("template", "");
        e.level = q.value("level", 0);
        e.hasSource = q.contains("source");
        e.source = q.value("source", "");
        return e;
    }

    // Parses the metadata, each entry of its "questions" list read as it is
    // parsed and dropped from the document: a long bank's metadata never
    // stands whole as a JSON tree. An entry that cannot be read is reported
    // as the reading of the whole document would: after the bank's rules.
    nlohmann::json ParseMetadata(std::vector<rules::Entry>& entries, std::string& badEntry) {
        using Event = nlohmann::json::parse_event_t;
        bool questionsKey = false, inQuestions = false;
        const nlohmann::json::parser_callback_t take = [&](int depth, Event event, nlohmann::json& parsed) {
            if (depth == 1 && event == Event::key) {
                questionsKey = parsed == "questions";
                if (questionsKey) entries.clear(), badEntry.clear();  // a repeated key: the last one counts
            } else if (depth == 1 && event == Event::array_start) {
                inQuestions = questionsKey;
            } else if (depth == 1 && event == Event::array_end) {
                inQuestions = false;
            } else if (depth == 2 && inQuestions &&
                       (event == Event::object_end || event == Event::array_end || event == Event::value)) {
                if (badEntry.empty()) try {
                        entries.push_back(ReadEntry(parsed));
                    } catch (const std::exception& e) {
                        badEntry = e.what();
                    }
                return false;
            }
            return true;
        };
        return nlohmann::json::parse(o_.metadata, take);
    }

    bool ReadMetadata(Metadata& m) {
        if (o_.metadata.empty()) return false;
        try {
            std::string badEntry;
            const auto doc = ParseMetadata(m.entries, badEntry);
            m.perMatch = doc.value("questionsPerMatch", 5);
            m.maxShare = doc.value("maxCategoryShare", 1.0);
            m.maxPerMatch = doc.value("maxCategoryPerMatch", 0);
            m.minTypeable = doc.value("minTypeable", 1);
            ReadRules(doc, m.bank);
            m.bank.perMatch = std::max(1, m.perMatch);
            // Left in the document when it is no list (and then not one of entries).
            for (const auto& q : doc.at("questions")) m.entries.push_back(ReadEntry(q));
            if (!badEntry.empty()) throw std::runtime_error(badEntry);
        } catch (const std::exception& e) {
            AddBank("metadata", Severity::Error, fmt::format("unreadable: {}", e.what()));
            return false;
        }
        if (m.perMatch < 1) m.perMatch = 1;
        if (m.entries.size() < rows_.size() && !m.entries.empty()) DeriveHandAdded(m);
        if (m.entries.size() != rows_.size()) {
            AddBank("metadata", Severity::Error,
                    fmt::format("{} entries for {} questions: run the generator again", m.entries.size(), rows_.size()));
            return false;
        }
        return true;
    }

    // Rows added by hand after the generated ones have no entry: each gets
    // one derived from the row (a category of its own, its good answer as the
    // subject, a middle level), so a hand edit checks without the generator.
    void DeriveHandAdded(Metadata& m) {
        const size_t first = m.entries.size();
        for (size_t i = first; i < rows_.size(); ++i) {
            rules::Entry e;
            e.category = kHandAddedCategory;
            e.subject = rows_.Question(i).GoodAnswer;
            e.level = 2;
            e.hasSource = true;  // a hand edit's source is the designer's own business
            e.source = "added by hand";
            m.entries.push_back(std::move(e));
        }
        AddBank(
            "metadata", Severity::Warning,
            fmt::format("lines {}-{}: {} rows added by hand have no entry in questions.meta.json; checked as category "
                        "\"{}\" with their good answer as the subject (run the generator to file them)",
                        rows_.Line(first), rows_.Line(rows_.size() - 1), rows_.size() - first, kHandAddedCategory));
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

    rules::Reporter Reporter() {
        return [this](int line, const std::string& scope, const std::string& message) {
            Add(line, Severity::Error, message, scope);
        };
    }

    void CheckWithMetadata(const Metadata& m) {
        rules::CheckBank(rows_, m.entries, m.bank, Reporter());
        if (rows_.size() % m.perMatch != 0)
            AddBank("matches", Severity::Warning,
                    fmt::format("{} questions is no whole number of matches of {}: the last match starts over at random",
                                rows_.size(), m.perMatch));
        CheckShares(m);
        CheckMatchWindows(m);
        CheckSubjects(m);
    }

    void CheckShares(const Metadata& m) {
        std::map<std::string, int> count;
        for (const auto& e : m.entries) ++count[e.category];
        for (const auto& [c, n] : count)
            if (n > m.maxShare * static_cast<double>(rows_.size()))
                AddBank("categories", Severity::Error,
                        fmt::format("\"{}\" holds {} of {} questions, more than {:.0f} %", c, n, rows_.size(),
                                    m.maxShare * 100));
    }

    void CheckMatchWindows(const Metadata& m) {
        if (m.maxPerMatch <= 0) return;
        for (size_t start = 0; start + m.perMatch <= rows_.size(); start += m.perMatch) {
            std::map<std::string, int> count;
            for (size_t i = start; i < start + m.perMatch; ++i) ++count[m.entries[i].category];
            for (const auto& [c, n] : count)
                if (n > m.maxPerMatch)
                    Add(rows_.Line(start), Severity::Error,
                        fmt::format("match {} (from this line) holds {} questions of \"{}\", at most {}",
                                    start / m.perMatch + 1, n, c, m.maxPerMatch));
        }
    }

    // A subject twice in one match or in two matches running, or given away by an answer.
    void CheckSubjects(const Metadata& m) {
        std::map<std::string, size_t> last;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const std::string& subject = m.entries[i].subject;
            if (Trim(subject).empty()) continue;
            const int line = rows_.Line(i);
            auto [it, fresh] = last.emplace(Fold(subject), i);
            if (!fresh && i / m.perMatch <= it->second / m.perMatch + 1)
                Add(line, Severity::Error,
                    fmt::format("\"{}\" is asked about on line {} too, in this match or the one before", subject,
                                rows_.Line(it->second)));
            it->second = i;
            const auto row = rows_.Question(i);
            std::vector<std::string> answers{row.GoodAnswer};
            answers.insert(answers.end(), row.AlternateAnswer.begin(), row.AlternateAnswer.end());
            for (const auto& a : answers)
                if (Fold(a) != Fold(subject) && ContainsWords(a, subject))
                    Add(line, Severity::Error,
                        fmt::format("answer \"{}\" holds the question's subject \"{}\"", a, subject));
        }
    }

    const Options& o_;
    rules::RowStore rows_;
    std::set<std::string> used_;
    // The first row of each question, by the hash of its key; rows whose
    // keys share a hash are told apart by their keys, made again from rows_.
    std::unordered_multimap<size_t, int> firstRow_;
};

}  // namespace

// Lowers a text and replaces accented Latin letters by plain ones, so "Élan" becomes "elan". Other
// characters past ASCII are copied whole. When decoding fails, len is 1, so the single byte goes
// through tolower and the loop still moves forward.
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

Report CheckStream(std::istream& source, const Options& options) {
    Checker checker(options);
    LineReader lines(source.rdbuf());
    std::string line;
    bool isLast = false;
    for (int lineNo = 1; lines.Next(line, isLast); ++lineNo) checker.Line(lineNo, line, isLast);
    checker.Finish();
    return checker.report;
}

Report CheckSource(const std::string& sourceText, const Options& options) {
    TextBuffer buffer(sourceText);
    std::istream in(&buffer);
    return CheckStream(in, options);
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

/*
 * Writes the question list out as JSON text, reads it back, and builds a list from the source
 * text. Loading runs in two steps: Read opens the file and parses it record by record into a
 * StoredList, carrying a failure as text in `error`; Resolve then logs that text and gives
 * nullopt, or hands the questions over. Load chains both, and FromJson does the same for text
 * already in memory.
 */
#include "match/question_bank_io.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "match/question_manager.h"
#include "platform/log.h"

namespace question_bank_io {

using nlohmann::json;

std::string ToJson(const QuestionList& list) {
    json out = json::array();
    for (size_t i = 0; i < list.size(); ++i) {
        const QAPtr qa = list.At(i);
        const std::string_view picture = list.Picture(i);
        json rec;
        rec["index"] = qa->index;
        rec["question"] = qa->question;
        rec["goodAnswer"] = qa->goodAnswer;
        rec["wrongAnswer"] = qa->wrongAnswer;
        rec["questionImage"] = picture.empty() ? json(nullptr) : json(std::string(picture));
        out.push_back(std::move(rec));
    }
    return out.dump(1, '\t') + "\n";
}

namespace {

// The five keys must be present with the right types, or at() and get() throw. They are read
// before Add, so a bad record adds nothing to the list.
void AddRecord(const json& rec, QuestionList& list) {
    const int index = rec.at("index").get<int>();
    const std::string question = rec.at("question").get<std::string>();
    const std::string good = rec.at("goodAnswer").get<std::string>();
    const auto wrong = rec.at("wrongAnswer").get<std::vector<std::string>>();
    const json& image = rec.at("questionImage");
    list.Add(index, question, good, wrong, image.is_null() ? std::string() : image.get<std::string>());
}

// Each record is turned into a compact question as soon as it is read and
// dropped from the document, so a long list never stands as a whole JSON
// tree in memory beside its questions (a 200,000-question list took ten
// times the memory of the game otherwise).
template <class Input>
StoredList Parse(Input&& input) {
    StoredList out;
    try {
        bool topIsArray = false;
        const json::parser_callback_t convert = [&](int depth, json::parse_event_t event, json& parsed) {
            if (depth == 0 && event == json::parse_event_t::array_start) topIsArray = true;
            // Depth 1 inside a top-level array is a whole record; objects nested deeper stay part
            // of it. An exception from AddRecord leaves json::parse and ends in the catch below,
            // with the earlier records still in `out`.
            if (depth == 1 && topIsArray && event == json::parse_event_t::object_end) {
                AddRecord(parsed, out.questions);
                return false;
            }
            return true;
        };
        const json doc = json::parse(std::forward<Input>(input), convert);
        if (!doc.is_array()) throw std::runtime_error("not an array of records");
        // The callback discarded the converted records, so anything left, such as the 5 in [5],
        // was not an object.
        if (!doc.empty()) throw std::runtime_error("a record is not an object");
    } catch (const std::exception& e) {
        out.error = fmt::format("Question bank unreadable: {}", e.what());
    }
    out.questions.ShrinkToFit();
    return out;
}

}  // namespace

// The error decides: records read before a failure are dropped, so a partial list is not returned.
std::optional<QuestionList> Resolve(StoredList stored) {
    if (!stored.error.empty()) {
        engine::Log::Error(stored.error);
        return std::nullopt;
    }
    return std::move(stored.questions);
}

std::optional<QuestionList> FromJson(const std::string& text) { return Resolve(Parse(text)); }

bool Save(const std::string& path, const QuestionList& list) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Error("Question bank: cannot write " + path);
        return false;
    }
    out << ToJson(list);
    return static_cast<bool>(out);
}

StoredList Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "Question bank: cannot read " + path};
    return Parse(in);  // read as it is parsed: the text is never held whole
}

std::optional<QuestionList> Load(const std::string& path) { return Resolve(Read(path)); }

QuestionList ConvertSource(const std::string& csvText, const std::vector<engine::SpriteRef>& pictures) {
    // The conversion appends to ListQuestionUS, so a bank of its own keeps other records out of
    // the result.
    QuestionManager bank;
    bank.questionTextUS = csvText;
    bank.ConvertCSVToDatabaseUS(pictures);
    return bank.ListQuestionUS;
}

}  // namespace question_bank_io

#include "match/question_bank_io.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "match/question_manager.h"
#include "platform/log.h"

namespace question_bank_io {

using nlohmann::json;

std::string ToJson(const std::vector<QAPtr>& list) {
    json out = json::array();
    for (const auto& qa : list) {
        if (!qa) continue;
        json rec;
        rec["index"] = qa->index;
        rec["question"] = qa->question;
        rec["goodAnswer"] = qa->goodAnswer;
        rec["wrongAnswer"] = qa->wrongAnswer;
        rec["questionImage"] = qa->questionImage ? json(qa->questionImage->name) : json(nullptr);
        out.push_back(std::move(rec));
    }
    return out.dump(1, '\t') + "\n";
}

namespace {

std::pair<QAPtr, std::optional<std::string>> ParseRecord(const json& rec) {
    auto qa = std::make_shared<QA>();
    qa->index = rec.at("index").get<int>();
    qa->question = rec.at("question").get<std::string>();
    qa->goodAnswer = rec.at("goodAnswer").get<std::string>();
    qa->wrongAnswer = rec.at("wrongAnswer").get<std::vector<std::string>>();
    const json& image = rec.at("questionImage");
    if (image.is_null()) return {std::move(qa), std::nullopt};
    return {std::move(qa), image.get<std::string>()};
}

// Each record is turned into a question as soon as it is read and dropped
// from the document, so a long list never stands as a whole JSON tree in
// memory beside its questions (a 200,000-question list took ten times the
// memory of the game otherwise).
template <class Input>
StoredList Parse(Input&& input) {
    StoredList out;
    try {
        bool topIsArray = false;
        const json::parser_callback_t convert = [&](int depth, json::parse_event_t event, json& parsed) {
            if (depth == 0 && event == json::parse_event_t::array_start) topIsArray = true;
            if (depth == 1 && topIsArray && event == json::parse_event_t::object_end) {
                out.records.push_back(ParseRecord(parsed));
                return false;
            }
            return true;
        };
        const json doc = json::parse(std::forward<Input>(input), convert);
        if (!doc.is_array()) throw std::runtime_error("not an array of records");
        if (!doc.empty()) throw std::runtime_error("a record is not an object");
    } catch (const std::exception& e) {
        out.error = fmt::format("Question bank unreadable: {}", e.what());
    }
    return out;
}

}  // namespace

std::optional<std::vector<QAPtr>> Resolve(StoredList stored, const std::vector<engine::SpriteRef>& pictures) {
    std::unordered_map<std::string, engine::SpriteRef> byName;
    for (const auto& p : pictures)
        if (p) byName.emplace(p->name, p);
    std::vector<QAPtr> list;
    list.reserve(stored.records.size());
    for (auto& [qa, image] : stored.records) {
        if (image) {
            auto found = byName.find(*image);
            if (found == byName.end()) {
                // A picture question without its picture cannot be asked.
                engine::Log::Error("Couldn't find Sprite :: " + *image);
                engine::Log::Warning(fmt::format("Question bank: \"{}\" is skipped: its picture {} is missing",
                                                 qa->question, *image));
                continue;
            }
            qa->questionImage = found->second;
        }
        list.push_back(std::move(qa));
    }
    if (!stored.error.empty()) {
        engine::Log::Error(stored.error);
        return std::nullopt;
    }
    return list;
}

std::optional<std::vector<QAPtr>> FromJson(const std::string& text, const std::vector<engine::SpriteRef>& pictures) {
    return Resolve(Parse(text), pictures);
}

bool Save(const std::string& path, const std::vector<QAPtr>& list) {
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

std::optional<std::vector<QAPtr>> Load(const std::string& path, const std::vector<engine::SpriteRef>& pictures) {
    return Resolve(Read(path), pictures);
}

std::vector<QAPtr> ConvertSource(const std::string& csvText, const std::vector<engine::SpriteRef>& pictures) {
    QuestionManager bank;
    bank.questionTextUS = csvText;
    bank.ConvertCSVToDatabaseUS(pictures);
    return bank.ListQuestionUS;
}

}  // namespace question_bank_io

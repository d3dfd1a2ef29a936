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

QAPtr ParseRecord(const json& rec, const std::unordered_map<std::string, engine::SpriteRef>& byName) {
    auto qa = std::make_shared<QA>();
    qa->index = rec.at("index").get<int>();
    qa->question = rec.at("question").get<std::string>();
    qa->goodAnswer = rec.at("goodAnswer").get<std::string>();
    qa->wrongAnswer = rec.at("wrongAnswer").get<std::vector<std::string>>();
    const json& image = rec.at("questionImage");
    if (!image.is_null()) {
        const auto name = image.get<std::string>();
        auto found = byName.find(name);
        if (found != byName.end())
            qa->questionImage = found->second;
        else
            engine::Log::Error("Couldn't find Sprite :: " + name);
    }
    return qa;
}

}  // namespace

std::optional<std::vector<QAPtr>> FromJson(const std::string& text, const std::vector<engine::SpriteRef>& pictures) {
    std::unordered_map<std::string, engine::SpriteRef> byName;
    for (const auto& p : pictures)
        if (p) byName.emplace(p->name, p);
    try {
        const json doc = json::parse(text);
        if (!doc.is_array()) throw std::runtime_error("not an array of records");
        std::vector<QAPtr> list;
        for (const auto& rec : doc) list.push_back(ParseRecord(rec, byName));
        return list;
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Question bank unreadable: {}", e.what()));
        return std::nullopt;
    }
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

std::optional<std::vector<QAPtr>> Load(const std::string& path, const std::vector<engine::SpriteRef>& pictures) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Question bank: cannot read " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), pictures);
}

std::vector<QAPtr> ConvertSource(const std::string& csvText, const std::vector<engine::SpriteRef>& pictures) {
    QuestionManager bank;
    bank.questionTextUS = csvText;
    bank.ConvertCSVToDatabaseUS(pictures);
    return bank.ListQuestionUS;
}

}  // namespace question_bank_io

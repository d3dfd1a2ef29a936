#pragma once
// The stored question list as JSON ("content/question_bank.json"): an array of
// {index, question, goodAnswer, wrongAnswer[], questionImage (name or null)}.
// The game loads it at start; the conversion runs only in the content step.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "director/qa.h"
#include "platform/ui.h"

namespace question_bank_io {

std::string ToJson(const std::vector<QAPtr>& list);
// Picture names are resolved against `pictures`; an unknown name logs
// "Couldn't find Sprite :: " + name and leaves the record without picture.
// nullopt (with an error log) when the text is not a valid stored list.
std::optional<std::vector<QAPtr>> FromJson(const std::string& json, const std::vector<engine::SpriteRef>& pictures);

bool Save(const std::string& path, const std::vector<QAPtr>& list);
std::optional<std::vector<QAPtr>> Load(const std::string& path, const std::vector<engine::SpriteRef>& pictures);

// The list as read, before its picture names are resolved: what Load does in
// two halves, so that the reading (most of its time) can run on a thread of
// its own. Read touches no shared state and logs nothing; Resolve logs what
// Load would have, in the same order.
struct StoredList {
    std::vector<std::pair<QAPtr, std::optional<std::string>>> records;  // each with its picture's name
    std::string error;  // not empty: the text is unreadable after `records`
};
StoredList Read(const std::string& path);
std::optional<std::vector<QAPtr>> Resolve(StoredList stored, const std::vector<engine::SpriteRef>& pictures);

// The content step: converts the source text with the pictures of the folder
// and returns the stored list (the same list the designer's conversion makes).
std::vector<QAPtr> ConvertSource(const std::string& csvText, const std::vector<engine::SpriteRef>& pictures);

}  // namespace question_bank_io

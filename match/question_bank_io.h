#pragma once
// The stored question list as JSON ("content/question_bank.json"): an array of
// {index, question, goodAnswer, wrongAnswer[], questionImage (name or null)}.
// The game loads it at start; the conversion runs only in the content step.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "director/question_list.h"
#include "platform/ui.h"

namespace question_bank_io {

std::string ToJson(const QuestionList& list);
// The records keep their pictures' names; a picture is looked for only when
// its question is put in play (QuestionManager::QuestionToShow).
// nullopt (with an error log) when the text is not a valid stored list.
std::optional<QuestionList> FromJson(const std::string& json);

bool Save(const std::string& path, const QuestionList& list);
std::optional<QuestionList> Load(const std::string& path);

// What Load does in two halves, so that the reading (most of its time) can
// run on a thread of its own. Read touches no shared state and logs nothing;
// Resolve logs what Load would have.
struct StoredList {
    QuestionList questions;
    std::string error;  // not empty: the text is unreadable after `questions`
};
StoredList Read(const std::string& path);
std::optional<QuestionList> Resolve(StoredList stored);

// The content step: converts the source text with the pictures of the folder
// and returns the stored list (the same list the designer's conversion makes).
QuestionList ConvertSource(const std::string& csvText, const std::vector<engine::SpriteRef>& pictures);

}  // namespace question_bank_io

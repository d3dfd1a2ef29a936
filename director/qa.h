#pragma once
// One trivia question as the match uses it. Records are owned by the question
// bank for the life of the scene; everyone else holds shared references and
// never modifies them.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

class QA {
public:
    int index = 0;
    std::string question;
    std::string goodAnswer;
    std::vector<std::string> wrongAnswer;
    engine::SpriteRef questionImage;  // null: no picture

    // Copies index, question, good and wrong answers (into a new list); the
    // picture of this record is kept as it was.
    void SetValue(const QA& other);
};

using QAPtr = std::shared_ptr<QA>;

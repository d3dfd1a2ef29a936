#pragma once
// QuestionPreview (`quizstudio --question N`): a designer's look at one
// question in the window. At its first frame it moves the question cursor to
// question N (the record of index N - 1: line N of questions.csv when no line
// was skipped) and starts a match, so the match opens with that question. (The cursor is the saved one: the matches after go on from
// there.)
#include "platform/component.h"

class QuestionPreview : public engine::Behaviour<QuestionPreview> {
public:
    int record = 0;  // the record's index (0: the first)

    void Update() override;
};

#pragma once
// QuestionPreview (`quizstudio --question N`): a designer's look at one
// question in the window. At its first frame it moves the question cursor to
// the record whose index is N and starts a match, so the match opens with
// that question. (The cursor is the saved one: the matches after go on from
// there.)
#include "platform/component.h"

class QuestionPreview : public engine::Behaviour<QuestionPreview> {
public:
    int record = 0;

    void Update() override;
};

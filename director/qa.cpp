/*
 * Copies a question's texts between records; copying one onto itself leaves it unchanged.
 */
#include "director/qa.h"

void QA::SetValue(const QA& other) {
    index = other.index;
    question = other.question;
    goodAnswer = other.goodAnswer;
    wrongAnswer = std::vector<std::string>(other.wrongAnswer.begin(), other.wrongAnswer.end());
}

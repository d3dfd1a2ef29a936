#pragma once
// "bank check": lints the question source text before it is converted.
#include <string>
#include <vector>

namespace bank_check {

enum class Severity { Warning, Error };

struct Problem {
    int line = 0;  // 1-based line of the source text; 0 for picture-folder problems
    Severity severity = Severity::Error;
    std::string message;
};

struct Report {
    std::vector<Problem> problems;
    bool hasError = false;
};

// `pictureNames`: asset names of the pictures folder (without extension).
// `typedEvery`: every typedEvery-th record (0-based index % typedEvery ==
// typedEvery - 1) may be asked as a typed question.
Report Check(const std::string& sourceText, const std::vector<std::string>& pictureNames, int typedEvery = 5);

std::string Format(const Problem& p);

}  // namespace bank_check

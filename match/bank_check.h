#pragma once
// "bank check": lints the question source text before it is converted.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace bank_check {

enum class Severity { Warning, Error };

struct Problem {
    int line = 0;  // 1-based line of the source text; 0 for problems of the whole bank
    Severity severity = Severity::Error;
    std::string message;
    std::string scope;  // for line 0: what the problem is about ("pictures" when empty)
};

struct Report {
    std::vector<Problem> problems;
    bool hasError = false;
    int records = 0;
    // Records the typed turn can take: a good answer of letters A-Z only and
    // wrong answers (at least one) of letters only, for the bots to type.
    int typeable = 0;
};

// A picture file of the pictures folder, for the full check of its contents.
struct PictureFile {
    std::string fileName;  // with extension
    std::string bytes;
};

struct Options {
    std::vector<std::string> pictureNames;  // asset names of the pictures folder (without extension)
    // Every typedEvery-th record (0-based index % typedEvery == typedEvery - 1)
    // may be asked as a typed question.
    int typedEvery = 5;
    // The text of the metadata file written beside the source by the question
    // generator ("questions.meta.json"): a category and a subject per record
    // and the bank's rules. Empty: the checks that need it are skipped.
    std::string metadata;
    std::vector<PictureFile> pictureFiles;
    // Pictures another content file names (the league's flags): in use even
    // when no question shows them.
    std::vector<std::string> namedElsewhere;
};

// Largest width or height of a question picture, read from the header before
// decoding: the same limit as the game's loaders.
constexpr int kMaxPictureSide = engine::kMaxPictureSide;

Report CheckSource(const std::string& sourceText, const Options& options);
// The same, reading the source as it goes: a long source is never held whole,
// only what the checks across rows need of each row.
Report CheckStream(std::istream& source, const Options& options);
Report Check(const std::string& sourceText, const std::vector<std::string>& pictureNames, int typedEvery = 5);

// Empty when `bytes` is a whole, undamaged PNG of at most kMaxPictureSide per
// side; otherwise why not. The size is checked before any pixel is inflated.
std::string PngProblem(const std::string& bytes);

// Case- and accent-insensitive form of a text ("Reykjavík" -> "reykjavik").
std::string Fold(const std::string& text);

std::string Format(const Problem& p);

}  // namespace bank_check

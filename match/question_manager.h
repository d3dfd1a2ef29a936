#pragma once
// The question bank: the ordered list of questions a match draws from. The
// list is built from the comma-separated source text by the designer's
// conversion and stored as content; the running game only reads it.
#include <string>
#include <vector>

#include "director/qa.h"
#include "director/question_list.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class QuestionManager : public engine::Behaviour<QuestionManager> {
public:
    // One parsed line of the source text (used only inside the conversion).
    struct TriviaQuestion {
        std::string Question;
        std::string GoodAnswer;
        std::vector<std::string> AlternateAnswer;
        std::string nameImageQuestion;  // without extension; empty: no picture
    };

    static engine::Ref<QuestionManager> instance;

    std::vector<TriviaQuestion> Questions;
    std::vector<int> indexList;
    QA QuestionTutorialUS;
    QuestionList ListQuestionUS;
    std::string questionTextUS;  // designer: the source text itself
    std::string CSV_Input;

    void Awake() override;

    // Rebuilds Questions from questionTextUS and appends one record per row to
    // ListQuestionUS, matching pictures of "ImageQuestions_Sprites".
    void ConvertCSVToDatabaseUS();
    // Same, with the pictures given (content tools and tests).
    void ConvertCSVToDatabaseUS(const std::vector<engine::SpriteRef>& pictures);
    void CleanArrayUS();

    // Question `i` of ListQuestionUS ready to show, its picture found now (in
    // "ImageQuestions_Sprites" unless the record came with it). Null, with a
    // log line, when its picture is missing: such a question is not asked.
    QAPtr QuestionToShow(size_t i) const;
    // Whether some question of `list` can be shown (one without a picture,
    // or whose picture is there), found quietly: a list of picture questions
    // whose pictures are all missing has nothing to play.
    static bool AnyToShow(const QuestionList& list);

    // Cuts the source text into lines (LF, CRLF or CR; empty lines kept).
    static std::vector<std::string> SplitLines(const std::string& text);
    static std::vector<std::string> SplitCells(const std::string& line);
    // Parses one line of at least five cells.
    static TriviaQuestion ParseLine(const std::string& line);
    // "name.ext" -> "name"; a leading dot or no dot keeps the cell whole.
    static std::string PictureName(const std::string& cell);
    static bool IsBlank(const std::string& s);
};

#pragma once
// The on-screen keyboard of the typed question. It keeps no word: the match
// director owns the typed word and tells the keyboard which key to flash and
// what text to show.
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/letter_ui.h"

class ManageKeyboard : public engine::Behaviour<ManageKeyboard> {
public:
    static engine::Ref<ManageKeyboard> instance;

    std::vector<engine::Ref<LetterUI>> listLetter;
    std::map<std::string, engine::Ref<LetterUI>> dicoLetter;  // by upper-cased letter
    engine::Ref<engine::Text> textWriting;
    engine::Ref<engine::Text> textAnswer;  // the good answer, shown at the reveal
    glm::vec4 colorRight{0.1f, 0.62f, 0.3f, 1.0f};
    glm::vec4 colorWrong{0.85f, 0.18f, 0.15f, 1.0f};
    int blanks = 0;                        // letters of the answer, shown as blanks still to fill

    void Awake() override;
    void Start() override;

    // Flashes the key carrying `letter` (any case); false and an error line
    // when no key carries it.
    bool letterPress(const std::string& letter, bool rightLetter = true);
    void SetText(const std::string& text);
    // Whether every character of `word` has a key: a word the player can type.
    bool CanType(const std::string& word) const;
    // The answer's length as blanks after the typed letters; 0 shows none.
    void SetBlanks(int count);
    // The reveal: the good answer under the typed word (empty hides it).
    void ShowAnswer(const std::string& text, bool right);

private:
    std::string word_;

};

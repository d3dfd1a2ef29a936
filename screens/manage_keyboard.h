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
    engine::Ref<engine::Text> textWritting;

    void Awake() override;
    void Start() override;

    // Flashes the key carrying `letter` (any case); false and an error line
    // when no key carries it.
    bool letterPress(const std::string& letter, bool rightLetter = true);
    void SetText(const std::string& text);
};

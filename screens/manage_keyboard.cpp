/*
 * Maps each letter to its key and draws the word being typed. Start builds dicoLetter from
 * listLetter once, and the later lookups by letterPress and CanType go through that map, with
 * upper-casing on both sides so that case never matters. SetText and SetBlanks both end in the
 * same redraw, which combines the last text with the current blank count, so they may be called in
 * either order.
 */
#include "screens/manage_keyboard.h"

#include <algorithm>
#include <cctype>

#include "platform/game_object.h"
#include "platform/log.h"
#include "screens/letter_ui.h"

engine::Ref<ManageKeyboard> ManageKeyboard::instance;

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for a negative char, which bytes
    // above 127 can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void ManageKeyboard::Awake() { instance = this; }

void ManageKeyboard::Start() {
    // Empty slots are skipped, and emplace keeps the first key when two carry the same letter.
    for (auto& key : listLetter)
        if (key) dicoLetter.emplace(Upper(key->letter), key);
    SetText("");
    ShowAnswer("", false);
}

bool ManageKeyboard::letterPress(const std::string& letter, bool rightLetter) {
    std::string name = Upper(letter);
    // find, unlike operator[], does not add an empty entry for an unknown letter, which CanType
    // would then count as a key.
    auto it = dicoLetter.find(name);
    if (it == dicoLetter.end() || !it->second) {
        engine::Log::Error("Letter doesn't exsit :: " + name);
        return false;
    }
    it->second->Press(rightLetter);
    return true;
}

// The typed letters, then one spaced blank per letter still to type, so the
// player can count what is left.
void ManageKeyboard::SetText(const std::string& text) {
    word_ = text;
    if (!textWriting) return;
    std::string shown = text;
    // With blanks 5 and text "ab", i runs from 2 to 4 and gives "ab _ _ _"; with no text the first
    // blank takes no leading space. A negative count is raised to 0 before the cast, which would
    // otherwise turn it into a huge number.
    for (size_t i = text.size(); i < static_cast<size_t>(std::max(blanks, 0)); ++i) shown += i ? " _" : "_";
    textWriting->text = shown;
}

bool ManageKeyboard::CanType(const std::string& word) const {
    // An empty word would pass the loop below untested, so it is refused here.
    if (word.empty()) return false;
    for (char c : word)
        if (!dicoLetter.count(Upper(std::string(1, c)))) return false;
    return true;
}

void ManageKeyboard::SetBlanks(int count) {
    blanks = count;
    SetText(word_);
}

void ManageKeyboard::ShowAnswer(const std::string& text, bool right) {
    if (!textAnswer) return;
    textAnswer->text = text;
    textAnswer->color = right ? colorRight : colorWrong;
    // The line sits on its own card when it has one.
    engine::GameObject& line = textAnswer->gameObject();
    // A line placed directly under the keyboard's own object is toggled by itself, since switching
    // that parent off would hide the whole keyboard.
    engine::GameObject* card = line.parent() && line.parent() != &gameObject() ? line.parent() : &line;
    card->SetActive(!text.empty());
}

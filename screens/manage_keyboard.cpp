#include "screens/manage_keyboard.h"

#include <cctype>

#include "platform/log.h"
#include "screens/letter_ui.h"

engine::Ref<ManageKeyboard> ManageKeyboard::instance;

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void ManageKeyboard::Awake() { instance = this; }

void ManageKeyboard::Start() {
    for (auto& key : listLetter)
        if (key) dicoLetter.emplace(Upper(key->letter), key);
    SetText("");
}

bool ManageKeyboard::letterPress(const std::string& letter, bool rightLetter) {
    std::string name = Upper(letter);
    auto it = dicoLetter.find(name);
    if (it == dicoLetter.end() || !it->second) {
        engine::Log::Error("Letter doesn't exsit :: " + name);
        return false;
    }
    it->second->Press(rightLetter);
    return true;
}

void ManageKeyboard::SetText(const std::string& text) {
    if (textWritting) textWritting->text = text;
}

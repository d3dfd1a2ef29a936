// The on-screen keyboard of the typed question: the typed-word line and one
// key per letter in phone rows, plus erase and confirm. Each letter key's own
// image is its highlight (a rim around the cap, invisible at rest); pressing a
// key types it like the physical key.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "scene_helpers/hud_key_tap.h"
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "platform/log.h"
#include "screens/letter_ui.h"
#include "screens/manage_keyboard.h"

namespace hud {

namespace {

// Rows of capital letters using each of A..Z exactly once, or nothing.
std::optional<std::vector<std::string>> Rows(const engine::Json& rows) {
    std::vector<std::string> out;
    // Shared by all rows, so a letter repeated in another row is refused just like one repeated
    // within its own row.
    std::set<char> seen;
    if (!rows.is_array() || rows.empty()) return std::nullopt;
    for (const auto& r : rows) {
        if (!r.is_string()) return std::nullopt;
        std::string row = r.get<std::string>();
        for (char ch : row)
            if (ch < 'A' || ch > 'Z' || !seen.insert(ch).second) return std::nullopt;
        out.push_back(row);
    }
    // Only distinct capitals got this far, so 26 of them means the whole alphabet. An empty string
    // among the rows still passes, and KeyRows then leaves a blank line for it.
    if (seen.size() != 26) return std::nullopt;
    return out;
}

// The designer's rows; anything else is reported and replaced by the
// shipped rows.
std::vector<std::string> ReadRows(const Content& c) {
    // Rows that are absent fall back to the shipped ones silently; the warning is only for rows
    // that are present but refused.
    const engine::Json* rows = c.Find("hud", "keyboard/rows");
    if (rows) {
        if (auto out = Rows(*rows)) return *out;
        engine::Log::Warning("content hud.json: 'keyboard/rows' should use each letter A to Z once; using the shipped rows");
    }
    const engine::Json* shipped = Content::ShippedValue("hud", "keyboard/rows");
    // The shipped rows pass the same check. If they fail it or are missing, the result is empty
    // and KeyRows builds nothing at all, not even erase and confirm, since those belong to the
    // last row.
    return shipped ? Rows(*shipped).value_or(std::vector<std::string>{}) : std::vector<std::string>{};
}

// Letters, erase and confirm all get their action here, which is why the erase and confirm buttons
// are created with a null handler.
void TapOnPress(engine::Button& button, engine::KeyCode key) {
    auto& tap = button.gameObject().AddComponent<HudKeyTap>();
    tap.key = key;
    engine::Ref<HudKeyTap> ref(tap);
    button.AddListener([ref] {
        if (ref) ref->Tap();
    });
}

LetterUI& LetterKey(Builder& b, engine::GameObject& keyboard, char letter, glm::vec2 pos, glm::vec2 size) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float rim = c.Float("hud", "keyboard/highlightRim");
    const std::string name(1, letter);
    // The highlight is the key's root and the cap lies over it, so only the rim shows. It grows by
    // the rim on both sides: with a rim of 6, a cap 90 wide gets a highlight 102 wide.
    auto& highlight = b.Box("Key_" + name, keyboard, pos, size + glm::vec2(2.0f * rim), glm::vec4(1.0f), true);
    highlight.color.a = c.Float("hud", "keyboard/highlightAlpha");
    auto& key = highlight.gameObject();
    b.Pill("Cap", key, glm::vec2(0.0f), size, c.Color("hud", "keyboard/keyColor")).raycastTarget = true;
    b.Label("Label", key, glm::vec2(0.0f), size, name, c.Float("hud", "keyboard/fontSize"), s.text, true);
    auto& letterUI = key.AddComponent<LetterUI>();
    letterUI.letter = name;
    TapOnPress(key.AddComponent<engine::Button>(), engine::KeyFromName(name));
    return letterUI;
}

// Each row is centred on x = 0: its full width is worked out first, then `x` walks along the left
// edges while every control is placed at `x` plus half its own width. The width formula and the
// steps of `x` must change together, or the row drifts off centre.
void KeyRows(Builder& b, engine::GameObject& keyboard, ManageKeyboard& manager) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 key = c.Vec2("hud", "keyboard/keySize");
    const float gap = c.Float("hud", "keyboard/gap");
    const float top = c.Float("hud", "keyboard/firstRowY");
    const float eraseW = c.Float("hud", "keyboard/eraseWidth");
    const float returnW = c.Float("hud", "keyboard/returnWidth");
    const auto rows = ReadRows(c);
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool last = r + 1 == rows.size();
        const float y = top - static_cast<float>(r) * (key.y + gap + 14.0f);
        // One gap too many is counted per row and taken off again: ten keys of 90 with a gap of 10
        // give 10 * 100 - 10 = 990, so the row starts at -495 and its first key is centred at
        // -450.
        const float letters = static_cast<float>(rows[r].size()) * (key.x + gap) - gap;
        // The last row also carries erase and confirm, each with one gap. Seven such keys (690)
        // with two controls of 150 make 690 + 300 + 20 = 1010: erase is centred at -430, the
        // letters start at -345, and confirm is centred at 430, ending at 505.
        const float width = letters + (last ? eraseW + returnW + 2.0f * gap : 0.0f);
        float x = -width * 0.5f;
        if (last) {
            auto& erase = b.Button("KeyBackspace", keyboard, {x + eraseW * 0.5f, y}, {eraseW, key.y}, s.danger,
                                   c.String("hud", "keyboard/eraseText"), s.fontSmall, nullptr);
            TapOnPress(erase, engine::KeyCode::Backspace);
            x += eraseW + gap;
        }
        for (char letter : rows[r]) {
            // Filled in reading order, row by row, with the letter keys only; erase and confirm
            // are never in this list.
            manager.listLetter.emplace_back(LetterKey(b, keyboard, letter, {x + key.x * 0.5f, y}, key));
            x += key.x + gap;
        }
        if (last) {
            auto& confirm = b.Button("KeyReturn", keyboard, {x + returnW * 0.5f, y}, {returnW, key.y}, s.play,
                                     c.String("hud", "keyboard/returnText"), s.fontLabel, nullptr);
            TapOnPress(confirm, engine::KeyCode::Return);
        }
    }
}

// The typed word's colours at the reveal: those of the grid's marks.
using KeyboardFields = DesignerFields<ManageKeyboard>;
// Read from the "marks" section rather than "keyboard", so changing those colours changes both
// places.
const KeyboardFields kKeyboardFields{"hud",
                                     "marks",
                                     {
                                         {"right", KeyboardFields::Color(&ManageKeyboard::colorRight)},
                                         {"wrong", KeyboardFields::Color(&ManageKeyboard::colorWrong)},
                                     }};

}  // namespace

engine::GameObject& BuildKeyboard(Builder& b, engine::GameObject& panel, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 size = c.Vec2("hud", "keyboard/size");
    auto& keyboard = b.Rect("Keyboard", panel, c.Vec2("hud", "keyboard/position"), size);
    b.Box("KeyboardBack", keyboard, glm::vec2(0.0f), size, c.Color("hud", "keyboard/background"));
    auto& manager = keyboard.AddComponent<ManageKeyboard>();

    // Placed from the keyboard's top edge, so both pills follow a change of its height. This one
    // ends 32 below the edge (-90 + 58), while the answer's pill starts 20 above it (75 - 55),
    // outside the keyboard's own rectangle.
    auto& word = b.Pill("TypedWord", keyboard, glm::vec2(0.0f, size.y * 0.5f - 90.0f), glm::vec2(900.0f, 116.0f), s.card);
    manager.textWriting = b.Label("TypedWordText", word.gameObject(), glm::vec2(0.0f), glm::vec2(860.0f, 110.0f), "",
                                   c.Float("hud", "keyboard/wordFontSize"), s.text, true);
    // The good answer, shown above the keys at the reveal.
    auto& answer = b.Pill("TypedAnswer", keyboard, glm::vec2(0.0f, size.y * 0.5f + 75.0f), glm::vec2(900.0f, 110.0f), s.card);
    manager.textAnswer = b.Label("TypedAnswerText", answer.gameObject(), glm::vec2(0.0f), glm::vec2(860.0f, 100.0f), "",
                                 c.Float("hud", "keyboard/wordFontSize"), s.text, true);
    kKeyboardFields.Read(c, manager);
    KeyRows(b, keyboard, manager);
    // The HUD keeps the manager, while the caller gets the object that carries it and stores that
    // in the gameplay panel.
    hud.keyboard = manager;
    return keyboard;
}

}  // namespace hud

// The answer layouts: one container per served answer count, its buttons in
// slot order, each sliding in from its own side. Layouts come from hud.json
// "gameplay/answers/layouts"; a count of 2, 3 or 4 answers that no valid entry
// serves gets the shipped layout, so every question of the bank can be shown.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_builder.h"
#include "match/player_script.h"
#include "platform/log.h"
#include "screens/capture/gameplay_panel_ua.h"
#include "screens/button_hint.h"
#include "screens/gameplay_panel.h"
#include "screens/input_button_answer.h"

namespace hud {

namespace {

// One button's place in a layout. The default of `from` is also what ShippedLayout falls back on
// when a slot has no valid "from"; ReadLayout repeats the same value as its own default.
struct Slot {
    glm::vec2 position{0.0f};
    glm::vec2 from{-1.0f, 0.0f};  // side the button slides in from
};

// The buttons for one answer count. `size` is the size of a single button, shared by the whole
// layout, and the number of slots is the answer count the layout serves.
struct Layout {
    glm::vec2 size{900.0f, 160.0f};
    std::vector<Slot> slots;
};

// Accepts a null pointer, so the result of a lookup can go straight in. Pair checks nothing itself
// and relies on this test having passed.
bool IsPair(const engine::Json* v) { return v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number(); }
glm::vec2 Pair(const engine::Json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// The shipped layout for `count` answers (the shipped file serves 2, 3 and 4).
std::optional<Layout> ShippedLayout(size_t count) {
    const engine::Json* list = Content::ShippedValue("hud", "gameplay/answers/layouts");
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
        const engine::Json& item = (*list)[i];
        const engine::Json* slots = Content::Walk(item, "slots");
        const engine::Json* size = Content::Walk(item, "size");
        // An entry for another count, or one without a usable size, is passed over and the search
        // goes on.
        if (!slots || !slots->is_array() || slots->size() != count || !IsPair(size)) continue;
        Layout l;
        l.size = Pair(*size);
        for (const auto& slot : *slots) {
            const engine::Json* position = Content::Walk(slot, "position");
            const engine::Json* from = Content::Walk(slot, "from");
            // A slot with a bad position is left out, which leaves the list short: with 3 wanted
            // and one bad, 2 remain, and the size check below rejects the entry.
            if (IsPair(position)) l.slots.push_back({Pair(*position), IsPair(from) ? Pair(*from) : Slot{}.from});
        }
        if (l.slots.size() == count) return l;
    }
    return std::nullopt;
}

// One entry of the layouts list, or nothing (reported) when it is malformed.
bool ReadLayout(const Content& c, size_t i, Layout& out) {
    const std::string base = fmt::format("gameplay/answers/layouts/{}", i);
    const engine::Json* slots = c.Find("hud", base + "/slots");
    // A single slot is accepted here, although ReadLayouts supplies shipped layouts only for 2 to
    // 4 answers.
    if (!slots || !slots->is_array() || slots->empty() || slots->size() > 4) {
        engine::Log::Warning(fmt::format("content hud.json: '{}/slots' should list 1 to 4 slots; layout skipped", base));
        return false;
    }
    // The defaults of a layout's own: the shipped layout at the same place
    // may serve another answer count.
    out.size = c.Vec2("hud", base + "/size", out.size);
    for (size_t k = 0; k < slots->size(); ++k) {
        const std::string slot = fmt::format("{}/slots/{}", base, k);
        // A position has no default, unlike "from", so it is tested before it is read, and one bad
        // position drops the whole layout. `out` may then be partly filled and must be discarded.
        if (!IsPair(c.Find("hud", slot + "/position"))) {
            engine::Log::Warning(fmt::format("content hud.json: '{}/position' should be [x, y]; layout skipped", slot));
            return false;
        }
        out.slots.push_back({c.Vec2("hud", slot + "/position"), c.Vec2("hud", slot + "/from", {-1.0f, 0.0f})});
    }
    return true;
}

// Content entries come first in list order, then shipped ones for the counts still missing. With
// entries for 2, 3, 3 and a malformed 4, the result is the 2, the first 3 and the shipped 4.
std::vector<Layout> ReadLayouts(const Content& c) {
    std::vector<Layout> layouts;
    std::set<size_t> counts;
    const engine::Json* list = c.Find("hud", "gameplay/answers/layouts");
    if (list && !list->is_array())
        engine::Log::Warning("content hud.json: 'gameplay/answers/layouts' should be a list; using the shipped layouts");
    for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
        Layout l;
        // A malformed entry does not claim its count, so a later entry or the shipped layout can
        // still serve it.
        if (!ReadLayout(c, i, l)) continue;
        if (!counts.insert(l.slots.size()).second) {
            engine::Log::Warning(fmt::format("content hud.json: a second layout for {} answers; skipped", l.slots.size()));
            continue;
        }
        layouts.push_back(std::move(l));
    }
    for (int n = 2; n <= 4; ++n) {
        if (counts.count(static_cast<size_t>(n))) continue;
        // Content without a layouts list gets the shipped layouts silently; the warning is for a
        // list that leaves a gap.
        if (list) engine::Log::Warning(fmt::format("content hud.json: no answer layout for {} answers; using the shipped one", n));
        if (auto shipped = ShippedLayout(static_cast<size_t>(n))) layouts.push_back(std::move(*shipped));
    }
    return layouts;
}

// The colour depends on the slot index alone, so slot k looks the same in every layout.
glm::vec4 SlotColour(const Content& c, size_t k) {
    return c.Color("hud", fmt::format("gameplay/answers/colors/{}", k));
}

// The key that presses the slot, in a badge on the button's top left corner;
// shown while the gamepad-buttons setting is on.
void AnswerHint(Builder& b, engine::GameObject& button, glm::vec2 size, size_t k) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float badge = c.Float("hud", "gameplay/answers/hintSize");
    // The badge's centre, measured from the button's centre with y up, 8 units in from both edges.
    // For a 900 x 160 button and a badge of 40, the corner (-450, 80) gives (-422, 52).
    const glm::vec2 at = glm::vec2(-size.x, size.y) * 0.5f + glm::vec2(badge * 0.5f + 8.0f, -badge * 0.5f - 8.0f);
    auto& pill = b.Box("Hint", button, at, glm::vec2(badge), c.Color("hud", "gameplay/answers/hintColor"))
                     .gameObject();
    b.Label("Text", pill, glm::vec2(0.0f), glm::vec2(badge), c.String("hud", fmt::format("gameplay/answers/hints/{}", k)),
            badge * 0.6f, s.textLight, true);
    button.AddComponent<ButtonHint>().hint = pill;
    pill.SetActive(false);
}

// Builds slot k of the layout with its answer component, picks label, key hint and press handler.
// The name holds both count and slot, as in "AnswerButton3_0".
InputButtonAnswer& AnswerButton(Builder& b, engine::GameObject& container, const Layout& l, size_t k,
                                const Studio& studio, SceneKind kind) {
    const auto& c = b.content();
    const size_t n = l.slots.size();
    const Slot& slot = l.slots[k];
    auto& button = b.Button(fmt::format("AnswerButton{}_{}", n, k), container, slot.position, l.size, SlotColour(c, k), "",
                            c.Float("hud", "gameplay/answers/fontSize"), nullptr);
    engine::GameObject& o = button.gameObject();
    // Both kinds bind to the base type, so everything below is the same for the game and capture
    // mode.
    InputButtonAnswer& answer =
        kind == SceneKind::Game ? o.AddComponent<InputButtonAnswer>() : o.AddComponent<InputButtonAnswer_UA>();
    answer.textAnswer = Builder::Caption(button.gameObject());
    answer.directionHide = glm::vec3(slot.from, 0.0f);
    // The bots' picks, along the button's lower edge.
    const float tag = c.Float("hud", "gameplay/answers/picksFontSize");
    answer.textPicks = b.Label("Picks", button.gameObject(), glm::vec2(0.0f, -l.size.y * 0.5f + tag * 0.75f),
                               glm::vec2(l.size.x - 20.0f, tag * 1.4f), "", tag, b.style().textLight, true);
    AnswerHint(b, button.gameObject(), l.size, k);
    engine::Ref<InputButtonAnswer> self(answer);
    engine::Ref<PlayerScript> player = studio.player;
    // The handler outlives this call, so it holds its own copies of both references, and `self` is
    // tested again at each press.
    button.AddListener([self, player] {
        if (self) self->SelectAnswer(player.get());
    });
    return answer;
}

}  // namespace

// The panel must already carry its GamePlay_Panel, which is used unchecked. The containers all
// cover the same full area, and a layout's index in listAnswer follows ReadLayouts' order, not its
// answer count.
void BuildAnswerLayouts(Builder& b, engine::GameObject& panel, const Studio& studio, Hud& hud) {
    auto& gp = *panel.GetComponent<GamePlay_Panel>();
    for (const Layout& l : ReadLayouts(b.content())) {
        const size_t n = l.slots.size();
        auto& container = b.Rect(fmt::format("Answers{}", n), panel, glm::vec2(0.0f), game::kReferenceResolution);
        TypeAnswer layout;
        layout.parentAnswer = container;
        for (size_t k = 0; k < n; ++k) {
            auto& answer = AnswerButton(b, container, l, k, studio, hud.kind);
            layout.listAnswer.emplace_back(answer);
            hud.answerButtons.emplace_back(answer);
        }
        gp.listAnswer.push_back(std::move(layout));
    }
}

}  // namespace hud

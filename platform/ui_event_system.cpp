#include "platform/ui_event_system.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"

namespace engine {

namespace {
// Whether groups above the object let presses reach it.
bool GroupsBlockNothing(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

// A control nobody can see takes no press: shrunk to nothing (its rectangle
// then still contains its centre) or fully transparent. A pure input area is
// meant to be clear and counts only its groups' alpha.
bool Visible(const GameObject& o, const RectTransform& rect, const Graphic& g) {
    const glm::vec2 size = rect.CanvasSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const float own = g.inputArea ? 1.0f : g.GetColor().a;
    return own * GroupAlpha(o) > 0.0f;
}

bool Target(const Graphic* g) { return g && g->raycastTarget && g->isActiveAndEnabled(); }

// Where a press lands. On a screen taller than the reference, the bands
// above and below it show only what follows an edge (an anchored object and
// everything under it) and the panels across the whole width that meet the
// reference's edge (drawn on to the screen's edge): a press there reaches
// nothing else, so a panel waiting off the reference to slide in takes none.
struct PressPoint {
    glm::vec2 p;
    bool beyond = false;  // in a band above or below the reference
    float edgeY = 0.0f;   // just inside the reference's nearest edge, for the bands
};

PressPoint PressAt(glm::vec2 p) {
    const float half = Canvas::ReferenceResolution().y * 0.5f;
    if (Canvas::ExtraHeight() == 0.0f || std::abs(p.y) <= half) return {p};
    // "Meets the edge" as the renderer has it: within 1 % of the height.
    const float edge = half - 0.01f * Canvas::ReferenceResolution().y;
    return {p, true, p.y > 0.0f ? edge : -edge};
}

bool AcrossTheWidth(const RectTransform& rect) {
    const float width = Canvas::ReferenceResolution().x, near = 0.01f * width;
    const float half = rect.CanvasSize().x * 0.5f, x = rect.CanvasCenter().x;
    return x - half <= -width * 0.5f + near && x + half >= width * 0.5f - near;
}

bool ContainsPress(const RectTransform& rect, const PressPoint& at, bool followsEdge) {
    if (!at.beyond || followsEdge) return rect.Contains(at.p);
    return AcrossTheWidth(rect) && rect.Contains({at.p.x, at.edgeY});
}

// Whether the object takes a press at p: one of its graphics is an enabled,
// visible raycast target and its rectangle contains p. The cheap tests come
// first, as this runs for every object of a canvas.
bool TakesPressAt(const GameObject& o, const RectTransform* rect, const PressPoint& at, bool followsEdge) {
    bool target = false;
    for (auto& c : o.components()) target = target || Target(ComponentCast<const Graphic>(c.get()));
    if (!rect || !target || !ContainsPress(*rect, at, followsEdge)) return false;
    for (auto& c : o.components())
        if (auto* g = ComponentCast<const Graphic>(c.get()); Target(g) && Visible(o, *rect, *g)) return true;
    return false;
}

// Depth-first in drawing order; the last hit is the topmost.
void Collect(GameObject& o, const PressPoint& at, GameObject*& top, bool followsEdge = false) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    followsEdge = followsEdge || (rect && rect->AnchorShift() != 0.0f);
    if (TakesPressAt(o, rect, at, followsEdge) && GroupsBlockNothing(o)) top = &o;
    for (auto& ch : o.children()) Collect(*ch, at, top, followsEdge);
}

Component* FindHandler(GameObject* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->HandlesPointer() && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// A press anywhere but on the focused text field ends its edit.
void EndEditUnlessOn(GameObject* hit) {
    InputField* field = InputField::Focused();
    if (!field) return;
    for (GameObject* o = hit; o; o = o->parent())
        if (o == &field->gameObject()) return;
    field->EndEdit();
}

Button* FindButton(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<Button>()) return b;
    return nullptr;
}
}  // namespace

GameObject* EventSystem::RaycastTop(Engine& engine, glm::vec2 p) {
    // Canvases are searched in sorting order, the highest last.
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto& r : engine.roots())
        if (auto* c = r->GetComponent<Canvas>(); c && r->activeSelf()) canvases.emplace_back(c->sortingOrder, r.get());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Beside the reference (a landscape window's sides) the UI is never
    // drawn: a panel waiting there to slide in takes no press.
    const float halfWidth = Canvas::ReferenceResolution().x * 0.5f;
    if (halfWidth > 0.0f && std::abs(p.x) > halfWidth) return nullptr;
    GameObject* top = nullptr;
    const PressPoint at = PressAt(p);
    for (auto& [order, root] : canvases) {
        GameObject* hit = nullptr;
        Collect(*root, at, hit);
        if (hit) top = hit;
    }
    return top;
}

void EventSystem::Process(Engine& engine) {
    auto& in = engine.input();
    for (const PointerEvent& ev : in.frameEvents) {
        PointerEventData data;
        data.position = ev.position;
        data.delta = ev.position - last_;
        data.pressPosition = pressPos_;
        switch (ev.phase) {
            case PointerPhase::Down: {
                in.pointerIsDown = true;
                in.pointer = ev.position;
                pressPos_ = ev.position;
                data.pressPosition = ev.position;
                data.delta = glm::vec2(0.0f);
                GameObject* hit = RaycastTop(engine, ev.position);
                EndEditUnlessOn(hit);
                pressed_ = hit;
                handler_ = FindHandler(hit);
                if (handler_) handler_->OnPointerDown(data);
                break;
            }
            case PointerPhase::Move:
                in.pointer = ev.position;
                if (in.pointerIsDown && handler_) handler_->OnDrag(data);
                break;
            case PointerPhase::Up: {
                in.pointer = ev.position;
                in.pointerIsDown = false;
                if (handler_) handler_->OnPointerUp(data);
                GameObject* hit = RaycastTop(engine, ev.position);
                Button* down = pressed_ ? FindButton(pressed_.get()) : nullptr;
                Button* up = hit ? FindButton(hit) : nullptr;
                if (down && down == up && down->IsInteractable()) down->Click();
                pressed_ = nullptr;
                handler_ = nullptr;
                break;
            }
        }
        last_ = ev.position;
    }
}

}  // namespace engine

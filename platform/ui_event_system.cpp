#include "platform/ui_event_system.h"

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

// Whether the object takes a press at p: one of its graphics is an enabled,
// visible raycast target and its rectangle contains p. The cheap tests come
// first, as this runs for every object of a canvas.
bool TakesPressAt(const GameObject& o, glm::vec2 p) {
    const RectTransform* rect = nullptr;
    bool target = false;
    for (auto& c : o.components()) {
        if (!rect) rect = ComponentCast<const RectTransform>(c.get());
        target = target || Target(ComponentCast<const Graphic>(c.get()));
    }
    if (!rect || !target || !rect->Contains(p)) return false;
    for (auto& c : o.components())
        if (auto* g = ComponentCast<const Graphic>(c.get()); Target(g) && Visible(o, *rect, *g)) return true;
    return false;
}

// Depth-first in drawing order; the last hit is the topmost.
void Collect(GameObject& o, glm::vec2 p, GameObject*& top) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    if (TakesPressAt(o, p) && GroupsBlockNothing(o)) top = &o;
    for (auto& ch : o.children()) Collect(*ch, p, top);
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
    GameObject* top = nullptr;
    for (auto& [order, root] : canvases) {
        GameObject* hit = nullptr;
        Collect(*root, p, hit);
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

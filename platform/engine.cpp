/*
 * Keeps a tree of objects alive and drives their components through a frame. Objects enter through
 * CreateObject or Instantiate, their components are listed in creation order, and Reconcile
 * compares each component's recorded state with its object's to decide which callback is due. Step
 * then runs starts, fixed steps, events, updates, timed calls, tweens and late updates in that
 * order. Destruction has two halves: Destroy marks and queues, and the end of the frame runs the
 * callbacks and frees. The raw pointers in the phase lists rely on this, since CompactComponents
 * must rebuild them after anything is freed and before the next pass.
 */
#include "platform/engine.h"

#include "platform/player_prefs.h"

#include <algorithm>
#include <cstdlib>

#include "platform/clone_context.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui_event_system.h"

namespace engine {

namespace {
Engine* current = nullptr;
// Bounds the catch-up after a slow frame, so that fixed steps which themselves take long cannot
// make each frame longer than the last.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// previous_ takes the old value of current before the body replaces it. Engines therefore nest:
// the inner one must be destroyed first for current to return to the outer one.
Engine::Engine()
    : tweens_(std::make_unique<TweenEngine>()), events_(std::make_unique<EventSystem>()), previous_(current) {
    current = this;
}

Engine::~Engine() {
    // Without Quit, the scene goes without callbacks.
    roots_.clear();
    // The objects go while current still names this engine, so a destructor that calls Get() finds
    // it.
    templates_.clear();
    current = previous_;
}

// Aborts when there is no engine; a caller that may run outside an engine's life should test
// Current() for null instead.
Engine& Engine::Get() {
    if (!current) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *current;
}

Engine* Engine::Current() { return current; }

// ---------------------------------------------------------------- scene ---

void Engine::LoadScene() {
    // A save that failed (a full disk) is tried again at every scene.
    PlayerPrefs::RetrySaving();
    ++sceneLoads_;
    templates_.clear();
    freedSinceCompact_ = true;
    building_ = true;
    if (definition_) definition_(*this);
    // Cleared before the callbacks below, so that what an Awake creates is activated at once
    // rather than queued for a pass that has already been taken.
    building_ = false;
    // Creation callbacks run once the whole scene exists, so that every
    // designer value set by the definition is in place before Awake.
    auto pending = std::move(deferred_);
    deferred_.clear();
    // A child built during the load may be reached twice, through its parent's tree and through
    // its own entry. The second visit does nothing, because Reconcile acts only on a difference in
    // state.
    for (auto& w : pending)
        if (auto o = w.lock()) ActivateComponents(*std::static_pointer_cast<GameObject>(o));
}

GameObject& Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(name);
    if (parent && !parent->inScene()) {
        // A child of a template is part of the template: no callbacks.
        obj->parent_ = parent;
        parent->children_.push_back(obj);
        obj->RefreshActive();
        return *obj;
    }
    obj->engine_ = this;
    obj->parent_ = parent;
    if (parent)
        parent->children_.push_back(obj);
    else
        roots_.push_back(obj);
    obj->RefreshActive();
    // Outside a load nothing is queued: each component added later goes through OnComponentAdded,
    // which reconciles it immediately.
    if (building_) deferred_.push_back(obj);
    return *obj;
}

GameObject& Engine::CreateTemplate(const std::string& name) {
    auto obj = std::make_shared<GameObject>(name);
    templates_.push_back(obj);
    return *obj;
}

// Builds a detached copy, depth first, and records each original with its copy in the context's
// map. The copy belongs to no engine until EnterScene, and no callback runs here.
std::shared_ptr<GameObject> Engine::CopyTree(const GameObject& original, CloneContext& ctx) {
    auto copy = std::make_shared<GameObject>(original.name);
    copy->layer = original.layer;
    copy->active_ = original.active_;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localRotation = original.transform_.localRotation;
    copy->transform_.localScale = original.transform_.localScale;
    ctx.map().Add(&original, copy.get());
    for (auto& c : original.components_) {
        std::shared_ptr<Component> cc = c->CloneComponent();
        cc->owner_ = copy.get();
        // The copy starts with a blank lifecycle, whatever the original has been through;
        // otherwise a copy of an awoken component would never get its own Awake and Start.
        cc->state_ = {};
        copy->components_.push_back(cc);
        ctx.map().Add(c.get(), cc.get());
    }
    for (auto& ch : original.children_) {
        auto cch = CopyTree(*ch, ctx);
        cch->parent_ = copy.get();
        copy->children_.push_back(cch);
    }
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent, const glm::vec3& position,
                                const glm::quat& rotation) {
    return Instantiate(original, parent, &position, &rotation);
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent, const glm::vec3* position,
                                const glm::quat* rotation) {
    std::shared_ptr<GameObject> copy;
    {
        CloneContext ctx;
        copy = CopyTree(original, ctx);
        // Waits until the whole tree is copied, as a component may refer to an object that comes
        // later in it. The context ends with this block, before any Awake can start another
        // Instantiate.
        ctx.RemapAll();
    }
    copy->parent_ = parent;
    if (parent)
        parent->children_.push_back(copy);
    else
        roots_.push_back(copy);
    copy->RefreshActive();
    // The pose is a world one, so it is applied after the parent is set, and before activation so
    // that Awake already sees it.
    if (position) copy->transform_.SetPosition(*position);
    if (rotation) copy->transform_.SetRotation(*rotation);
    EnterScene(*copy);
    if (building_)
        deferred_.push_back(copy);
    else
        ActivateComponents(*copy);
    return *copy;
}

// Registers an object's components before those of its children, so within a copied tree parents
// update ahead of their children.
void Engine::EnterScene(GameObject& o) {
    o.engine_ = this;
    for (auto& c : o.components_) {
        AddToPhaseLists(*c);
        components_.push_back(c);
        componentPtrs_.push_back(c.get());
    }
    for (auto& ch : o.children_) EnterScene(*ch);
}

// The component must already be owned by a shared pointer: without an owner its weak pointer would
// count as expired, and the next compaction would drop it.
void Engine::OnComponentAdded(Component& c) {
    AddToPhaseLists(c);
    components_.push_back(c.weak_from_this());
    componentPtrs_.push_back(&c);
    if (!building_) Reconcile(c);  // during a load, the deferred pass does it
}

// Brings one component in line with its object's state: a first Awake once
// the object is active, then OnEnable or OnDisable as its effective state
// (active and enabled) requires.
void Engine::Reconcile(Component& c) {
    if (c.owner_->activeInHierarchy() && !c.state_.awoken) {
        // Each flag is set before its callback, so a callback that changes the active or enabled
        // state and comes back here does not run twice. Awake needs only an active object; a
        // disabled component gets it too.
        c.state_.awoken = true;
        pendingStart_.push_back(c.weak_from_this());
        startsDue_ = true;
        c.Awake();
    }
    if (!c.state_.awoken) return;
    // Read after Awake, which may have disabled the component or deactivated its object; OnEnable
    // is then skipped.
    bool want = c.enabled_ && c.owner_->activeInHierarchy();
    if (want && !c.state_.enableCalled) {
        c.state_.enableCalled = true;
        c.OnEnable();
    } else if (!want && c.state_.enableCalled) {
        c.state_.enableCalled = false;
        c.OnDisable();
    }
}

void Engine::ReconcileTree(GameObject& o) {
    // Index loops and shared pointers: callbacks may add or remove components
    // and children.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        auto c = o.components_[i];
        Reconcile(*c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        auto ch = o.children_[i];
        ReconcileTree(*ch);
    }
}

void Engine::ActivateComponents(GameObject& o) {
    if (!o.activeInHierarchy() || o.destroying_) return;
    ReconcileTree(o);
}

void Engine::OnActivationChanged(GameObject& o) {
    if (!building_) ReconcileTree(o);
}

void Engine::OnEnabledChanged(Component& c) {
    startsDue_ = true;
    // A component not yet awoken needs nothing now: its enabled flag is read when its object
    // becomes active.
    if (!building_ && c.state_.awoken) Reconcile(c);
}

// Marks the whole subtree at once, so updates and Find pass over it for the rest of the frame, but
// queues only the top object. The memory stays valid until FinishDestroys.
void Engine::Destroy(GameObject& o) {
    if (o.destroying_) return;
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    if (!o.inScene()) return;  // a template: gone with the next load
    pendingDestroy_.push_back(o.weak_from_this());
}

void Engine::Destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    pendingDestroy_.push_back(c.weak_from_this());
}

void Engine::DontDestroyOnLoad(GameObject& o) {
    if (o.parent()) o.SetParent(nullptr, true);  // only whole roots survive
    o.dontDestroyOnLoad_ = true;
}

// Parents hear of it before their children, and OnDisable comes before OnDestroy. Clearing each
// flag first means a second walk over the same object calls nothing again; a component that never
// awoke gets neither callback.
void Engine::RunDestroyCallbacks(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        auto c = o.components_[i];
        c->destroying_ = true;
        if (c->state_.enableCalled) {
            c->state_.enableCalled = false;
            c->OnDisable();
        }
        if (c->state_.awoken) {
            c->state_.awoken = false;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        auto ch = o.children_[i];
        RunDestroyCallbacks(*ch);
    }
}

void Engine::DestroyNow(GameObject& o) {
    freedSinceCompact_ = true;
    o.destroying_ = true;
    RunDestroyCallbacks(o);
    // Holds the object while its parent or the root list lets go of it, since theirs may be the
    // last reference and engine_ is still written below.
    std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(o.shared_from_this());
    if (o.parent_) {
        o.parent_->RemoveChild(&o);
        o.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), keep), roots_.end());
    }
    o.engine_ = nullptr;
}

void Engine::FinishDestroys() {
    // Destruction callbacks may destroy more objects: loop until none is left.
    while (!pendingDestroy_.empty()) {
        // Taken out of the member first, so that a Destroy called from a callback goes into a
        // fresh list for the next round instead of changing the one being walked.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : batch) {
            auto obj = w.lock();
            // Already freed, for example a child queued on its own whose parent came earlier in
            // the batch.
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj.get())) {
                if (go->engine_) DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(obj.get())) {
                if (c->state_.enableCalled) {
                    c->state_.enableCalled = false;
                    c->OnDisable();
                }
                if (c->state_.awoken) {
                    c->state_.awoken = false;
                    c->OnDestroy();
                }
                freedSinceCompact_ = true;
                auto& list = c->owner_->components_;
                list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                           list.end());
            }
        }
    }
}

// Runs the callbacks while the doomed roots are still in place, then drops them, finishes queued
// destroys and compacts the lists, all before the definition builds the new scene. Only the flag
// on a root decides what survives.
void Engine::DoReload() {
    reloadRequested_ = false;
    freedSinceCompact_ = true;
    std::vector<std::shared_ptr<GameObject>> doomed, survivors;
    for (auto& r : roots_) (r->dontDestroyOnLoad_ ? survivors : doomed).push_back(r);
    size_t before = roots_.size();
    for (auto& r : doomed) {
        r->destroying_ = true;
        RunDestroyCallbacks(*r);
    }
    // Objects created by those callbacks (appended to the roots) go too.
    for (size_t i = before; i < roots_.size(); ++i)
        (roots_[i]->dontDestroyOnLoad_ ? survivors : doomed).push_back(roots_[i]);
    roots_ = std::move(survivors);
    for (auto& r : doomed) r->engine_ = nullptr;
    doomed.clear();
    FinishDestroys();
    CompactComponents();
    LoadScene();
}

GameObject* Engine::Find(const std::string& name, bool includeInactive) {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack yields scene order, parents first: with roots A
    // (children B, C) and D, the search visits A, B, C, D. An inactive object hides its whole
    // subtree unless includeInactive is set.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && !g->activeSelf()) continue;
        if (g->name == name && !g->destroying_) return g;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// Counts inactive objects and those marked but not yet destroyed; templates are outside the roots
// and do not count.
size_t Engine::objectCount() const {
    size_t n = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        ++n;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    return n;
}

// ----------------------------------------------------------- frame loop ---

void Engine::Step(float unscaledDelta) {
    clock_.unscaledDeltaTime = unscaledDelta;
    // Game time follows the scale and real time does not: a 0.02 s frame at scale 0.5 advances
    // time by 0.01 and unscaledTime by 0.02.
    clock_.deltaTime = unscaledDelta * clock_.EffectiveScale();
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += unscaledDelta;
    ++clock_.frameCount;

    input_.BeginFrame();
    RunStarts();
    RunFixedSteps();
    events_->Process(*this);
    RunUpdates(updateList_, &Component::Update);
    invokes_.RunDue(clock_.time);
    tweens_->Update(clock_.deltaTime, unscaledDelta);
    RunUpdates(lateList_, &Component::LateUpdate);
    // Freeing waits until every pass over the phase lists is over. A reload comes after it, and
    // compaction after both, so the next frame meets no stale pointer.
    FinishDestroys();
    if (reloadRequested_) DoReload();
    CompactComponents();
    input_.EndFrame();
}

void Engine::RunStarts() {
    // Most frames nothing waiting became active: skip the walk over every
    // inactive panel's components.
    if (!startsDue_) return;
    // Cleared before the loop, so that a state change made by a Start asks for another walk next
    // frame.
    startsDue_ = false;
    // Components awoken while this runs start in the same pass; those not yet
    // active and enabled wait in the list, kept in place in their order.
    size_t kept = 0;
    // The size is read anew each time, which is how components awoken by a Start join this pass.
    // With A and C inactive and B ready, A stays at 0, B starts, C moves to 1 and the list shrinks
    // to two.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        auto obj = pendingStart_[i].lock();
        if (!obj) continue;
        auto* c = static_cast<Component*>(obj.get());
        if (c->state_.started || c->destroying_ || !c->state_.awoken) continue;
        if (!c->isActiveAndEnabled()) {
            if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
            ++kept;
            continue;
        }
        c->state_.started = true;
        c->Start();
    }
    pendingStart_.resize(kept);
}

// Spends scaled time in whole steps and carries the rest over: with a step of 0.02, a frame of
// 0.05 runs two and keeps 0.01. The small tolerance lets a sum that rounding left just short still
// count as a full step.
void Engine::RunFixedSteps() {
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= clock_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        RunUpdates(fixedList_, &Component::FixedUpdate);
        clock_.inFixedStep = false;
        ++steps;
    }
    // At the limit the backlog is dropped: with a step of 0.02, a one-second frame runs 8 of its
    // 50 steps and the other 42 never happen.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;
}

void Engine::RunUpdates(const std::vector<Component*>& list, void (Component::*phase)()) {
    // Components are only freed at the end of a frame, after which the lists
    // are compacted, so every pointer here is valid. Components created during
    // this pass wait for the next frame.
    size_t n = list.size();
    // Indexed rather than iterated, because a callback that creates components can make the list
    // reallocate.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->state_.started && !c->destroying_ && c->isActiveAndEnabled()) (c->*phase)();
    }
}

// The answer is kept in phases_, from which CompactComponents refills the lists.
void Engine::AddToPhaseLists(Component& c) {
    c.phases_ = c.Phases();
    if (c.phases_ & Component::kUpdate) updateList_.push_back(&c);
    if (c.phases_ & Component::kFixedUpdate) fixedList_.push_back(&c);
    if (c.phases_ & Component::kLateUpdate) lateList_.push_back(&c);
}

void Engine::CompactComponents() {
    if (!freedSinceCompact_) return;
    freedSinceCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        // The order of the tests matters: the raw pointer may be followed only once the weak one
        // shows that the component is still alive. The two vectors run in parallel and must be
        // moved and resized together.
        if (components_[r].expired() || componentPtrs_[r]->owner_->engine_ != this) continue;
        if (w != r) {
            components_[w] = std::move(components_[r]);
            componentPtrs_[w] = componentPtrs_[r];
        }
        ++w;
    }
    components_.resize(w);
    componentPtrs_.resize(w);
    // Rebuilt from the surviving components, which keeps creation order and so the update order.
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
    for (Component* c : componentPtrs_) {
        if (c->phases_ & Component::kUpdate) updateList_.push_back(c);
        if (c->phases_ & Component::kFixedUpdate) fixedList_.push_back(c);
        if (c->phases_ & Component::kLateUpdate) lateList_.push_back(c);
    }
}

void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    size_t n = componentPtrs_.size();
    // Every awoken component hears of the quit before anything is destroyed, so these callbacks
    // can still use the rest of the scene.
    for (size_t i = 0; i < n; ++i)
        if (!components_[i].expired() && componentPtrs_[i]->state_.awoken) componentPtrs_[i]->OnApplicationQuit();
    // A copy, as DestroyNow erases from roots_. Roots marked to survive scene loads are destroyed
    // here too.
    auto all = roots_;
    for (auto& r : all) DestroyNow(*r);
    FinishDestroys();
    CompactComponents();
    tweens_->Clear();
    invokes_.Clear();
}

}  // namespace engine

/*
 * Keeps the object tree and each node's cached active state consistent. Parents own children
 * through shared pointers and children point back with raw ones; a root in the scene is owned by
 * the engine's list. SetActive and SetParent change the flag or the tree, refresh the cache for
 * the whole subtree, and only then let the engine run callbacks.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    // Children held elsewhere may outlive this object, so their raw parent pointers are cleared.
    for (auto& ch : children_) ch->parent_ = nullptr;
}

void GameObject::RefreshActive() {
    // Uses the parent's cached value, so the parent must be refreshed first; the recursion below
    // goes from top to bottom.
    const bool active = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (active != activeInHierarchy_ && engine_) engine_->MarkStartsDue();
    activeInHierarchy_ = active;
    for (auto& c : children_) c->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActive();
    if (engine_) engine_->OnActivationChanged(*this);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) {
        if (!engine_) return 0;
        auto& r = engine_->roots();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::RemoveChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before unlinking, while the old parent still determines the world pose.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    // Keeps the object alive between leaving one owning list and joining the next.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(shared_from_this());
    if (parent_) {
        parent_->RemoveChild(this);
    } else if (engine_) {
        auto& r = engine_->roots_;
        r.erase(std::remove(r.begin(), r.end(), self), r.end());
    }
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(self);
    else if (engine_)
        engine_->roots_.push_back(self);
    RefreshActive();

    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        // A world scale of 3 under a parent of scale 2 becomes local 1.5; the floor avoids
        // dividing by a zero parent scale.
        transform_.localScale = scale / glm::max(ps, glm::vec3(1e-6f));
    }
    if (engine_ && wasActive != activeInHierarchy()) engine_->OnActivationChanged(*this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& childName) {
    if (name == childName) return this;
    for (auto& c : children_)
        if (auto* f = c->FindDescendant(childName)) return f;
    return nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    // The owner is set by now, which Reconcile needs. Template parts are not registered;
    // EnterScene does that for their copies.
    if (engine_) engine_->OnComponentAdded(*c);
}

}  // namespace engine

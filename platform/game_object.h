#pragma once
// GameObject: a named node of the scene with a transform, a render layer,
// children and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_cast.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace engine {

class Engine;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string layer = "Default";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // Kept up to date on every activation and re-parenting (read every frame
    // for every component, so it is not recomputed up the chain).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs OnEnable / OnDisable (and a first Awake) on every
    // component whose effective state changes.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const { return children_.at(i).get(); }
    int GetSiblingIndex() const;
    // Moves this object under a new parent (null: the scene root). With
    // worldPositionStays the world pose is kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* FindChild(const std::string& childName) const;  // direct children
    GameObject* FindDescendant(const std::string& childName);    // depth first, self included

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Objects in the scene get lifecycle callbacks; templates do not.
    bool inScene() const { return engine_ != nullptr; }
    bool survivesReload() const { return dontDestroyOnLoad_; }

private:
    friend class Engine;
    void Attach(std::shared_ptr<Component> c);
    void RemoveChild(GameObject* child);
    // Recomputes activeInHierarchy for this object and its descendants.
    void RefreshActive();

    Transform transform_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    GameObject* parent_ = nullptr;
    Engine* engine_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine

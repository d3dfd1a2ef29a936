#pragma once
// Component: a behaviour attached to a game object. The engine calls its
// lifecycle operations in the order documented in docs/architecture.md.
// Derive game components from Behaviour<YourType> so that Instantiate can copy
// them with their designer values.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/object.h"

namespace engine {

class GameObject;
class Transform;

struct PointerEventData {
    glm::vec2 position{0.0f};  // canvas units (of the reference screen)
    glm::vec2 delta{0.0f};     // movement since the previous pointer event
    glm::vec2 pressPosition{0.0f};
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Pointer input, delivered to the components of the object pressed (or the
    // nearest ancestor that handles it).
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}

    // Named calls of this component's own operations, on the game clock.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Runs an exposed operation now; logs an error and returns false when this
    // component has no operation of that name.
    bool CallMethod(const std::string& method);
    bool HasMethod(const std::string& method) const { return methods_.count(method) != 0; }

    virtual std::shared_ptr<Component> CloneComponent() const = 0;

    // Which per-frame callbacks the concrete class overrides, so the frame
    // loop skips the many components (images, texts, renderers) that have
    // none. Behaviour<T> works it out at compile time.
    enum Phase : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
    virtual unsigned Phases() const { return kAllPhases; }

protected:
    // Makes an operation callable by name (Invoke, InvokeRepeating).
    template <class T>
    void Expose(const std::string& method, void (T::*op)()) {
        methods_[method] = [op](Component& self) { (static_cast<T&>(self).*op)(); };
    }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    // Lifecycle state, reset for every copy.
    unsigned phases_ = kAllPhases;
    struct State {
        bool awoken = false;
        bool started = false;
        bool enableCalled = false;  // OnEnable ran without a matching OnDisable
    } state_;
    std::unordered_map<std::string, std::function<void(Component&)>> methods_;
};

// CRTP helper giving a component its copy operation.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    // `&Derived::Update` has the type of the class that declares Update: when
    // that is Component itself, nobody overrode it.
    unsigned Phases() const override {
        using Plain = void (Component::*)();
        unsigned p = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), Plain>) p |= Component::kUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), Plain>) p |= Component::kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), Plain>) p |= Component::kLateUpdate;
        return p;
    }
};

}  // namespace engine

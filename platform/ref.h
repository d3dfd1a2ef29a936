#pragma once
// Ref<T>: a non-owning reference to a game object or component. It reads as
// absent (null) once its target has been destroyed, the way references between
// components behave in common component engines.
//
// When a template is copied with Instantiate, every Ref inside the copied
// components that points into the copied hierarchy is redirected to the
// matching copy (a podium template's reference to its own buzzer cap points at
// the new podium's cap). The copy registers its Refs while a CloneContext is
// active; see clone_context.h.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/clone_context.h"
#include "platform/object.h"

namespace engine {

class CloneMap;

class RefBase {
public:
    virtual ~RefBase() = default;
    virtual void Remap(const CloneMap& map) = 0;

protected:
    static void RegisterForRemap(RefBase* ref);
};

template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(T& target) { Set(&target); }
    // Copying needs nothing of T, so a component may hold a Ref to a type its
    // header only declares.
    Ref(const Ref& other) : RefBase(), object_(other.object_), raw_(other.raw_) { RegisterForRemap(this); }
    Ref& operator=(const Ref& other) {
        object_ = other.object_;
        raw_ = other.raw_;
        return *this;
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        object_.reset();
        raw_ = nullptr;
        return *this;
    }

    T* get() const { return object_.expired() ? nullptr : static_cast<T*>(raw_); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !object_.expired() && raw_ != nullptr; }
    bool operator==(const Ref& o) const { return Target() == o.Target(); }
    bool operator==(const T* p) const { return get() == p; }

    // The copy of a component has the same type as the original, so the
    // redirection works on the common base alone.
    void Remap(const CloneMap& map) override {
        Object* target = Target();
        if (!target) return;
        if (Object* copy = map.Find(target)) {
            raw_ = copy;
            object_ = copy->weak_from_this();
        }
    }

private:
    Object* Target() const { return object_.expired() ? nullptr : raw_; }
    void Set(T* target) {
        raw_ = target ? static_cast<Object*>(target) : nullptr;
        if (raw_)
            object_ = raw_->weak_from_this();
        else
            object_.reset();
    }

    std::weak_ptr<const Object> object_;
    Object* raw_ = nullptr;
};

}  // namespace engine


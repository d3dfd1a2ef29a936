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

    T* get() const { return object_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void Remap(const CloneMap& map) override;

private:
    void Set(T* target) {
        raw_ = target;
        if (target)
            object_ = static_cast<const Object*>(target)->weak_from_this();
        else
            object_.reset();
    }

    std::weak_ptr<const Object> object_;
    T* raw_ = nullptr;
};

}  // namespace engine

#include "platform/clone_context.h"

namespace engine {
template <class T>
void Ref<T>::Remap(const CloneMap& map) {
    T* target = get();
    if (!target) return;
    Object* copy = map.Find(static_cast<const Object*>(target));
    if (copy) Set(dynamic_cast<T*>(copy));
}
}  // namespace engine

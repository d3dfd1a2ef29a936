#pragma once
// Base of everything that lives in a scene: game objects and their components.
// Objects are owned through shared pointers by the scene (or by the template
// library); everyone else holds a Ref, which reads as absent once the target
// has been destroyed.
#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // Copies keep no link to the original's ownership.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the moment Destroy was asked until the object is freed at the
    // end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroying_ = false;
};

}  // namespace engine

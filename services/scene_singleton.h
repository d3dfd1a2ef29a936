#pragma once
// SceneSingleton<T>: base of the managers reached from anywhere through
// T::Instance(). The instance is found in the scene, or created on an unnamed
// object when the scene has none, on first use; a scene reload destroys it
// like any scene object, and the next use finds or creates the new one.
//
//   class ShopManager : public engine::Behaviour<ShopManager, SceneSingleton<ShopManager>> { ... };
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ref.h"

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* alive = _instance.get()) return alive;
        auto found = engine::Engine::Get().template FindObjectsOfType<T>();
        if (found.size() >= 2)
            engine::Log::Error(fmt::format("There is more than one {} in the scene.", TypeName()));
        T* chosen = found.empty() ? &engine::Engine::Get().CreateObject("").template AddComponent<T>() : found.front();
        _instance = chosen;
        return chosen;
    }

    // The class name as written in messages ("ShopManager").
    static std::string TypeName() { return ReadableName(typeid(T).name()); }

protected:
    inline static engine::Ref<T> _instance;

private:
    static std::string ReadableName(const char* mangled) {
        int status = 0;
        char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string name = (status == 0 && plain) ? plain : mangled;
        std::free(plain);
        return name;
    }
};

#pragma once
// ComponentCast<T>(c): dynamic_cast<T*>(c), remembered per concrete class.
// Component look-ups, the IK listeners and the UI raycast cast every
// component they pass, every frame, and most of those casts fail; a failing
// dynamic_cast walks the whole class tree. Within one concrete class the
// cast always gives the same answer at the same offset, so it is worked out
// once per class (per thread) and then costs a table look-up.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace component_cast_detail {
// Offset of the T inside an object of a given concrete class from the
// pointer cast, or kNotA when the class does not derive from T.
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

// One table per pair of classes: the offset is from the C inside the object.
template <class T, class C>
std::ptrdiff_t Offset(const C* c) {
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    auto [at, added] = offsets.try_emplace(&typeid(*c), kNotA);
    if (added) {
        if (const T* t = dynamic_cast<const T*>(c))
            at->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
    }
    return at->second;
}
}  // namespace component_cast_detail

template <class T, class C>
T* ComponentCast(C* c) {
    static_assert(std::is_polymorphic_v<C>);
    static_assert(std::is_const_v<T> || !std::is_const_v<C>, "the cast keeps const");
    if (!c) return nullptr;
    using Bytes = std::conditional_t<std::is_const_v<C>, const char, char>;
    const std::ptrdiff_t offset = component_cast_detail::Offset<std::remove_cv_t<T>, std::remove_cv_t<C>>(c);
    if (offset == component_cast_detail::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<Bytes*>(c) + offset);
}

}  // namespace engine

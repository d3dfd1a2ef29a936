#pragma once
// Extender: small vector, list and hierarchy helpers shared by the scenes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/random.h"

namespace engine {
class Transform;
struct Material;
}  // namespace engine

class Extender {
public:
    // Copies of `v` with one component replaced.
    static glm::vec3 SetX(glm::vec3 v, float value);
    static glm::vec3 SetY(glm::vec3 v, float value);
    static glm::vec3 SetZ(glm::vec3 v, float value);

    // In place, with the shared generator: for each i from the first to the
    // one before last, swap with an index drawn in [i, n).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = engine::Random::Range(i, n);
            std::swap(list[i], list[j]);
        }
    }

    // Every descendant of `trans`, not `trans` itself.
    static void ChangeLayersRecursively(engine::Transform& trans, const std::string& nameLayer);
    // Every descendant's mesh renderer, or else its skinned mesh renderer.
    static void ChangeMaterialRecursively(engine::Transform& trans, const std::shared_ptr<engine::Material>& mat);
};

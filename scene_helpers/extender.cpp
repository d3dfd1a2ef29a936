/*
 * Offers vector setters that work on a copy, so callers must use the returned value, and two
 * recursive walks that write one layer or one material to everything below a transform.
 */
#include "scene_helpers/extender.h"

#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

glm::vec3 Extender::SetX(glm::vec3 v, float value) { return {value, v.y, v.z}; }
glm::vec3 Extender::SetY(glm::vec3 v, float value) { return {v.x, value, v.z}; }
glm::vec3 Extender::SetZ(glm::vec3 v, float value) { return {v.x, v.y, value}; }

void Extender::ChangeLayersRecursively(engine::Transform& trans, const std::string& nameLayer) {
    for (auto& child : trans.gameObject().children()) {
        child->layer = nameLayer;
        ChangeLayersRecursively(child->transform(), nameLayer);
    }
}

void Extender::ChangeMaterialRecursively(engine::Transform& trans, const std::shared_ptr<engine::Material>& mat) {
    for (auto& child : trans.gameObject().children()) {
        // An object with both renderers has only its mesh renderer changed. One with neither is
        // passed over, but the walk still descends into its children.
        if (auto* mesh = child->GetComponent<engine::MeshRenderer>())
            mesh->SetSharedMaterial(mat);
        else if (auto* skinned = child->GetComponent<engine::SkinnedMeshRenderer>())
            skinned->SetSharedMaterial(mat);
        ChangeMaterialRecursively(child->transform(), mat);
    }
}

#include "platform/desktop/world_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/ui_renderer.h"

namespace engine::desktop {

namespace {
// Text sizes are rounded to a few steps so that a moving camera reuses
// rasterised text; the copy is scaled to the exact size.
int QuantisedPixelSize(float px) {
    int step = px < 24 ? 1 : px < 64 ? 4 : 8;
    return std::max(1, static_cast<int>(std::lround(px / step)) * step);
}
}  // namespace

glm::vec3 ShadeFace(const glm::vec3& color, const glm::vec3& n, const LightSetup& light) {
    float k = light.ambient + light.intensity * std::max(0.0f, glm::dot(n, light.towardLight));
    return glm::min(color * light.color * k, glm::vec3(1.0f));
}

void WorldRenderer::Draw(const WorldFrame& frame, const Viewport& viewport) {
    tris_.clear();
    billboards_.clear();
    if (!frame.camera) return;
    Projector projector(*frame.camera, viewport.origin, viewport.size);
    for (const MeshDraw& m : frame.meshes) AddMesh(m, projector, frame.light);
    for (const ParticleDraw& p : frame.particles) AddParticle(p, projector);
    for (const TextDraw& t : frame.texts) AddText(t, projector);
    auto farFirst = [](const auto& a, const auto& b) { return a.depth > b.depth; };
    // Triangles are sorted as small keys (depth, then the order they came
    // in, as a stable sort would leave them), not moved whole.
    order_.resize(tris_.size());
    for (size_t i = 0; i < tris_.size(); ++i) order_[i] = {tris_[i].depth, static_cast<uint32_t>(i)};
    std::sort(order_.begin(), order_.end(), [](const Key& a, const Key& b) {
        return a.depth > b.depth || (!(b.depth > a.depth) && a.index < b.index);
    });
    std::stable_sort(billboards_.begin(), billboards_.end(), farFirst);
    // Walk both lists far to near; texts interrupt the triangle batches.
    size_t b = 0;
    for (const Key& k : order_) {
        const Tri& t = tris_[k.index];
        for (; b < billboards_.size() && billboards_[b].depth > t.depth; ++b) {
            Flush();
            DrawBillboard(billboards_[b]);
        }
        if (t.blended != batchBlended_) Flush();
        batchBlended_ = t.blended;
        batch_.insert(batch_.end(), t.v, t.v + 3);
    }
    Flush();
    for (; b < billboards_.size(); ++b) DrawBillboard(billboards_[b]);
}

void WorldRenderer::AddMesh(const MeshDraw& mesh, const Projector& projector, const LightSetup& light) {
    if (mesh.color.a <= 0.0f) return;
    // Every primitive fits the unit box: skip meshes wholly off the view.
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = glm::vec3(mesh.model * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f));
    if (projector.Outside(corners, 8)) return;
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mesh.model)));
    for (const MeshTriangle& tri : PrimitiveMesh(mesh.kind)) {
        glm::vec3 w[3];
        for (int i = 0; i < 3; ++i) w[i] = glm::vec3(mesh.model * glm::vec4(tri.v[i], 1.0f));
        glm::vec3 n = glm::normalize(normalMatrix * tri.normal);
        if (glm::dot(n, w[0] - projector.eye()) >= 0.0f) continue;  // faces away
        projector.ProjectTriangle(w, polygon_);
        if (polygon_.empty()) continue;
        float depth = projector.ToView((w[0] + w[1] + w[2]) / 3.0f).z;
        glm::vec3 rgb = mesh.unlit ? glm::vec3(mesh.color) : ShadeFace(glm::vec3(mesh.color), n, light);
        glm::vec4 lit(rgb, mesh.color.a);
        AddPolygon(polygon_, depth, ToSdlColor(lit));
    }
}

void WorldRenderer::AddParticle(const ParticleDraw& p, const Projector& projector) {
    glm::vec3 v = projector.ToView(p.position);
    if (v.z < projector.nearClip() || p.color.a <= 0.0f) return;
    glm::vec2 c = projector.ToPixel(v);
    float h = std::max(0.5f, p.size * 0.5f * projector.PixelsPerUnit(v.z));
    polygon_.assign({{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}});
    AddPolygon(polygon_, v.z, ToSdlColor(p.color));
}

void WorldRenderer::AddText(const TextDraw& t, const Projector& projector) {
    glm::vec3 v = projector.ToView(t.position);
    if (v.z < projector.nearClip() || t.text.empty() || t.color.a <= 0.0f) return;
    billboards_.push_back({v.z, &t, projector.ToPixel(v), projector.PixelsPerUnit(v.z)});
}

void WorldRenderer::AddPolygon(const std::vector<glm::vec2>& poly, float depth, SDL_Color color) {
    auto vertex = [&](glm::vec2 p) { return SDL_Vertex{{p.x, p.y}, color, {0.0f, 0.0f}}; };
    // One winding on screen for every triangle: SDL's fill rule leaves a
    // seam between neighbours wound the opposite ways.
    glm::vec2 e1 = poly[1] - poly[0], e2 = poly[2] - poly[0];
    bool flip = e1.x * e2.y - e1.y * e2.x < 0.0f;
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        size_t b = flip ? i + 1 : i, c = flip ? i : i + 1;
        tris_.push_back({depth, color.a < 255, {vertex(poly[0]), vertex(poly[b]), vertex(poly[c])}});
    }
}

void WorldRenderer::Flush() {
    if (batch_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    batch_.clear();
}

void WorldRenderer::DrawBillboard(const Billboard& b) {
    float px = b.text->lineHeight * b.pixelsPerUnit;
    if (px < 2.0f) return;
    int size = QuantisedPixelSize(px);
    const TextCache::Entry* e = texts_.Get(b.text->text, size, b.text->bold, 0, b.text->alignment);
    if (!e) return;
    float k = px / size;
    SDL_FRect dst{b.centre.x - e->width * k * 0.5f, b.centre.y - e->height * k * 0.5f, e->width * k, e->height * k};
    SDL_Color c = ToSdlColor(b.text->color);
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

}  // namespace engine::desktop

#pragma once
// Draws the 3D studio with SDL's renderer: flat-shaded triangles lit by one
// directional light, painter's order (farthest first, by each triangle's
// centre), particles as small squares and 3D texts as billboards, all sorted
// together by depth.
#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/text_cache.h"
#include "platform/desktop/viewport.h"
#include "platform/desktop/world_frame.h"

namespace engine::desktop {

// Colour of a lit face of the given world normal.
glm::vec3 ShadeFace(const glm::vec3& color, const glm::vec3& worldNormal, const LightSetup& light);

class WorldRenderer {
public:
    WorldRenderer(SDL_Renderer* renderer, TextCache& texts) : renderer_(renderer), texts_(texts) {}

    // Draws inside the viewport; nothing without a camera.
    void Draw(const WorldFrame& frame, const Viewport& viewport);
    size_t trianglesDrawn() const { return tris_.size(); }

private:
    struct Tri {
        float depth;
        bool blended;
        SDL_Vertex v[3];
    };
    struct Key {
        float depth;
        uint32_t index;
    };
    struct Billboard {
        float depth;
        const TextDraw* text;
        glm::vec2 centre;
        float pixelsPerUnit;
    };

    void AddMesh(const MeshDraw& mesh, const Projector& projector, const LightSetup& light);
    void AddParticle(const ParticleDraw& p, const Projector& projector);
    void AddText(const TextDraw& t, const Projector& projector);
    void AddPolygon(const std::vector<glm::vec2>& polygon, float depth, SDL_Color color);
    void Flush();
    void DrawBillboard(const Billboard& b);

    SDL_Renderer* renderer_;
    TextCache& texts_;
    std::vector<Tri> tris_;
    std::vector<Key> order_;
    std::vector<Billboard> billboards_;
    std::vector<SDL_Vertex> batch_;
    bool batchBlended_ = false;
    std::vector<glm::vec2> polygon_;
};

}  // namespace engine::desktop

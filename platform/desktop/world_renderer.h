#pragma once
// Draws the 3D studio into a picture in memory: flat-shaded triangles lit by
// one directional light, hidden surfaces removed with a depth buffer, then
// what is see-through (translucent triangles and particles, 3D texts as
// billboards) blended far to near over it, each hidden where something
// opaque stands in front.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/pixel_layer.h"
#include "platform/desktop/row_workers.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/world_frame.h"

namespace engine::desktop {

// Colour of a lit face of the given world normal.
glm::vec3 ShadeFace(const glm::vec3& color, const glm::vec3& worldNormal, const LightSetup& light);

class WorldRenderer {
public:
    explicit WorldRenderer(TextCache& texts) : texts_(texts) {}

    // Fills the whole layer with the background, then draws the view over it
    // (nothing 3D without a camera), its rows shared out among the workers.
    void Draw(const WorldFrame& frame, PixelLayer& target, RowWorkers& workers);
    size_t trianglesDrawn() const { return opaque_.size() + blended_.size(); }

private:
    // A corner on screen: pixel position and 1 / view depth, which varies
    // linearly across the screen (larger is nearer).
    struct Corner {
        float x, y, w;
    };
    struct Tri {
        Corner c[3];
        uint32_t color;   // 0xAARRGGBB
        float top, bottom;  // rows it spans, so a band skips it without setting it up
        bool Misses(int first, int end) const { return bottom < float(first) || top > float(end); }
    };
    struct Billboard {
        float w;  // 1 / view depth
        const TextCache::Entry* text;
        float x, y, width, height;  // pixels
        SDL_Color color;
    };
    // A see-through item in drawing order: far first, then as they came.
    struct Key {
        float depth;
        uint32_t index;  // into blended_, or past its end into billboards_
    };

    // A picture shrunk to a grid of cells (flags and the like are drawn as
    // rows of flat cells, equal neighbours merged).
    struct PictureGrid {
        int width = 0, height = 0;
        std::vector<uint32_t> cells;  // 0xAARRGGBB, row by row from the top
    };
    void AddMesh(const MeshDraw& mesh, const Projector& projector, const LightSetup& light);
    void AddTriangle(const MeshDraw& mesh, const glm::vec3 (&v)[3], const glm::vec3& normal, const glm::vec4& color,
                     const glm::mat3& normalMatrix, const Projector& projector, const LightSetup& light);
    void AddPicture(const MeshDraw& mesh, const glm::mat3& normalMatrix, const Projector& projector,
                    const LightSetup& light);
    const PictureGrid* Picture(const std::string& path);
    void AddParticle(const ParticleDraw& p, const Projector& projector);
    void AddText(const TextDraw& t, const Projector& projector);
    void AddPolygon(float depth, uint32_t color);
    void SortBlended();
    void DrawRows(const WorldFrame& frame, int first, int end);
    template <bool kBlend>
    void Fill(const Tri& t, int first, int end);
    void DrawBillboard(const Billboard& b, int first, int end);

    TextCache& texts_;
    PixelLayer* target_ = nullptr;
    std::vector<float> depth_;  // 1 / view depth of what each pixel shows; 0 far away
    std::vector<Tri> opaque_, blended_;
    std::vector<Billboard> billboards_;
    std::vector<Key> order_;
    std::vector<float> blendedDepth_;
    std::vector<glm::vec3> polygon_;
    std::unordered_map<std::string, PictureGrid> pictures_;  // by file; empty grid: unreadable
};

}  // namespace engine::desktop

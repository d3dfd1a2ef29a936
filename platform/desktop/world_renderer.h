#pragma once
// Draws the 3D studio into a picture in memory: flat-shaded triangles lit by
// one directional light, hidden surfaces removed with a depth buffer, then
// what is see-through (translucent triangles and particles, 3D texts as
// billboards) blended far to near over it, each hidden where something
// opaque stands in front.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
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
    // `keepStill`: the view is in motion; while the camera stands still, the
    // picture of the meshes that do not move is kept between such draws and
    // only the others are drawn over it, with the same pixels as drawing all.
    void Draw(const WorldFrame& frame, PixelLayer& target, RowWorkers& workers, bool keepStill = false);
    // The share of the layer's height the camera's vertical field of view
    // spans (1 at first; less in a window taller than the portrait screen,
    // which then shows more of the studio above and below it).
    void SetFieldOfViewShare(float share);
    size_t trianglesDrawn() const { return trianglesDrawn_; }
    // Whether the last draw began from the kept picture of what stands still.
    bool drewOverStill() const { return mode_ == Mode::Over; }
    // Where the last draw may differ from the one before it into the same
    // picture (its pixels): the places of what moves, then and now, when
    // both drew over or built the same kept picture; the whole otherwise.
    bool changedWhole() const { return changedWhole_; }
    const std::vector<SDL_Rect>& changedAreas() const { return changed_; }
    // The picture drawn into last changed behind this renderer's back (it
    // was resized): the next draw into it starts afresh.
    void Forget() { lastTarget_ = nullptr; }

private:
    // A corner on screen: pixel position and 1 / view depth, which varies
    // linearly across the screen (larger is nearer).
    struct Corner {
        float x, y, w;
    };
    struct Tri {
        Corner c[3];
        uint32_t color;   // 0xAARRGGBB
        uint32_t key;     // what it belongs to: the mesh's place in the frame, particles after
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
    // Triangles [first, end) of a mesh (rows of cells of its picture), set up
    // by whichever thread takes the batch they fall in.
    struct Piece {
        uint32_t mesh, first, end;
        const PictureGrid* picture;
    };
    // Consecutive pieces set up together, in the frame's order.
    struct Batch {
        size_t firstPiece = 0, endPiece = 0;
        bool still = false;  // part of the kept picture
        std::vector<Tri> opaque, blended;
        std::vector<float> blendedDepth;
        std::vector<glm::vec3> polygon;
        float top = 0.0f, bottom = -1.0f;  // rows its opaque triangles span
        float left = 0.0f, right = -1.0f, high = 0.0f, low = -1.0f;  // what all its triangles cover
    };
    // How this draw works: all from the background; building the kept
    // picture on the way; or over it.
    enum class Mode { Plain, Build, Over };
    // The picture of what stands still, with each pixel's depth and key.
    struct StillPicture {
        bool valid = false;
        glm::ivec2 size{0};
        WorldFrame frame;             // what it shows, with the moving meshes as they were
        std::vector<uint8_t> moving;  // by mesh: drawn over the picture each time
        std::vector<uint32_t> colors, keys;
        std::vector<float> depth;
        std::vector<Tri> blended;  // the still meshes' see-through triangles, in order
        std::vector<float> blendedDepth;
        size_t opaque = 0;
    };

    Mode ChooseMode(const WorldFrame& frame, glm::ivec2 size, bool keepStill);
    void PlanBatches(const WorldFrame& frame, const Projector& projector);
    void SetUp(Batch& batch, const WorldFrame& frame, const Projector& projector);
    void AddParticles(const WorldFrame& frame, const Projector& projector);
    void CountTriangles();
    void NoteChanges(const PixelLayer& target);
    static void Bound(Batch& batch);
    void GatherBlended();
    void AddTriangle(Batch& out, uint32_t key, const MeshDraw& mesh, const glm::vec3 (&v)[3], const glm::vec3& normal,
                     const glm::vec4& color, const glm::mat3& normalMatrix, const Projector& projector,
                     const LightSetup& light);
    void AddPictureRows(Batch& out, const Piece& piece, const MeshDraw& mesh, const glm::mat3& normalMatrix,
                        const Projector& projector, const LightSetup& light);
    const PictureGrid* Picture(const std::string& path);
    void AddParticle(Batch& out, uint32_t key, const ParticleDraw& p, const Projector& projector);
    void AddText(const TextDraw& t, const Projector& projector);
    void AddPolygon(Batch& out, uint32_t key, float depth, uint32_t color);
    void SortBlended();
    void DrawRows(const WorldFrame& frame, int first, int end);
    void DrawSpan(const WorldFrame& frame, int first, int end);
    template <bool kKeyed>
    void FillBatches(int still, int first, int end);
    template <bool kBlend, bool kKeyed>
    void Fill(const Tri& t, int first, int end);
    void DrawBillboard(const Billboard& b, int first, int end);

    TextCache& texts_;
    PixelLayer* target_ = nullptr;
    std::vector<float> depth_;  // 1 / view depth of what each pixel shows; 0 far away
    std::vector<uint32_t> keys_;  // the key of what each pixel shows, where keys are kept
    Mode mode_ = Mode::Plain;
    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    std::vector<glm::mat3> normals_;  // by mesh
    std::vector<Tri> blended_;
    std::vector<float> blendedDepth_;
    std::vector<Billboard> billboards_;
    std::vector<Key> order_;
    WorldFrame last_;  // the camera, light, background and meshes drawn last
    StillPicture still_;
    size_t trianglesDrawn_ = 0;
    std::vector<SDL_Rect> moving_, lastMoving_;  // where what moves was drawn, this draw and the one before
    std::vector<SDL_Rect> changed_;
    std::vector<std::pair<int, int>> changedRows_;  // [first, end) of the rows changed_ spans, merged
    bool changedWhole_ = true;
    const PixelLayer* lastTarget_ = nullptr;  // that of the last draw over or building a kept picture
    float fovShare_ = 1.0f;
    std::unordered_map<std::string, PictureGrid> pictures_;  // by file; empty grid: unreadable
};

}  // namespace engine::desktop

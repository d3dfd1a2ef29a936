#include "platform/desktop/world_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_image.h>

#include "platform/desktop/ui_renderer.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine::desktop {

namespace {
// Text sizes are rounded to a few steps so that a moving camera reuses
// rasterised text; the copy is scaled to the exact size.
int QuantisedPixelSize(float px) {
    int step = px < 24 ? 1 : px < 64 ? 4 : 8;
    return std::max(1, static_cast<int>(std::lround(px / step)) * step);
}

uint32_t Pack(SDL_Color c) { return PackColor(c.r, c.g, c.b, c.a); }

// x * y / 255, rounded, for bytes.
inline uint32_t MulDiv255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// `src` (its alpha taken as `alpha`) over `dst`.
inline uint32_t Blend(uint32_t src, uint32_t dst, uint32_t alpha) {
    uint32_t inv = 255 - alpha, out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t s = (src >> shift) & 0xffu, d = (dst >> shift) & 0xffu;
        out |= (MulDiv255(s, alpha) + MulDiv255(d, inv)) << shift;
    }
    return out;
}

// Where the edge from `p` to `q` (p above q) crosses the row at height y.
// Both triangles along an edge order its ends the same way, so they find
// the same x and share the pixels between them without gap or overlap.
inline float EdgeX(const float* p, const float* q, float y) { return p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]); }

inline bool Above(const float* a, const float* b) { return a[1] < b[1] || (a[1] == b[1] && a[0] < b[0]); }

// Pixel index range [first, end) whose centres lie in [from, to).
inline void Span(float from, float to, int limit, int& first, int& end) {
    from = std::clamp(from, -1.0f, float(limit) + 1.0f);
    to = std::clamp(to, -1.0f, float(limit) + 1.0f);
    first = std::max(0, static_cast<int>(std::ceil(from - 0.5f)));
    end = std::min(limit, static_cast<int>(std::ceil(to - 0.5f)));
}
}  // namespace

glm::vec3 ShadeFace(const glm::vec3& color, const glm::vec3& n, const LightSetup& light) {
    float k = light.ambient + light.intensity * std::max(0.0f, glm::dot(n, light.towardLight));
    return glm::min(color * light.color * k, glm::vec3(1.0f));
}

namespace {
constexpr uint32_t kBatchTriangles = 256;  // about this many triangles are set up together

// Views drawn alike but for what their meshes do.
bool SameView(const WorldFrame& a, const WorldFrame& b) {
    return a.camera == b.camera && a.light == b.light && a.background == b.background &&
           a.meshes.size() == b.meshes.size();
}
}  // namespace

void WorldRenderer::Draw(const WorldFrame& frame, PixelLayer& target, RowWorkers& workers, bool keepStill) {
    target_ = &target;
    depth_.resize(target.pixels.size());
    billboards_.clear();
    mode_ = ChooseMode(frame, glm::ivec2(target.width, target.height), keepStill);
    if (mode_ != Mode::Plain) keys_.resize(target.pixels.size());
    batchCount_ = 0;
    if (frame.camera) {
        Projector projector(*frame.camera, glm::vec2(0.0f), glm::vec2(target.width, target.height),
                            fovShare_ * float(target.height));
        PlanBatches(frame, projector);
        workers.Run(int(batchCount_), 1, [&](int first, int end) {
            for (int i = first; i < end; ++i) SetUp(batches_[size_t(i)], frame, projector);
        });
        // Particles last, as they came, then the texts (their pictures are
        // made on this thread).
        AddParticles(frame, projector);
        for (const TextDraw& t : frame.texts) AddText(t, projector);
    }
    GatherBlended();
    SortBlended();
    CountTriangles();
    NoteChanges(target);
    workers.Run(target.height, [&](int first, int end) { DrawRows(frame, first, end); });
    if (mode_ == Mode::Build) still_.valid = true;
    last_.camera = frame.camera;
    last_.light = frame.light;
    last_.background = frame.background;
    last_.meshes = frame.meshes;
}

void WorldRenderer::SetFieldOfViewShare(float share) {
    if (share == fovShare_) return;
    fovShare_ = share;
    still_.valid = false;  // drawn through another projection
    Forget();
}

// The particles as the last batch, keyed after every mesh.
void WorldRenderer::AddParticles(const WorldFrame& frame, const Projector& projector) {
    Batch& particles = batches_[batchCount_++];
    particles.opaque.clear();
    particles.blended.clear();
    particles.blendedDepth.clear();
    particles.still = false;
    for (size_t i = 0; i < frame.particles.size(); ++i)
        AddParticle(particles, uint32_t(frame.meshes.size() + i), frame.particles[i], projector);
    Bound(particles);
}

// The rows the batch's opaque triangles span (for skipping it) and the
// rectangle all its triangles cover (for what changed).
void WorldRenderer::Bound(Batch& batch) {
    batch.top = batch.high = batch.left = INFINITY;
    batch.bottom = batch.low = batch.right = -INFINITY;
    for (const Tri& t : batch.opaque) {
        batch.top = std::min(batch.top, t.top);
        batch.bottom = std::max(batch.bottom, t.bottom);
    }
    batch.high = batch.top;
    batch.low = batch.bottom;
    for (const auto* list : {&batch.opaque, &batch.blended})
        for (const Tri& t : *list) {
            batch.left = std::min({batch.left, t.c[0].x, t.c[1].x, t.c[2].x});
            batch.right = std::max({batch.right, t.c[0].x, t.c[1].x, t.c[2].x});
            if (list == &batch.blended) {
                batch.high = std::min(batch.high, t.top);
                batch.low = std::max(batch.low, t.bottom);
            }
        }
}

// Over a kept picture only what moves and the texts are drawn again: the
// pixels can differ from the last such draw only where those were, then or
// now (the see-through triangles of what stands still blend over the same
// pixels as before outside them).
void WorldRenderer::NoteChanges(const PixelLayer& target) {
    const bool kept = mode_ != Mode::Plain;
    changedWhole_ = !(mode_ == Mode::Over && lastTarget_ == &target);
    lastTarget_ = kept ? &target : nullptr;
    moving_.clear();
    if (!kept) return;
    auto add = [&](float left, float top, float right, float bottom) {
        if (!(left <= right && top <= bottom)) return;  // nothing drawn
        SDL_Rect r;
        r.x = std::max(0, int(std::floor(std::max(left, -1.0f))) - 1);
        r.y = std::max(0, int(std::floor(std::max(top, -1.0f))) - 1);
        int x1 = std::min(target.width, int(std::ceil(std::min(right, float(target.width)))) + 1);
        int y1 = std::min(target.height, int(std::ceil(std::min(bottom, float(target.height)))) + 1);
        r.w = x1 - r.x;
        r.h = y1 - r.y;
        if (r.w > 0 && r.h > 0) moving_.push_back(r);
    };
    for (size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        if (!b.still) add(b.left, b.high, b.right, b.low);
    }
    for (const Billboard& b : billboards_) add(b.x, b.y, b.x + b.width, b.y + b.height);
    changed_.clear();
    if (!changedWhole_) {
        changed_ = lastMoving_;
        changed_.insert(changed_.end(), moving_.begin(), moving_.end());
    }
    lastMoving_.swap(moving_);
    // The rows those places span, merged.
    changedRows_.clear();
    for (const SDL_Rect& r : changed_) changedRows_.push_back({r.y, r.y + r.h});
    std::sort(changedRows_.begin(), changedRows_.end());
    size_t n = 0;
    for (const auto& span : changedRows_) {
        if (n > 0 && span.first <= changedRows_[n - 1].second) {
            changedRows_[n - 1].second = std::max(changedRows_[n - 1].second, span.second);
        } else {
            changedRows_[n++] = span;
        }
    }
    changedRows_.resize(n);
}

// What the frame holds, the kept picture's triangles included.
void WorldRenderer::CountTriangles() {
    trianglesDrawn_ = blended_.size() + (mode_ == Mode::Over ? still_.opaque : 0);
    for (size_t i = 0; i < batchCount_; ++i) trianglesDrawn_ += batches_[i].opaque.size();
    if (mode_ != Mode::Build) return;
    still_.opaque = 0;
    for (size_t i = 0; i < batchCount_; ++i)
        if (batches_[i].still) still_.opaque += batches_[i].opaque.size();
}

// Over the kept picture when every mesh that changed since it was made is
// drawn over it anyway; a new one when the camera stood still since the last
// draw, of the meshes that did not change since then.
WorldRenderer::Mode WorldRenderer::ChooseMode(const WorldFrame& frame, glm::ivec2 size, bool keepStill) {
    if (!keepStill || !frame.camera) return Mode::Plain;
    const std::vector<MeshDraw>& meshes = frame.meshes;
    if (still_.valid && still_.size == size && SameView(frame, still_.frame)) {
        bool kept = true;
        for (size_t i = 0; i < meshes.size() && kept; ++i) kept = still_.moving[i] || meshes[i] == still_.frame.meshes[i];
        if (kept) return Mode::Over;
    }
    still_.valid = false;
    if (!SameView(frame, last_)) return Mode::Plain;
    still_.moving.assign(meshes.size(), 0);
    bool anyStill = false;
    for (size_t i = 0; i < meshes.size(); ++i) {
        still_.moving[i] = !(meshes[i] == last_.meshes[i]);
        anyStill = anyStill || !still_.moving[i];
    }
    if (!anyStill) return Mode::Plain;
    still_.size = size;
    still_.frame.camera = frame.camera;
    still_.frame.light = frame.light;
    still_.frame.background = frame.background;
    still_.frame.meshes = meshes;
    size_t n = size_t(size.x) * size_t(size.y);
    still_.colors.resize(n);
    still_.depth.resize(n);
    still_.keys.resize(n);
    return Mode::Build;
}
// Meshes on the view cut into batches of about kBatchTriangles triangles,
// still and moving ones apart when the still picture is built; in the frame's
// order, with a batch left after them for the particles.
void WorldRenderer::PlanBatches(const WorldFrame& frame, const Projector& projector) {
    pieces_.clear();
    normals_.resize(frame.meshes.size());
    auto open = [&](bool still) {
        if (batches_.size() <= batchCount_) batches_.emplace_back();
        Batch& b = batches_[batchCount_++];
        b.firstPiece = b.endPiece = pieces_.size();
        b.still = still;
    };
    uint32_t weight = kBatchTriangles;  // of the open batch
    for (uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& mesh = frame.meshes[i];
        const bool still = mode_ != Mode::Plain && !still_.moving[i];
        if ((mode_ == Mode::Over && still) || mesh.color.a <= 0.0f) continue;
        // Every primitive fits the unit box: skip meshes wholly off the view.
        glm::vec3 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] =
                glm::vec3(mesh.model * glm::vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1.0f));
        if (projector.Outside(corners, 8)) continue;
        normals_[i] = glm::transpose(glm::inverse(glm::mat3(mesh.model)));
        const PictureGrid* picture = nullptr;
        uint32_t count = 0, each = 1;  // pieces, and triangles for each
        if (mesh.custom) {
            count = uint32_t(mesh.custom->triangles.size());
        } else if (!mesh.picture.empty() && mesh.kind == Primitive::Quad && (picture = Picture(mesh.picture))) {
            count = uint32_t(picture->height);
            each = 2 * uint32_t(picture->width);
        } else {
            count = uint32_t(PrimitiveMesh(mesh.kind).size());
        }
        for (uint32_t first = 0; first < count;) {
            if (weight >= kBatchTriangles || batches_[batchCount_ - 1].still != still) {
                open(still);
                weight = 0;
            }
            uint32_t take = std::min(count - first, std::max(1u, (kBatchTriangles - weight) / each));
            pieces_.push_back({i, first, first + take, picture});
            batches_[batchCount_ - 1].endPiece = pieces_.size();
            weight += take * each;
            first += take;
        }
    }
    if (batches_.size() <= batchCount_) batches_.emplace_back();
}

void WorldRenderer::SetUp(Batch& batch, const WorldFrame& frame, const Projector& projector) {
    batch.opaque.clear();
    batch.blended.clear();
    batch.blendedDepth.clear();
    for (size_t p = batch.firstPiece; p < batch.endPiece; ++p) {
        const Piece& piece = pieces_[p];
        const MeshDraw& mesh = frame.meshes[piece.mesh];
        const glm::mat3& normals = normals_[piece.mesh];
        if (mesh.custom) {
            const auto& tris = mesh.custom->triangles;
            for (uint32_t i = piece.first; i < piece.end; ++i)
                AddTriangle(batch, piece.mesh, mesh, tris[i].v, tris[i].normal, tris[i].color * mesh.color, normals,
                            projector, frame.light);
        } else if (piece.picture) {
            AddPictureRows(batch, piece, mesh, normals, projector, frame.light);
        } else {
            const auto& tris = PrimitiveMesh(mesh.kind);
            for (uint32_t i = piece.first; i < piece.end; ++i)
                AddTriangle(batch, piece.mesh, mesh, tris[i].v, tris[i].normal, mesh.color, normals, projector,
                            frame.light);
        }
    }
    Bound(batch);
}

// The see-through triangles in the frame's order: the batches' own, merged
// by key with the still meshes' kept ones when drawing over those.
void WorldRenderer::GatherBlended() {
    blended_.clear();
    blendedDepth_.clear();
    if (mode_ == Mode::Build) {
        still_.blended.clear();
        still_.blendedDepth.clear();
    }
    size_t kept = 0;
    const bool over = mode_ == Mode::Over;
    auto keep = [&](uint32_t below) {
        for (; over && kept < still_.blended.size() && still_.blended[kept].key < below; ++kept) {
            blended_.push_back(still_.blended[kept]);
            blendedDepth_.push_back(still_.blendedDepth[kept]);
        }
    };
    for (size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        for (size_t i = 0; i < batch.blended.size(); ++i) {
            const Tri& t = batch.blended[i];
            keep(t.key);
            blended_.push_back(t);
            blendedDepth_.push_back(batch.blendedDepth[i]);
            if (mode_ == Mode::Build && batch.still) {
                still_.blended.push_back(t);
                still_.blendedDepth.push_back(batch.blendedDepth[i]);
            }
        }
    }
    keep(UINT32_MAX);  // keys are places in the frame, far below this
}

// Everything there is to draw, within rows [first, end): over the kept
// picture, drawn again the last time, only the rows where something changed
// (the others hold the same pixels already).
void WorldRenderer::DrawRows(const WorldFrame& frame, int first, int end) {
    if (mode_ != Mode::Over || changedWhole_) {
        DrawSpan(frame, first, end);
        return;
    }
    for (const auto& [from, to] : changedRows_)
        if (std::max(from, first) < std::min(to, end)) DrawSpan(frame, std::max(from, first), std::min(to, end));
}

void WorldRenderer::DrawSpan(const WorldFrame& frame, int first, int end) {
    const size_t from = size_t(first) * size_t(target_->width), to = size_t(end) * size_t(target_->width);
    uint32_t* colors = target_->pixels.data();
    if (mode_ == Mode::Over) {
        std::copy(still_.colors.begin() + long(from), still_.colors.begin() + long(to), colors + from);
        std::copy(still_.depth.begin() + long(from), still_.depth.begin() + long(to), depth_.begin() + long(from));
        std::copy(still_.keys.begin() + long(from), still_.keys.begin() + long(to), keys_.begin() + long(from));
    } else {
        SDL_Color bg = ToSdlColor(glm::vec4(glm::vec3(frame.background), 1.0f));
        std::fill(colors + from, colors + to, Pack(bg));
        std::fill(depth_.begin() + long(from), depth_.begin() + long(to), 0.0f);
        if (mode_ == Mode::Build) std::fill(keys_.begin() + long(from), keys_.begin() + long(to), 0u);
    }
    if (mode_ == Mode::Plain) {
        FillBatches<false>(-1, first, end);
    } else {
        if (mode_ == Mode::Build) {
            FillBatches<true>(1, first, end);
            std::copy(colors + from, colors + to, still_.colors.begin() + long(from));
            std::copy(depth_.begin() + long(from), depth_.begin() + long(to), still_.depth.begin() + long(from));
            std::copy(keys_.begin() + long(from), keys_.begin() + long(to), still_.keys.begin() + long(from));
        }
        FillBatches<true>(0, first, end);
    }
    size_t n = blended_.size();
    for (const Key& k : order_) {
        if (k.index < n) {
            if (!blended_[k.index].Misses(first, end)) Fill<true, false>(blended_[k.index], first, end);
        } else {
            DrawBillboard(billboards_[k.index - n], first, end);
        }
    }
}

// The opaque triangles of the batches in order: the still ones (1), the
// moving ones (0) or all (-1).
template <bool kKeyed>
void WorldRenderer::FillBatches(int still, int first, int end) {
    for (size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        if ((still >= 0 && int(batch.still) != still) || batch.bottom < float(first) || batch.top > float(end)) continue;
        for (const Tri& t : batch.opaque)
            if (!t.Misses(first, end)) Fill<false, kKeyed>(t, first, end);
    }
}

void WorldRenderer::AddTriangle(Batch& out, uint32_t key, const MeshDraw& mesh, const glm::vec3 (&v)[3],
                                const glm::vec3& normal, const glm::vec4& color, const glm::mat3& normalMatrix,
                                const Projector& projector, const LightSetup& light) {
    if (color.a <= 0.0f) return;
    glm::vec3 w[3];
    for (int i = 0; i < 3; ++i) w[i] = glm::vec3(mesh.model * glm::vec4(v[i], 1.0f));
    glm::vec3 n = glm::normalize(normalMatrix * normal);
    if (glm::dot(n, w[0] - projector.eye()) >= 0.0f) return;  // faces away
    projector.ProjectTriangle(w, out.polygon);
    if (out.polygon.empty()) return;
    glm::vec3 rgb = mesh.unlit ? glm::vec3(color) : ShadeFace(glm::vec3(color), n, light);
    float depth = projector.ToView((w[0] + w[1] + w[2]) / 3.0f).z;
    AddPolygon(out, key, depth, Pack(ToSdlColor(glm::vec4(rgb, color.a))));
}

// Rows [first, end) of the quad's picture as cells, runs of one colour merged.
void WorldRenderer::AddPictureRows(Batch& out, const Piece& piece, const MeshDraw& mesh, const glm::mat3& normalMatrix,
                                   const Projector& projector, const LightSetup& light) {
    const PictureGrid& grid = *piece.picture;
    const glm::vec3 normal(0.0f, 0.0f, -1.0f);
    for (int row = int(piece.first); row < int(piece.end); ++row) {
        const uint32_t* cells = grid.cells.data() + size_t(row) * size_t(grid.width);
        float top = 0.5f - float(row) / grid.height, bottom = 0.5f - float(row + 1) / grid.height;
        for (int first = 0; first < grid.width;) {
            int end = first + 1;
            while (end < grid.width && cells[end] == cells[first]) ++end;
            uint32_t c = cells[first];
            glm::vec4 color(float((c >> 16) & 0xff) / 255.0f, float((c >> 8) & 0xff) / 255.0f, float(c & 0xff) / 255.0f,
                            float(c >> 24) / 255.0f);
            float left = -0.5f + float(first) / grid.width, right = -0.5f + float(end) / grid.width;
            const glm::vec3 a[3] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}};
            const glm::vec3 b[3] = {{left, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
            AddTriangle(out, piece.mesh, mesh, a, normal, color * mesh.color, normalMatrix, projector, light);
            AddTriangle(out, piece.mesh, mesh, b, normal, color * mesh.color, normalMatrix, projector, light);
            first = end;
        }
    }
}

// Decoded once per file and averaged down to at most 64 cells across.
const WorldRenderer::PictureGrid* WorldRenderer::Picture(const std::string& path) {
    auto [it, added] = pictures_.try_emplace(path);
    PictureGrid& grid = it->second;
    std::string tooLarge;
    if (added && !Resources::PictureFits(path, tooLarge)) {  // never decoded; the quad stays plain
        Log::Error("sprite: cannot load " + path + ": " + tooLarge + "; it is left blank");
        added = false;
    }
    if (added) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb && argb->w > 0 && argb->h > 0) {
            const int step = std::max(1, (argb->w + 63) / 64);
            grid.width = std::max(1, argb->w / step);
            grid.height = std::max(1, argb->h / step);
            for (int y = 0; y < grid.height; ++y)
                for (int x = 0; x < grid.width; ++x) {
                    uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
                    for (int sy = y * step; sy < std::min(argb->h, (y + 1) * step); ++sy) {
                        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                            sy * argb->pitch);
                        for (int sx = x * step; sx < std::min(argb->w, (x + 1) * step); ++sx, ++n)
                            for (int k = 0; k < 4; ++k) sum[k] += (src[sx] >> (8 * k)) & 0xffu;
                    }
                    uint32_t c = 0;
                    for (int k = 0; k < 4; ++k) c |= (sum[k] / std::max(1u, n)) << (8 * k);
                    grid.cells.push_back(c);
                }
        }
        if (argb) SDL_FreeSurface(argb);
        if (loaded) SDL_FreeSurface(loaded);
    }
    return grid.cells.empty() ? nullptr : &grid;
}

void WorldRenderer::AddParticle(Batch& out, uint32_t key, const ParticleDraw& p, const Projector& projector) {
    glm::vec3 v = projector.ToView(p.position);
    if (v.z < projector.nearClip() || p.color.a <= 0.0f) return;
    glm::vec2 c = projector.ToPixel(v);
    float h = std::max(0.5f, p.size * 0.5f * projector.PixelsPerUnit(v.z));
    float w = 1.0f / v.z;
    out.polygon.assign({{c.x - h, c.y - h, w}, {c.x + h, c.y - h, w}, {c.x + h, c.y + h, w}, {c.x - h, c.y + h, w}});
    AddPolygon(out, key, v.z, Pack(ToSdlColor(p.color)));
}

void WorldRenderer::AddText(const TextDraw& t, const Projector& projector) {
    glm::vec3 v = projector.ToView(t.position);
    if (v.z < projector.nearClip() || t.text.empty() || t.color.a <= 0.0f) return;
    float px = t.lineHeight * projector.PixelsPerUnit(v.z);
    if (px < 2.0f) return;
    int size = QuantisedPixelSize(px);
    const TextCache::Entry* e = texts_.Get(t.text, size, t.bold, 0, t.alignment);
    if (!e) return;
    // Too wide for its place (a long name on its plate): drawn smaller.
    const float widest = t.maxWidth * projector.PixelsPerUnit(v.z);
    if (widest > 0.0f && e->width * (px / size) > widest) {
        px *= widest / (e->width * (px / size));
        if (px < 2.0f) return;
        size = QuantisedPixelSize(px);
        e = texts_.Get(t.text, size, t.bold, 0, t.alignment);
        if (!e) return;
    }
    float k = px / size;
    glm::vec2 c = projector.ToPixel(v);
    float width = e->width * k, height = e->height * k;
    billboards_.push_back({1.0f / v.z, e, c.x - width * 0.5f, c.y - height * 0.5f, width, height, ToSdlColor(t.color)});
}

// The batch's polygon as a fan of triangles.
void WorldRenderer::AddPolygon(Batch& out, uint32_t key, float depth, uint32_t color) {
    bool blended = (color >> 24) < 255;
    auto& list = blended ? out.blended : out.opaque;
    const std::vector<glm::vec3>& polygon = out.polygon;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        Tri t{};
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = polygon[k == 0 ? 0 : i + k - 1];
            t.c[k] = {p.x, p.y, p.z};
        }
        t.color = color;
        t.key = key;
        t.top = std::min({t.c[0].y, t.c[1].y, t.c[2].y});
        t.bottom = std::max({t.c[0].y, t.c[1].y, t.c[2].y});
        list.push_back(t);
        if (blended) out.blendedDepth.push_back(depth);
    }
}

void WorldRenderer::SortBlended() {
    // Keys: translucent triangles in arrival order, then the billboards; the
    // depth of a triangle is that of its centre.
    order_.clear();
    size_t n = blended_.size();
    for (size_t i = 0; i < n; ++i) order_.push_back({blendedDepth_[i], uint32_t(i)});
    for (size_t i = 0; i < billboards_.size(); ++i) order_.push_back({1.0f / billboards_[i].w, uint32_t(n + i)});
    std::sort(order_.begin(), order_.end(), [](const Key& a, const Key& b) {
        return a.depth > b.depth || (!(b.depth > a.depth) && a.index < b.index);
    });
}

// Rows top to bottom; in each, the pixels whose centres lie between the
// triangle's edges. Opaque triangles keep what is nearest; see-through ones
// blend over what they are not hidden behind.
// With keys kept, a pixel goes to the nearest triangle, and between equally
// near ones to the greater key (of one key, the later): what drawing them all
// in the frame's order gives, whatever order they are drawn in.
template <bool kBlend, bool kKeyed>
void WorldRenderer::Fill(const Tri& t, int first, int end) {
    const float* v[3] = {&t.c[0].x, &t.c[1].x, &t.c[2].x};
    if (Above(v[1], v[0])) std::swap(v[0], v[1]);
    if (Above(v[2], v[1])) std::swap(v[1], v[2]);
    if (Above(v[1], v[0])) std::swap(v[0], v[1]);
    float e1x = v[1][0] - v[0][0], e1y = v[1][1] - v[0][1], e2x = v[2][0] - v[0][0], e2y = v[2][1] - v[0][1];
    float area = e1x * e2y - e2x * e1y;
    if (!(std::abs(area) > 1e-8f)) return;
    float dw1 = v[1][2] - v[0][2], dw2 = v[2][2] - v[0][2];
    float dwdx = (dw1 * e2y - dw2 * e1y) / area, dwdy = (dw2 * e1x - dw1 * e2x) / area;
    PixelLayer& out = *target_;
    int yFirst, yEnd;
    Span(v[0][1], v[2][1], out.height, yFirst, yEnd);
    yFirst = std::max(yFirst, first);
    yEnd = std::min(yEnd, end);
    uint32_t alpha = t.color >> 24;
    for (int y = yFirst; y < yEnd; ++y) {
        float yc = float(y) + 0.5f;
        float a = EdgeX(v[0], v[2], yc);
        float b = yc < v[1][1] ? EdgeX(v[0], v[1], yc) : EdgeX(v[1], v[2], yc);
        if (b < a) std::swap(a, b);
        int xFirst, xEnd;
        Span(a, b, out.width, xFirst, xEnd);
        if (xFirst >= xEnd) continue;
        float w = v[0][2] + dwdx * (float(xFirst) + 0.5f - v[0][0]) + dwdy * (yc - v[0][1]);
        uint32_t* px = out.row(y);
        float* depth = depth_.data() + size_t(y) * size_t(out.width);
        uint32_t* keys = kKeyed ? keys_.data() + size_t(y) * size_t(out.width) : nullptr;
        for (int x = xFirst; x < xEnd; ++x, w += dwdx) {
            if (w < depth[x]) continue;
            if constexpr (kBlend) {
                px[x] = Blend(t.color, px[x], alpha);
            } else if constexpr (kKeyed) {
                if (w == depth[x] && t.key < keys[x]) continue;
                px[x] = t.color;
                depth[x] = w;
                keys[x] = t.key;
            } else {
                px[x] = t.color;
                depth[x] = w;
            }
        }
    }
}

// The text's white glyphs tinted by its colour, nearest pixel of the scaled
// copy, hidden where something opaque is nearer than the text's centre.
void WorldRenderer::DrawBillboard(const Billboard& b, int first, int end) {
    const SDL_Surface* s = b.text->picture;
    PixelLayer& out = *target_;
    int xFirst, xEnd, yFirst, yEnd;
    Span(b.x, b.x + b.width, out.width, xFirst, xEnd);
    Span(b.y, b.y + b.height, out.height, yFirst, yEnd);
    yFirst = std::max(yFirst, first);
    yEnd = std::min(yEnd, end);
    float sx = float(s->w) / b.width, sy = float(s->h) / b.height;
    uint32_t tint = Pack(b.color);
    for (int y = yFirst; y < yEnd; ++y) {
        int srcY = std::min(s->h - 1, static_cast<int>((float(y) + 0.5f - b.y) * sy));
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + srcY * s->pitch);
        uint32_t* px = out.row(y);
        const float* depth = depth_.data() + size_t(y) * size_t(out.width);
        for (int x = xFirst; x < xEnd; ++x) {
            if (b.w < depth[x]) continue;
            int srcX = std::min(s->w - 1, static_cast<int>((float(x) + 0.5f - b.x) * sx));
            uint32_t alpha = MulDiv255(src[srcX] >> 24, b.color.a);
            if (alpha) px[x] = Blend(tint, px[x], alpha);
        }
    }
}

}  // namespace engine::desktop

// Meshes, projection, clipping and rows shared among threads: the arithmetic
// under the 3D picture.
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/projection.h"
#include "platform/desktop/viewport.h"
#include "platform/desktop/world_renderer.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/render_model.h"

using namespace engine;
using namespace engine::desktop;

namespace {

const struct {
    const char* name;
    Primitive kind;
    bool closed;
} kPrimitives[] = {
    {"cube", Primitive::Cube, true},       {"sphere", Primitive::Sphere, true}, {"cylinder", Primitive::Cylinder, true},
    {"capsule", Primitive::Capsule, true}, {"cone", Primitive::Cone, true},     {"plane", Primitive::Plane, false},
    {"quad", Primitive::Quad, false},
};

using Corner = std::tuple<float, float, float>;
Corner Key(const glm::vec3& v) { return {v.x, v.y, v.z}; }

TEST(PrimitiveMeshes, FitTheUnitBoxFaceOutwardAndClosedOnesHaveNoCracks) {
    for (const auto& p : kPrimitives) {
        const auto& mesh = PrimitiveMesh(p.kind);
        ASSERT_FALSE(mesh.empty()) << p.name;
        // Every edge of a closed mesh is shared by exactly two triangles whose
        // corners are bit-identical: any difference shows as a seam on screen.
        std::map<std::pair<Corner, Corner>, int> edges;
        for (const MeshTriangle& t : mesh) {
            glm::vec3 centre = (t.v[0] + t.v[1] + t.v[2]) / 3.0f;
            for (const glm::vec3& v : t.v)
                EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(0.5f + 1e-6f)))) << p.name;
            EXPECT_NEAR(glm::length(t.normal), 1.0f, 1e-5f) << p.name;
            if (p.closed) {
                EXPECT_GT(glm::dot(t.normal, centre), 0.0f) << p.name << ": a face turned inwards";
            }
            for (int i = 0; i < 3; ++i) {
                Corner a = Key(t.v[i]), b = Key(t.v[(i + 1) % 3]);
                edges[std::minmax(a, b)]++;
            }
        }
        if (!p.closed) continue;
        int open = 0;
        for (auto& [edge, count] : edges) open += count != 2;
        EXPECT_EQ(open, 0) << p.name << ": edges not shared by two triangles";
    }
    EXPECT_EQ(PrimitiveMesh(Primitive::Plane).front().normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(PrimitiveMesh(Primitive::Quad).front().normal, glm::vec3(0, 0, -1));
}

TEST(Projection, AgreesWithTheEngineCameraForPointsInView) {
    Engine e;
    e.LoadScene();
    auto& cam = e.CreateObject("Camera").AddComponent<Camera>();
    cam.transform().localPosition = {1.0f, 2.0f, -5.0f};
    cam.transform().SetEulerAngles({15.0f, -20.0f, 5.0f});
    cam.fieldOfView = 50.0f;
    const glm::vec2 size(540, 960), origin(30, 0);
    Projector proj({cam.transform().position(), cam.transform().rotation(), cam.fieldOfView, cam.nearClipPlane}, origin,
                   size);
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-1, 3, 1), glm::vec3(0.5f, -1, 8)}) {
        glm::vec3 vp = cam.WorldToViewport(p, size.x / size.y);
        ASSERT_GT(vp.z, 0.0f);
        glm::vec2 expected = origin + glm::vec2(vp.x, 1.0f - vp.y) * size;  // viewport y up, pixels y down
        glm::vec2 got = proj.ToPixel(proj.ToView(p));
        EXPECT_NEAR(got.x, expected.x, 0.05f);
        EXPECT_NEAR(got.y, expected.y, 0.05f);
        EXPECT_NEAR(proj.ToView(p).z, vp.z, 1e-4f);
    }
}

// A box is off the view only when none of it can reach a pixel; a box whose
// triangles all clip away is off it whenever it lies past one edge.
TEST(Projection, BoxesWhollyPastAnEdgeOrBehindAreOffTheView) {
    CameraView cam;  // at the origin looking along +z, 60 degrees
    const glm::vec2 origin(0, 0), size(540, 960);
    Projector proj(cam, origin, size);
    auto box = [](glm::vec3 centre, float half) {
        std::vector<glm::vec3> c;
        for (int i = 0; i < 8; ++i)
            c.push_back(centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        return c;
    };
    struct Case {
        const char* what;
        glm::vec3 centre;
        float half;
        bool outside;
    } cases[] = {
        {"straight ahead", {0, 0, 5}, 0.5f, false},
        {"around the camera", {0, 0, 0}, 1.0f, false},
        {"straddling the left edge", {-1.6f, 0, 5}, 0.5f, false},
        {"behind the camera", {0, 0, -3}, 1.0f, true},
        {"far to the left", {-20, 0, 5}, 1.0f, true},
        {"far to the right", {20, 0, 5}, 1.0f, true},
        {"far above", {0, 20, 5}, 1.0f, true},
        {"far below", {0, -20, 5}, 1.0f, true},
        {"beside and behind", {-5, 0, -1}, 0.5f, true},
    };
    for (const Case& c : cases) {
        auto corners = box(c.centre, c.half);
        EXPECT_EQ(proj.Outside(corners.data(), 8), c.outside) << c.what;
        // Whatever is called outside leaves no polygon of its faces.
        if (!c.outside) continue;
        std::vector<glm::vec3> poly;
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b)
                for (int d = 0; d < 8; ++d) {
                    glm::vec3 tri[3] = {corners[a], corners[b], corners[d]};
                    proj.ProjectTriangle(tri, poly);
                    EXPECT_TRUE(poly.empty()) << c.what;
                }
    }
}

TEST(Projection, TrianglesAreClippedToTheNearPlaneAndDroppedBesideTheView) {
    CameraView cam;  // at the origin looking along +z, 60 degrees
    const glm::vec2 origin(0, 0), size(540, 960);
    Projector proj(cam, origin, size);
    std::vector<glm::vec3> poly;
    // Every corner lies on or in front of the near plane: 1 / depth in (0, 1 / near].
    auto inFront = [&] {
        for (glm::vec3 q : poly)
            if (!(q.z > 0.0f) || q.z > 1.0f / cam.nearClip + 1e-3f) return false;
        return true;
    };
    struct Case {
        const char* what;
        glm::vec3 tri[3];
        size_t points;
    } cases[] = {
        {"in view", {{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}}, 3},
        {"behind the camera", {{-1, -1, -5}, {1, -1, -5}, {0, 1, -5}}, 0},
        {"one corner behind: a quad", {{-0.1f, -0.1f, 5}, {0.1f, -0.1f, 5}, {0, 0, -5}}, 4},
        {"two corners behind: a smaller triangle", {{-0.1f, -0.1f, 5}, {0.1f, -0.1f, -5}, {0, 0, -5}}, 3},
        {"a floor passing under and behind", {{-50, -1, -50}, {50, -1, -50}, {0, -1, 50}}, 3},
        {"beside the view", {{20, -1, 5}, {22, -1, 5}, {21, 1, 5}}, 0},
    };
    for (const Case& c : cases) {
        proj.ProjectTriangle(c.tri, poly);
        EXPECT_EQ(poly.size(), c.points) << c.what;
        EXPECT_TRUE(inFront()) << c.what;
    }
    // A corner in view lands where the camera sees it, with its depth.
    proj.ProjectTriangle(cases[0].tri, poly);
    EXPECT_NEAR(poly[2].x, 270.0f, 1e-3f);
    EXPECT_NEAR(poly[2].z, 0.2f, 1e-6f);
    // The floor reaches past the bottom edge of the view.
    proj.ProjectTriangle(cases[4].tri, poly);
    float lowest = 0;
    for (glm::vec3 q : poly) lowest = std::max(lowest, q.y);
    EXPECT_GE(lowest, size.y);
}

TEST(Viewport, LetterboxesTheReferenceScreenAndConvertsBothWays) {
    Canvas::SetReferenceResolution({1080.0f, 1920.0f});  // the game's portrait screen
    struct Case {
        glm::vec2 output, origin, size;
        float scale;
    } cases[] = {
        {{540, 960}, {0, 0}, {540, 960}, 0.5f},
        {{1000, 960}, {230, 0}, {540, 960}, 0.5f},   // bars left and right
        {{540, 1200}, {0, 120}, {540, 960}, 0.5f},   // bars above and below
        {{1080, 1920}, {0, 0}, {1080, 1920}, 1.0f},
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::Letterbox(c.output);
        EXPECT_EQ(v.origin, c.origin);
        EXPECT_EQ(v.size, c.size);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.CanvasToPixel({0, 0}), c.origin + c.size * 0.5f);
        EXPECT_EQ(v.CanvasToPixel({-540, 960}), c.origin);  // top-left corner of the reference screen
        glm::vec2 p(123.0f, -456.0f);
        glm::vec2 back = v.PixelToCanvas(v.CanvasToPixel(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(Shading, FacesTowardTheLightAreBrighterAndNoneDarkerThanAmbient) {
    LightSetup light;
    light.towardLight = {0, 1, 0};
    light.ambient = 0.3f;
    light.intensity = 0.7f;
    const glm::vec3 red(1, 0, 0);
    EXPECT_NEAR(ShadeFace(red, {0, 1, 0}, light).r, 1.0f, 1e-6f);
    EXPECT_NEAR(ShadeFace(red, {0, -1, 0}, light).r, 0.3f, 1e-6f);
    EXPECT_NEAR(ShadeFace(red, glm::normalize(glm::vec3(1, 1, 0)), light).r, 0.3f + 0.7f * std::sqrt(0.5f), 1e-5f);
    light.color = {0.5f, 1, 1};
    EXPECT_NEAR(ShadeFace(red, {0, 1, 0}, light).r, 0.5f, 1e-6f);
}

}  // namespace

namespace {
using engine::desktop::RowWorkers;

TEST(RowWorkers, EveryRowIsWorkedOnceWhateverTheRowsAndThreads) {
    for (int helpers : {0, 1, 3, 7})
        for (int rows : {0, 1, 31, 64, 100, 961}) {
            RowWorkers workers(helpers);
            std::vector<int> seen(size_t(rows), 0);
            for (int round = 0; round < 3; ++round)
                workers.Run(rows, [&](int first, int end) {
                    for (int y = first; y < end; ++y) ++seen[size_t(y)];
                });
            for (int y = 0; y < rows; ++y) ASSERT_EQ(seen[size_t(y)], 3) << rows << " rows, " << helpers << " helpers";
        }
}

TEST(WorldRenderer, ThePictureIsTheSameWhateverTheNumberOfThreads) {
    WorldFrame frame;
    frame.camera = CameraView{{0, 1, -2}, glm::quat(glm::radians(glm::vec3(10, 5, 0))), 60.0f, 0.3f};
    frame.background = {0.2f, 0.3f, 0.5f, 1.0f};
    for (int i = 0; i < 12; ++i) {
        MeshDraw m;
        m.kind = kPrimitives[i % 7].kind;
        m.model = glm::translate(glm::mat4(1.0f), glm::vec3(i % 4 - 1.5f, i / 4 - 1.0f, 4.0f + i % 3)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(0.9f));
        m.color = {0.1f * i, 1.0f - 0.08f * i, 0.5f, i % 3 == 0 ? 0.6f : 1.0f};
        frame.meshes.push_back(m);
    }
    frame.particles.push_back({{0, 0.5f, 3}, 0.2f, {1, 1, 0, 0.7f}});
    TextCache texts;
    std::vector<uint32_t> first;
    for (int helpers : {0, 2, 7}) {
        WorldRenderer renderer(texts);
        RowWorkers workers(helpers);
        PixelLayer layer;
        layer.Resize({270, 480});
        renderer.Draw(frame, layer, workers);
        if (first.empty()) first = layer.pixels;
        else EXPECT_TRUE(layer.pixels == first) << helpers << " helpers";
    }
}
}  // namespace

namespace {
using engine::desktop::RowWorkers;

// A studio of still boxes, with meshes that tie in depth with still ones
// (the same box in the same place, before and after them in the frame),
// one that moves across, one that starts moving half way and one that stops,
// see-through boxes still and moving, and particles.
WorldFrame StillAndMovingFrame(int t) {
    WorldFrame frame;
    frame.camera = CameraView{{0, 1, -2}, glm::quat(glm::radians(glm::vec3(10, 5, 0))), 60.0f, 0.3f};
    frame.background = {0.2f, 0.3f, 0.5f, 1.0f};
    auto box = [&](glm::vec3 at, glm::vec4 color, Primitive kind = Primitive::Cube) {
        MeshDraw m;
        m.kind = kind;
        m.model = glm::translate(glm::mat4(1.0f), at) * glm::scale(glm::mat4(1.0f), glm::vec3(0.9f));
        m.color = color;
        frame.meshes.push_back(m);
    };
    const float pulse = 0.5f + 0.04f * float(t);
    box({-1, 0, 4}, {pulse, 0, 0, 1});  // moving colour, tied with the still box after it
    box({-1, 0, 4}, {0, 1, 0, 1});
    box({1, 0, 4}, {0, 0, 1, 1});       // still, tied with the moving box after it
    box({1, 0, 4}, {1, pulse, 0, 1});
    for (int i = 0; i < 6; ++i) box({i - 2.5f, -1.2f, 5.0f + i % 2}, {0.1f * i, 0.5f, 0.8f, 1}, kPrimitives[i % 7].kind);
    box({-2.0f + 0.3f * float(t), 0.4f, 3.5f}, {1, 1, 1, 1}, Primitive::Sphere);  // crosses the still boxes
    box({0, 1.2f + (t > 6 ? 0.1f * float(t - 6) : 0.0f), 5}, {1, 0, 1, 1});        // starts moving
    box({0.5f + (t < 4 ? 0.2f * float(t) : 0.8f), 2, 6}, {0, 1, 1, 1});            // stops
    box({0, 0, 3}, {1, 1, 0, 0.5f});                                                // see-through, still
    box({0.2f * float(t) - 1.0f, 0.2f, 3.2f}, {0, 1, 0, 0.4f});                     // see-through, moving
    frame.particles.push_back({{0.1f * float(t), 0.5f, 3}, 0.3f, {1, 1, 0, 1}});
    frame.particles.push_back({{0, 0.7f, 3}, 0.2f, {1, 0, 0, 0.6f}});
    return frame;
}

TEST(WorldRenderer, KeepingWhatStandsStillDrawsTheSamePicturesAsDrawingAll) {
    TextCache texts;
    WorldRenderer kept(texts), plain(texts);
    RowWorkers workers(3), alone(0);
    PixelLayer a, b;
    a.Resize({270, 480});
    b.Resize({270, 480});
    int over = 0;
    for (int t = 0; t < 12; ++t) {
        WorldFrame frame = StillAndMovingFrame(t);
        if (t == 9) frame.camera->position.x += 0.1f;  // the camera moves once: nothing is kept
        kept.Draw(frame, a, workers, true);
        plain.Draw(frame, b, alone, false);
        over += kept.drewOverStill();
        EXPECT_EQ(kept.trianglesDrawn(), plain.trianglesDrawn()) << "frame " << t;
        ASSERT_TRUE(a.pixels == b.pixels) << "frame " << t;
    }
    EXPECT_GE(over, 5) << "the still picture was hardly used";
}
}  // namespace

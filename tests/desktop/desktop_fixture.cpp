/*
 * Draws an engine scene in a window without a display and turns the result into plain pixels that
 * tests can compare. Offscreen owns the window and the renderer; its Render draws the scene,
 * captures the window and hands the surface to Picture::From, which copies it out. Tests then read
 * the copy through CountDifferent, Near and Show. LoadDemoScene supplies a known scene, built from
 * AddMesh and AddUi, whose colours and places match the constants in the header.
 */
#include "assembly/game_identity.h"
#include "desktop_fixture.h"

#include <cstdlib>
#include <sstream>

using namespace engine;
using game::kReferenceResolution;

namespace desktop_test {

// A null surface gives an empty 0 x 0 picture, so check the size before reading a pixel. RGBA32
// fixes the byte order in memory as r, g, b, a on either endianness, which the 4 * x offsets below
// rely on.
Picture Picture::From(SDL_Surface* s) {
    Picture p;
    if (!s) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    p.width = rgba->w;
    p.height = rgba->h;
    p.pixels.reserve(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        // Rows are found by pitch, since a surface may pad each row beyond width * 4 bytes.
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < p.width; ++x)
            p.pixels.emplace_back(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
    SDL_FreeSurface(rgba);
    return p;
}

// The box excludes its right and bottom edges: centre x 100 with half 20 visits columns 80 to 119.
// Nothing is clipped, so the box must lie inside the picture.
int Picture::CountDifferent(glm::vec2 c, glm::vec2 half, desktop_test::Pixel colour, int tolerance) const {
    int n = 0;
    for (int y = int(c.y - half.y); y < int(c.y + half.y); ++y)
        for (int x = int(c.x - half.x); x < int(c.x + half.x); ++x)
            if (!Near(at(x, y), colour, tolerance)) ++n;
    return n;
}

// Compares r, g and b separately, limit included, and ignores alpha: with tolerance 6, 51 matches
// 57 but not 58.
bool Near(Pixel a, Pixel b, int tolerance) {
    glm::ivec3 d = glm::abs(glm::ivec3(a) - glm::ivec3(b));
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

std::string Show(Pixel p) {
    std::ostringstream s;
    s << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    return s.str();
}

Offscreen::Offscreen(int width, int height, int helpers) {
    engine::Canvas::SetReferenceResolution(kReferenceResolution);
    // SDL reads this variable when its video subsystem starts, so it must be set before the window
    // is created; the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = std::make_unique<desktop::DesktopWindow>(desktop::WindowOptions{width, height, "test"});
    // Uses the window's renderer, so the window comes first; the member order also destroys this
    // one before the window.
    renderer_ = std::make_unique<desktop::SceneRenderer>(window_->renderer(), helpers);
}

Picture Offscreen::Render(Engine& e) {
    renderer_->Render(e);
    return Picture::From(window_->Capture());
}

// The position is local to the parent, so {0, 0} puts a child on its parent's own position.
GameObject& AddUi(Engine& e, GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    o.layer = "UI";
    o.transform().localPosition = glm::vec3(at, 0.0f);
    o.AddComponent<RectTransform>().sizeDelta = size;
    return o;
}

MeshRenderer& AddMesh(Engine& e, const std::string& name, Mesh mesh, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    GameObject& o = e.CreateObject(name);
    o.transform().localPosition = at;
    o.transform().localScale = scale;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.SetSharedMaterial(MakeMaterial(name, color));
    return r;
}

namespace {
void BuildStudio(Engine& e) {
    auto& cam = e.CreateObject("Main Camera").AddComponent<Camera>();
    // Matches kBackground in bytes: 0.2, 0.3 and 0.5 times 255 give 51, 76.5 and 127.5, rounded to
    // 51, 77 and 128. Change both together.
    cam.backgroundColor = kBackgroundColor;
    cam.transform().localPosition = {0.0f, 1.0f, -4.0f};
    AddMesh(e, "Cube", Mesh::Cube, kCubeAt, glm::vec3(2.0f), {1, 0, 0, 1});
    AddMesh(e, "Ball", Mesh::Sphere, {-3.0f, 0.0f, 6.0f}, glm::vec3(1.5f), {0, 0, 1, 1});
    AddMesh(e, "Post", Mesh::Cylinder, {3.0f, 0.0f, 6.0f}, {1.0f, 2.0f, 1.0f}, {1, 1, 0, 1});
}

void BuildUi(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.layer = "UI";
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = kReferenceResolution;

    AddUi(e, canvas, "Badge", kImageAt, {200, 200}).AddComponent<Image>().color = {0, 1, 0, 1};

    GameObject& panel = AddUi(e, canvas, "Hidden Panel", kHiddenAt, {200, 200});
    // The image below is opaque magenta itself, so only this group alpha keeps it out of the
    // picture.
    panel.AddComponent<CanvasGroup>().alpha = 0.0f;
    AddUi(e, panel, "Hidden Image", {0, 0}, {200, 200}).AddComponent<Image>().color = {1, 0, 1, 1};

    GameObject& button = AddUi(e, canvas, "Play Button", kButtonAt, kButtonSize);
    auto& shadow = button.AddComponent<Shadow>();
    shadow.effectColor = {0, 0, 0, 1};
    shadow.effectDistance = {20, -20};
    auto& outline = button.AddComponent<Outline>();
    outline.effectColor = {1, 0.5f, 0, 1};
    outline.effectDistance = {8, 8};
    button.AddComponent<Image>().color = {1, 1, 1, 1};
    button.AddComponent<Button>();

    auto& title = AddUi(e, canvas, "Title", kTextAt, {900, 160}).AddComponent<Text>();
    title.text = "Quiz Studio";
    title.fontSize = 100;
    title.bold = true;
    title.color = {1, 1, 1, 1};
}
}  // namespace

void LoadDemoScene(Engine& e) {
    // The lambda captures nothing, so the engine can keep it and run it after this function
    // returns.
    e.SetSceneDefinition([](Engine& eng) {
        BuildStudio(eng);
        BuildUi(eng);
    });
    e.LoadScene();
}

}  // namespace desktop_test

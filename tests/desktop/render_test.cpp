// What a player sees: the demo scene drawn offscreen by the software renderer,
// checked pixel by pixel where the answer is known.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "assembly/game_identity.h"
#include "desktop_fixture.h"
#include "platform/temp_dir.h"

using namespace engine;
using game::kReferenceResolution;
using namespace engine::desktop;
using namespace desktop_test;

namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemoScene(e);
        e.Step(1.0f / 60.0f);
    }
    Picture Render() { return screen.Render(e); }
    GameObject& Canvas() { return *e.Find("Canvas"); }
    Engine e;
    Offscreen screen;
};

TEST_F(RenderTest, DemoSceneShowsEachPartWhereItBelongs) {
    Picture pic = Render();
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    struct Case {
        const char* what;
        glm::vec2 canvas;
        Pixel expected;
    } cases[] = {
        {"image centre: its colour", kImageAt, {0, 255, 0, 255}},
        {"empty corner: the camera's background", kEmptyCorner, kBackground},
        {"image under a group of alpha 0: hidden", kHiddenAt, kBackground},
        {"button centre: white", kButtonAt, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        Pixel got = pic.at(screen.Pixel(c.canvas));
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": got " << Show(got) << ", expected " << Show(c.expected);
    }
}

TEST_F(RenderTest, TextLeavesGlyphsOnTheBackgroundInsideItsRectangle) {
    Picture pic = Render();
    glm::vec2 centre = screen.Pixel(kTextAt);
    float s = screen.renderer().viewport().scale;
    int inked = pic.CountDifferent(centre, glm::vec2(450, 80) * s, kBackground);
    EXPECT_GT(inked, 500) << "title text left too few pixels";
    // Wrapped to the rectangle: nothing of it beyond the rectangle's sides.
    EXPECT_EQ(pic.CountDifferent(centre - glm::vec2(480, 0) * s, glm::vec2(25, 80) * s, kBackground), 0);
}

TEST_F(RenderTest, CubeIsDrawnInItsShadedMaterialColourAtItsProjectedCentre) {
    Picture pic = Render();
    // Straight ahead of the camera: the middle of the view.
    Pixel got = pic.at(screen.renderer().viewport().center());
    EXPECT_GT(got.r, 100) << Show(got);
    EXPECT_LT(got.g, 20) << Show(got);
    EXPECT_LT(got.b, 20) << Show(got);
}

TEST_F(RenderTest, GroupAlphaFadesEverythingUnderTheGroup) {
    auto* group = e.Find("Hidden Panel")->GetComponent<CanvasGroup>();
    struct Case {
        float alpha;
        Pixel expected;  // magenta over the background
    } cases[] = {
        {0.0f, kBackground},
        {1.0f, {255, 0, 255, 255}},
        {0.5f, {153, 38, 191, 255}},
    };
    for (const Case& c : cases) {
        group->alpha = c.alpha;
        Pixel got = Render().at(screen.Pixel(kHiddenAt));
        EXPECT_TRUE(Near(got, c.expected, 3)) << "alpha " << c.alpha << ": " << Show(got);
    }
}

TEST_F(RenderTest, ShadowAndOutlineAreDrawnBehindTheGraphicAtTheirDistances) {
    Picture pic = Render();
    float s = screen.renderer().viewport().scale;
    glm::vec2 corner = screen.Pixel(kButtonAt + glm::vec2(kButtonSize.x, -kButtonSize.y) * 0.5f);  // bottom right
    glm::vec2 topLeft = screen.Pixel(kButtonAt + glm::vec2(-kButtonSize.x, kButtonSize.y) * 0.5f);
    struct Case {
        const char* what;
        glm::vec2 pixel;
        Pixel expected;
    } cases[] = {
        {"outline beyond the top-left corner", topLeft + glm::vec2(-4, -4) * s, {255, 128, 0, 255}},
        {"shadow below and right of the outline", corner + glm::vec2(16, 16) * s, {0, 0, 0, 255}},
        {"graphic on top of both, just inside", corner + glm::vec2(-4, -4) * s, {255, 255, 255, 255}},
        {"beyond every copy", corner + glm::vec2(40, 40) * s, kBackground},
    };
    for (const Case& c : cases) {
        Pixel got = pic.at(c.pixel);
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": " << Show(got);
    }
}

TEST_F(RenderTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    e.Find("Badge")->SetActive(false);
    e.Find("Cube")->GetComponent<MeshRenderer>()->SetEnabled(false);
    Picture pic = Render();
    EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt)), kBackground));
    EXPECT_TRUE(Near(pic.at(screen.renderer().viewport().center()), kBackground));
}

TEST_F(RenderTest, FillAmountClipsTheImage) {
    auto& image = *e.Find("Badge")->GetComponent<Image>();
    image.fillAmount = 0.5f;
    const Pixel green{0, 255, 0, 255};
    struct Case {
        Image::FillMethod method;
        glm::vec2 filled, empty;  // canvas offsets from the image centre
    } cases[] = {
        {Image::FillMethod::Horizontal, {-50, 0}, {50, 0}},    // from the left
        {Image::FillMethod::Vertical, {0, -50}, {0, 50}},      // from the bottom
        {Image::FillMethod::Radial360, {-50, 0}, {50, 0}},     // from the bottom, clockwise: the left half
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        Picture pic = Render();
        EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt + c.filled)), green)) << int(c.method);
        EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt + c.empty)), kBackground)) << int(c.method);
    }
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillAmount = 0.75f;  // three quarters: all but the bottom-right quarter
    Picture pic = Render();
    EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt + glm::vec2(50, 50))), green));
    EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt + glm::vec2(50, -50))), kBackground));
}

// A label inside a popped-in pill: at scale 0 (popped out) nothing of it may
// show, not even a column of glyphs wrapped to a zero width; part way in, it
// is drawn at the pill's scale, inside the pill's shrunken rectangle.
TEST_F(RenderTest, TextFollowsItsObjectsScaleAndVanishesAtScaleZero) {
    const Pixel flat{40, 40, 90, 255};
    AddUi(e, Canvas(), "Backdrop", {0, 0}, kReferenceResolution).AddComponent<Image>().color =
        glm::vec4(glm::vec3(flat) / 255.0f, 1.0f);
    GameObject& pill = AddUi(e, Canvas(), "Pill", {0, 0}, {900, 130});
    auto& label = AddUi(e, pill, "Label", {0, 0}, {860, 120}).AddComponent<Text>();
    label.text = "SEARCHING FOR OPPONENTS...";
    label.fontSize = 60;
    label.bold = true;
    label.color = {1, 1, 1, 1};
    glm::vec2 whole(270, 480);
    struct Case {
        float scale;
        bool inked;
    } cases[] = {{0.0f, false}, {0.5f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        pill.transform().localScale = glm::vec3(c.scale);
        Picture pic = Render();
        float s = screen.renderer().viewport().scale;
        glm::vec2 half = glm::vec2(430, 60) * c.scale * s;
        int inside = pic.CountDifferent(screen.Pixel({0, 0}), half, flat);
        int all = pic.CountDifferent(whole, whole, flat);
        EXPECT_EQ(all - inside, 0) << "scale " << c.scale << ": ink outside the label's scaled rectangle";
        if (c.inked) EXPECT_GT(inside, 100) << "scale " << c.scale;
        else EXPECT_EQ(all, 0) << "popped out: nothing drawn, e.g. the centre column "
                               << Show(pic.at(screen.Pixel({0, 0})));
    }
}

// The draw list places, fades and scales each object exactly as the engine's
// own RectTransform, GroupAlpha and parent scales say, however deep it sits.
TEST_F(RenderTest, NestedObjectsAreDrawnWhereTheirRectanglesSayWithTheirGroupsFade) {
    GameObject& outer = AddUi(e, Canvas(), "Outer", {120, -80}, {600, 400});
    outer.transform().localScale = {1.5f, 0.75f, 1.0f};
    outer.AddComponent<CanvasGroup>().alpha = 0.8f;
    GameObject& middle = AddUi(e, outer, "Middle", {-40, 30}, {300, 200});
    middle.transform().localScale = {-0.5f, 2.0f, 1.0f};
    middle.GetComponent<RectTransform>()->pivot = {0.2f, 0.9f};
    auto& disabled = middle.AddComponent<CanvasGroup>();
    disabled.alpha = 0.1f;
    disabled.SetEnabled(false);
    GameObject& inner = AddUi(e, middle, "Inner", {10, -20}, {90, 60});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.AddComponent<Image>().color = {0, 0, 1, 1};
    GameObject& label = AddUi(e, inner, "Label", {5, 5}, {200, 80});
    label.transform().localScale = {0.5f, 0.5f, 1.0f};
    label.AddComponent<Text>().text = "Deep";
    GameObject& free = AddUi(e, inner, "Free", {0, 0}, {50, 50});
    auto& own = free.AddComponent<CanvasGroup>();
    own.alpha = 0.6f;
    own.ignoreParentGroups = true;
    free.AddComponent<Image>().color = {1, 1, 0, 1};

    Viewport v = Viewport::Letterbox(glm::vec2(540, 960));
    v.origin = glm::vec2(0.0f);
    std::vector<UiDraw> list;
    SpriteCache sprites;
    TextCache texts;
    UiRenderer ui(sprites, texts);
    ui.Build(e, v, list);
    auto expected = [&](GameObject& o) {
        auto* r = o.GetComponent<RectTransform>();
        glm::vec2 size = r->CanvasSize() * v.scale, centre = v.CanvasToPixel(r->CanvasCenter());
        return SDL_FRect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    };
    auto find = [&](SDL_Color c) -> const UiDraw* {
        for (const UiDraw& d : list)
            if (d.kind == UiDraw::Kind::Fill && d.color.r == c.r && d.color.g == c.g && d.color.b == c.b) return &d;
        return nullptr;
    };
    const UiDraw* blue = find({0, 0, 255, 0});
    ASSERT_NE(blue, nullptr);
    SDL_FRect want = expected(inner);
    EXPECT_EQ(blue->dst.x, want.x);
    EXPECT_EQ(blue->dst.y, want.y);
    EXPECT_EQ(blue->dst.w, want.w);
    EXPECT_EQ(blue->dst.h, want.h);
    EXPECT_EQ(blue->color.a, ToSdlColor({0, 0, 1, GroupAlpha(inner)}).a);
    EXPECT_EQ(blue->color.a, ToSdlColor({0, 0, 1, 0.8f * 0.5f}).a) << "a disabled group does not fade";
    const UiDraw* yellow = find({255, 255, 0, 0});
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->color.a, ToSdlColor({1, 1, 0, 0.6f}).a) << "a group ignoring its parents";
    want = expected(free);
    EXPECT_EQ(yellow->dst.x, want.x);
    EXPECT_EQ(yellow->dst.w, want.w);
    // The text is laid out at its own size and drawn at the product of the
    // scales above it (up to the canvas): |1.5 * -0.5 * 1 * 0.5| across.
    const UiDraw* text = nullptr;
    for (const UiDraw& d : list)
        if (d.kind == UiDraw::Kind::Copy) text = &d;
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->dst.w, text->src.w * 1.5f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(text->dst.h, text->src.h * 0.75f * 2.0f * 0.5f);
    want = expected(label);
    EXPECT_FLOAT_EQ(text->dst.x + text->dst.w * 0.5f, want.x + want.w * 0.5f);
    EXPECT_FLOAT_EQ(text->dst.y + text->dst.h * 0.5f, want.y + want.h * 0.5f);
}

// A landscape window: the 3D view fills the width (no bars over the studio),
// the UI keeps its portrait canvas in the middle.
TEST(RenderLetterbox, WideWindowShowsTheStudioAcrossItsWidthAndTheUiCentred) {
    Engine e;
    LoadDemoScene(e);
    e.Step(1.0f / 60.0f);
    Offscreen wide(1000, 960);
    Picture pic = wide.Render(e);
    EXPECT_TRUE(Near(pic.at(10, 480), kBackground)) << Show(pic.at(10, 480));
    EXPECT_TRUE(Near(pic.at(990, 480), kBackground)) << Show(pic.at(990, 480));
    // The cube straight ahead of the camera stays in the middle of the window.
    EXPECT_EQ(pic.at(500, 480).r > 150 && pic.at(500, 480).g < 80, true) << Show(pic.at(500, 480));
    // Same layout as the narrow window, shifted to the middle.
    EXPECT_NEAR(wide.Pixel(kImageAt).x, 230 + 120, 1);
    EXPECT_TRUE(Near(pic.at(wide.Pixel(kImageAt)), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(pic.at(wide.Pixel(kEmptyCorner)), kBackground));
}

// A phone taller than 9:16: the studio fills the height at the portrait
// screen's scale (the portrait picture unchanged in the middle, no bars),
// and UI outside the canvas (a panel waiting below it to slide in) stays
// hidden.
TEST(RenderLetterbox, TallWindowShowsTheStudioAboveAndBelowAndNoUiOffTheCanvas) {
    Engine e;
    LoadDemoScene(e);
    AddUi(e, *e.Find("Canvas"), "Waiting Below", {0.0f, -1060.0f}, {400.0f, 150.0f}).AddComponent<Image>().color = {1, 1, 0, 1};
    e.Step(1.0f / 60.0f);
    Offscreen portrait(540, 960), tall(540, 1170);
    const Picture normal = portrait.Render(e), pic = tall.Render(e);
    const int top = 105;  // the portrait screen's first row in the tall window
    ASSERT_NEAR(tall.Pixel({0.0f, 960.0f}).y, top, 1);
    int different = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) different += !Near(normal.at(x, y), pic.at(x, y + top), 2);
    EXPECT_LE(different, 20) << "the portrait picture moved or changed scale in the tall window";
    for (int y : {0, top - 1, top + 960, 1169}) {
        EXPECT_TRUE(Near(pic.at(10, y), kBackground)) << "row " << y << ": " << Show(pic.at(10, y));
    }
    const glm::vec2 below = tall.Pixel({0.0f, -1060.0f});
    ASSERT_GT(below.y, top + 960);
    EXPECT_FALSE(Near(pic.at(below), {255, 255, 0, 255})) << "UI drawn off its canvas";
}

// On a tall phone a plain panel across the canvas that meets its top or
// bottom (a header's backdrop, a keyboard a few units off the edge) is carried
// on to the window's edge; a narrower one or one away from the edges is not.
TEST(RenderLetterbox, TallWindowCarriesEdgeBackdropsToTheWindowsEdges) {
    Engine e;
    LoadDemoScene(e);
    GameObject& canvas = *e.Find("Canvas");
    AddUi(e, canvas, "Header", {0.0f, 860.0f}, {1080.0f, 200.0f}).AddComponent<Image>().color = {0, 0, 1, 1};
    AddUi(e, canvas, "Keyboard", {0.0f, -750.0f}, {1070.0f, 400.0f}).AddComponent<Image>().color = {1, 0, 0, 1};
    AddUi(e, canvas, "Narrow", {-300.0f, -800.0f}, {300.0f, 320.0f}).AddComponent<Image>().color = {0, 1, 0, 1};
    e.Step(1.0f / 60.0f);
    Offscreen portrait(540, 960), tall(540, 1170);
    const Picture normal = portrait.Render(e), pic = tall.Render(e);
    const int top = 105;
    EXPECT_TRUE(Near(pic.at(270, 0), {0, 0, 255, 255})) << Show(pic.at(270, 0));
    EXPECT_TRUE(Near(pic.at(400, 1169), {255, 0, 0, 255})) << Show(pic.at(400, 1169));
    EXPECT_TRUE(Near(pic.at(100, 1169), {255, 0, 0, 255})) << "a narrower panel over the carried one";
    EXPECT_TRUE(Near(pic.at(100, top + 950), {0, 255, 0, 255})) << Show(pic.at(100, top + 950));
    // The keyboard's few units off the canvas's bottom are closed too (no
    // stripe of studio between it and its carried part); above them the
    // portrait picture is the same.
    EXPECT_TRUE(Near(pic.at(400, top + 958), {255, 0, 0, 255})) << Show(pic.at(400, top + 958));
    int different = 0;
    for (int y = 0; y < 940; ++y)
        for (int x = 0; x < 540; ++x) different += !Near(normal.at(x, y), pic.at(x, y + top), 2);
    EXPECT_LE(different, 20);
}

TEST_F(RenderTest, SpritesAreDrawnFromTheirFilesTintedAndWithSilhouetteOutlines) {
    TempDir dir;
    // A picture: left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::string file = (dir / "flag.png").string();
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);

    auto sprite = std::make_shared<Sprite>(Sprite{"flag", file, 8, 4});
    GameObject& o = AddUi(e, Canvas(), "Flag", {0, 0}, {400, 200});
    auto& outline = o.AddComponent<Outline>();
    outline.effectColor = {1, 1, 0, 1};
    outline.effectDistance = {10, 10};
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    Picture pic = Render();
    struct Case {
        const char* what;
        glm::vec2 canvas;
        Pixel expected;
    } cases[] = {
        {"left half", {-100, 0}, {255, 0, 0, 255}},
        {"right half", {100, 0}, {0, 0, 255, 255}},
        {"outline in its own colour, not the picture's", {-205, 0}, {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        Pixel got = pic.at(screen.Pixel(c.canvas));
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": " << Show(got);
    }
    image.color = {0, 1, 1, 1};  // tint: red x cyan is black, blue x cyan stays blue
    pic = Render();
    EXPECT_TRUE(Near(pic.at(screen.Pixel({-100, 0})), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(pic.at(screen.Pixel({100, 0})), {0, 0, 255, 255}));
}

}  // namespace

// Designer numbers far beyond the screen (positions past 2^31 canvas units,
// sizes of 1e12, not-a-number) draw nothing of the object and leave the rest
// of the picture as it was: no wrapped pixel bounds, no giant text.
TEST_F(RenderTest, PositionsAndSizesFarBeyondTheScreenDrawNothingAndBreakNothing) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        glm::vec2 at, size;
        float fontSize;
        bool covers;  // the badge then covers the whole screen
    } cases[] = {
        {"past 2^31", {3e9f, -3e9f}, {200, 200}, 40, false},
        {"far past", {1e30f, 1e30f}, {1e30f, 1e30f}, 40, false},
        {"not a number", {nan, nan}, {nan, nan}, nan, false},
        {"huge size at the centre", {0, 0}, {1e12f, 1e12f}, 1e12f, true},
    };
    for (const Case& c : cases) {
        for (const char* name : {"Badge", "Title"}) {
            GameObject& o = *e.Find(name);
            o.transform().localPosition = glm::vec3(c.at, 0.0f);
            o.GetComponent<RectTransform>()->sizeDelta = c.size;
        }
        e.Find("Title")->GetComponent<Text>()->fontSize = c.fontSize;
        Picture pic = Render();
        if (c.covers) {
            EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt)), Pixel{0, 255, 0, 255})) << c.what;
        } else {
            EXPECT_TRUE(Near(pic.at(screen.Pixel(kImageAt)), kBackground)) << c.what;
            EXPECT_FALSE(Near(pic.at(screen.renderer().viewport().center()), kBackground)) << c.what << ": the cube";
        }
    }
}

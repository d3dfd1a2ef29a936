// Frame composition: a still frame draws nothing again, a small change draws
// only its surroundings, and either way the picture equals one drawn afresh.
#include <memory>

#include <gtest/gtest.h>

#include "desktop_fixture.h"

using namespace engine;
using namespace engine::desktop;
using namespace desktop_test;

namespace {

size_t Differences(const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n + (a.pixels.size() != b.pixels.size() ? 1 : 0);
}

class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemoScene(e);
        e.Step(1.0f / 60.0f);
        screen.Render(e);
    }
    // The same scene drawn by a renderer that has drawn nothing before, in
    // a window of its own (the screen's renderer copies only what changed to
    // its window, which must still show its last frame).
    Picture Afresh() {
        if (!afreshWindow) afreshWindow = std::make_unique<Offscreen>();
        int w = 0, h = 0;
        SDL_GetWindowSize(screen.window().window(), &w, &h);
        SDL_SetWindowSize(afreshWindow->window().window(), w, h);
        SceneRenderer fresh(afreshWindow->window().renderer());
        fresh.Render(e);
        return Picture::From(afreshWindow->window().Capture());
    }
    // A second window drawing every mesh each time (no kept picture), so
    // its motion frames compose the whole view.
    Offscreen& Everything() {
        if (!everything) {
            everything = std::make_unique<Offscreen>();
            everything->renderer().SetHalfResolutionMotion(true);
            everything->renderer().SetKeepStillPicture(false);
            everything->Render(e);
        }
        return *everything;
    }
    // Motion at half size after the first frame composes only around what
    // moves (the cube), with the pixels of composing all.
    void ExpectOnlyTheMovingPartComposed(const Picture& moving, int frame) {
        float share = screen.renderer().redrawnShare();
        if (frame == 0) {
            EXPECT_EQ(share, 1.0f) << "the first frame in motion";
        } else {
            EXPECT_GT(share, 0.0f) << frame;
            EXPECT_LT(share, 0.5f) << frame;
        }
        EXPECT_EQ(Differences(moving, Everything().Render(e)), 0u) << frame;
    }
    Engine e;
    Offscreen screen;
    std::unique_ptr<Offscreen> everything, afreshWindow;
};

TEST_F(ComposeTest, StillFrameDrawsNothingAgainAndShowsTheSamePicture) {
    Picture before = Picture::From(screen.window().Capture());
    Picture again = screen.Render(e);
    EXPECT_EQ(screen.renderer().redrawnShare(), 0.0f);
    EXPECT_EQ(Differences(before, again), 0u);
}

TEST_F(ComposeTest, ChangesDrawOnlyTheirSurroundingsAndMatchAFreshPicture) {
    struct Case {
        const char* what;
        std::function<void()> change;
        float maxShare;  // of the view drawn again
    } cases[] = {
        {"text changed", [&] { e.Find("Title")->GetComponent<Text>()->text = "Round 2"; }, 0.1f},
        {"image recoloured", [&] { e.Find("Badge")->GetComponent<Image>()->color = {1, 1, 0, 1}; }, 0.05f},
        {"an image and a text far apart recoloured: not what lies between",
         [&] {
             e.Find("Badge")->GetComponent<Image>()->color = {0, 1, 1, 1};
             e.Find("Title")->GetComponent<Text>()->color = {1, 0, 0, 1};
         },
         0.1f},
        {"image moved", [&] { e.Find("Badge")->transform().localPosition.x += 300; }, 0.1f},
        {"image hidden", [&] { e.Find("Badge")->SetActive(false); }, 0.05f},
        {"group shown", [&] { e.Find("Hidden Panel")->GetComponent<CanvasGroup>()->alpha = 0.5f; }, 0.05f},
        {"button and its effects removed", [&] { e.Find("Play Button")->SetActive(false); }, 0.1f},
        {"3D object moved: the whole view", [&] { e.Find("Cube")->transform().localPosition.x += 0.5f; }, 1.0f},
        {"camera background: the whole view",
         [&] { e.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = {0, 0, 0, 1}; }, 1.0f},
    };
    for (const Case& c : cases) {
        c.change();
        Picture incremental = screen.Render(e);
        float share = screen.renderer().redrawnShare();
        EXPECT_GT(share, 0.0f) << c.what;
        EXPECT_LE(share, c.maxShare) << c.what;
        EXPECT_EQ(Differences(incremental, Afresh()), 0u) << c.what;
    }
}

TEST_F(ComposeTest, MotionAtHalfResolutionShowsTheSceneAndSettlesToTheFullPicture) {
    screen.renderer().SetHalfResolutionMotion(true);
    Picture still = screen.Render(e);
    Everything();
    EXPECT_FALSE(screen.renderer().worldAtHalfResolution()) << "nothing moved";
    EXPECT_EQ(screen.renderer().redrawnShare(), 0.0f);

    GameObject* cube = e.Find("Cube");
    for (int frame = 0; frame < 3; ++frame) {
        cube->transform().localPosition.x += 0.05f;
        Picture moving = screen.Render(e);
        EXPECT_TRUE(screen.renderer().worldAtHalfResolution()) << frame;
        ExpectOnlyTheMovingPartComposed(moving, frame);
        Picture full = Afresh();
        struct Point {
            const char* what;
            glm::vec2 at;
        } points[] = {
            {"the cube's middle", glm::vec2(270, 480) + glm::vec2(frame * 4, 0)},
            {"the background", screen.Pixel(kEmptyCorner) + glm::vec2(4, 4)},
            {"the image", screen.Pixel(kImageAt)},
            {"the button", screen.Pixel(kButtonAt)},
        };
        for (const Point& p : points)
            EXPECT_TRUE(Near(moving.at(p.at), full.at(p.at), 8))
                << p.what << ": " << Show(moving.at(p.at)) << " vs " << Show(full.at(p.at));
        // Only edges differ from the full-size picture, but they do.
        EXPECT_GT(Differences(moving, full), 0u) << frame;
        EXPECT_LT(Differences(moving, full), moving.pixels.size() / 20) << frame;
    }
    // The next still frame is the full picture again, the same as one drawn
    // afresh, and the one after it draws nothing.
    Picture settled = screen.Render(e);
    EXPECT_FALSE(screen.renderer().worldAtHalfResolution());
    EXPECT_EQ(Differences(settled, Afresh()), 0u);
    Picture again = screen.Render(e);
    EXPECT_EQ(screen.renderer().redrawnShare(), 0.0f);
    EXPECT_EQ(Differences(again, settled), 0u);
    // A change of the UI alone after the motion also settles to the full picture.
    cube->transform().localPosition.x -= 0.05f;
    screen.Render(e);
    EXPECT_TRUE(screen.renderer().worldAtHalfResolution());
    e.Find("Title")->GetComponent<Text>()->text = "Round 3";
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
    EXPECT_FALSE(screen.renderer().worldAtHalfResolution());
}

TEST_F(ComposeTest, MotionKeepsTheUiAsDrawnAndLaysItOverTheMovingView) {
    screen.renderer().SetHalfResolutionMotion(true);
    e.Find("Hidden Panel")->GetComponent<CanvasGroup>()->alpha = 0.5f;  // translucent magenta
    screen.Render(e);
    Everything();

    GameObject* cube = e.Find("Cube");
    for (int frame = 0; frame < 4; ++frame) {
        cube->transform().localPosition.x += 0.05f;
        if (frame == 2) e.Find("Title")->GetComponent<Text>()->text = "Round 5";
        Picture moving = screen.Render(e);
        EXPECT_TRUE(screen.renderer().worldAtHalfResolution()) << frame;
        ExpectOnlyTheMovingPartComposed(moving, frame);
        float ui = screen.renderer().uiRedrawnShare();
        if (frame == 2) {
            EXPECT_GT(ui, 0.0f) << "the title changed";
            EXPECT_LE(ui, 0.1f);
        } else {
            EXPECT_EQ(ui, 0.0f) << frame << ": the UI did not change";
        }
        Picture full = Afresh();
        // Opaque UI shows its own colours exactly; translucent UI and the 3D
        // view under it come out close to the full-size picture.
        struct Point {
            const char* what;
            glm::vec2 at;
            int tolerance;
        } points[] = {
            {"the image", screen.Pixel(kImageAt), 0},
            {"the button", screen.Pixel(kButtonAt), 0},
            {"the translucent image", screen.Pixel(kHiddenAt), 3},
            {"the cube's middle", glm::vec2(270, 480) + glm::vec2(frame * 4, 0), 8},
            {"the background", screen.Pixel(kEmptyCorner) + glm::vec2(4, 4), 0},
        };
        for (const Point& p : points)
            EXPECT_TRUE(Near(moving.at(p.at), full.at(p.at), p.tolerance))
                << frame << ", " << p.what << ": " << Show(moving.at(p.at)) << " vs " << Show(full.at(p.at));
        EXPECT_TRUE(Near(moving.at(screen.Pixel(kImageAt)), Pixel(0, 255, 0, 255), 0))
            << Show(moving.at(screen.Pixel(kImageAt)));
        EXPECT_LT(Differences(moving, full), moving.pixels.size() / 20) << frame;
    }
    // The first still frame is the same as a fresh picture.
    Picture settled = screen.Render(e);
    EXPECT_FALSE(screen.renderer().worldAtHalfResolution());
    EXPECT_EQ(screen.renderer().uiRedrawnShare(), 0.0f);
    EXPECT_EQ(Differences(settled, Afresh()), 0u);
    // A UI change while still, then motion again: the new UI shows.
    e.Find("Badge")->GetComponent<Image>()->color = {0, 0, 1, 1};
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
    cube->transform().localPosition.x -= 0.05f;
    Picture moving = screen.Render(e);
    EXPECT_EQ(screen.renderer().uiRedrawnShare(), 0.0f);
    EXPECT_TRUE(Near(moving.at(screen.Pixel(kImageAt)), Pixel(0, 0, 255, 255), 0))
        << Show(moving.at(screen.Pixel(kImageAt)));
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
}

TEST_F(ComposeTest, TheWindowGetsOnlyWhatChangedYetAlwaysShowsTheWholePicture) {
    SDL_Renderer* r = screen.window().renderer();
    // Something else drew on the window: after Invalidate the next frame
    // puts the whole picture back.
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
    screen.renderer().Invalidate();
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
    // A small change reaches the window in place, the rest stays as it was.
    e.Find("Badge")->GetComponent<Image>()->color = {0, 0, 1, 1};
    Picture changed = screen.Render(e);
    EXPECT_LT(screen.renderer().redrawnShare(), 0.05f);
    EXPECT_EQ(Differences(changed, Afresh()), 0u);
    EXPECT_TRUE(Near(changed.at(screen.Pixel(kImageAt)), Pixel(0, 0, 255, 255)));
    // A window of another size shows the whole picture: wider, the studio
    // reaches its edges.
    SDL_SetWindowSize(screen.window().window(), 600, 960);
    Picture wider = screen.Render(e);
    ASSERT_EQ(wider.width, 600);
    EXPECT_TRUE(Near(wider.at(5, 480), kBackground)) << "the studio, no bar";
    EXPECT_EQ(Differences(wider, Afresh()), 0u);
    e.Find("Title")->GetComponent<Text>()->text = "Round 4";
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
}

namespace {
// A presenter keeping the output as the browser's canvas would, and the
// share of it put by the last frame.
class KeptOutput : public ViewPresenter {
public:
    void Begin(glm::ivec2 output, glm::ivec2 origin, bool whole, const std::vector<SDL_Rect>&) override {
        wholeNow = whole || output != size;
        if (wholeNow) picture.assign(size_t(output.x) * size_t(output.y), 0u);
        size = output;
        at = origin;
    }
    void TakeRows(const SDL_Rect& a, int first, int end, const Uint8* pixels, int pitch) override {
        for (int y = a.y + first; y < a.y + end; ++y)
            for (int x = 0; x < a.w; ++x)
                picture[size_t(y + at.y) * size_t(size.x) + size_t(a.x + at.x + x)] =
                    reinterpret_cast<const Uint32*>(pixels + (y - a.y) * pitch)[x];
    }
    void Put(const std::vector<SDL_Rect>& areas) override {
        long n = 0;
        for (const SDL_Rect& a : areas) n += long(a.w) * a.h;
        putShare = wholeNow ? 1.0f : float(n) / float(size.x * size.y);
    }
    Picture Shown() const {
        Picture p{size.x, size.y, {}};
        for (Uint32 v : picture) p.pixels.emplace_back((v >> 16) & 255u, (v >> 8) & 255u, v & 255u, 255);
        return p;
    }
    std::vector<Uint32> picture;  // ARGB8888 as composed
    glm::ivec2 size{0}, at{0};
    bool wholeNow = false;
    float putShare = 0.0f;
};
}  // namespace

// The browser's path: the picture goes to a presenter instead of the window,
// whole at first and after a new size, then only where it changed.
TEST_F(ComposeTest, APresenterShowsTheWholePictureFromOnlyWhatChanged) {
    KeptOutput kept;
    screen.renderer().SetPresenter(&kept);
    screen.Render(e);
    EXPECT_EQ(kept.putShare, 1.0f) << "everything, the first time";
    EXPECT_EQ(Differences(kept.Shown(), Afresh()), 0u);
    e.Find("Badge")->GetComponent<Image>()->color = {0, 0, 1, 1};
    screen.Render(e);
    EXPECT_LT(kept.putShare, 0.05f);
    EXPECT_EQ(Differences(kept.Shown(), Afresh()), 0u);
    for (glm::ivec2 size : {glm::ivec2(600, 960), glm::ivec2(540, 1100)}) {  // the studio wider; bars above and below
        SDL_SetWindowSize(screen.window().window(), size.x, size.y);
        screen.Render(e);
        EXPECT_EQ(kept.putShare, 1.0f) << size.x;
        EXPECT_EQ(Differences(kept.Shown(), Afresh()), 0u) << size.x;
        e.Find("Title")->GetComponent<Text>()->text = "Round " + std::to_string(size.x);
        screen.Render(e);
        EXPECT_LT(kept.putShare, 0.5f) << size.x;
        EXPECT_EQ(Differences(kept.Shown(), Afresh()), 0u) << size.x;
    }
    // Back to the window: it gets the whole picture again.
    screen.renderer().SetPresenter(nullptr);
    EXPECT_EQ(Differences(screen.Render(e), Afresh()), 0u);
}

TEST_F(ComposeTest, MotionStaysAtFullResolutionUnlessAskedFor) {
    e.Find("Cube")->transform().localPosition.x += 0.05f;
    Picture moving = screen.Render(e);
    EXPECT_FALSE(screen.renderer().worldAtHalfResolution());
    EXPECT_EQ(Differences(moving, Afresh()), 0u);
}

TEST(MergeAreas, OverlapsJoinAndManyOrLargeAreasBecomeTheWholeView) {
    const SDL_Rect view{0, 0, 100, 100};
    struct Case {
        const char* what;
        std::vector<SDL_Rect> in;
        std::vector<SDL_Rect> out;
    } cases[] = {
        {"apart stay apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        {"overlapping join", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"a chain joins through the middle", {{0, 0, 10, 10}, {20, 0, 10, 10}, {8, 0, 14, 5}}, {{0, 0, 30, 10}}},
        {"clipped to the view", {{90, 90, 20, 20}, {-5, -5, 10, 10}}, {{90, 90, 10, 10}, {0, 0, 5, 5}}},
        {"outside the view: nothing", {{200, 200, 5, 5}}, {}},
        {"more than half the view: all of it", {{0, 0, 80, 80}}, {view}},
    };
    for (const Case& c : cases) {
        auto got = MergeAreas(c.in, view);
        ASSERT_EQ(got.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SDL_RectEquals(&got[i], &c.out[i])) << c.what;
    }
    std::vector<SDL_Rect> many;
    for (int i = 0; i < 20; ++i) many.push_back({i * 5, 0, 2, 2});
    ASSERT_EQ(MergeAreas(many, view).size(), 1u);
}

TEST(UiSubtract, LeavesThePartsOutsideTheHole) {
    const SDL_FRect a{0, 0, 10, 10};
    struct Case {
        SDL_FRect hole;
        float area;  // of what is left
        size_t pieces;
    } cases[] = {
        {{2, 2, 6, 6}, 64, 4}, {{-5, -5, 30, 30}, 0, 0}, {{20, 20, 5, 5}, 100, 1}, {{5, -1, 10, 20}, 50, 1},
        {{2, 2, 6, 20}, 52, 3},
    };
    for (const Case& c : cases) {
        auto parts = Subtract(a, c.hole);
        float area = 0;
        for (auto& p : parts) area += p.w * p.h;
        EXPECT_EQ(parts.size(), c.pieces);
        EXPECT_FLOAT_EQ(area, c.area);
    }
}

}  // namespace

namespace {

// A full-screen opaque picture (the rewarded video's backdrop) hides the 3D
// view: while it is up the moving view costs nothing, and once it goes the
// view is drawn again as if afresh.
TEST_F(ComposeTest, AnOpaqueFullScreenPictureHidesTheViewUntilItGoes) {
    Canvas* canvas = e.FindObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    GameObject& cover = AddUi(e, canvas->gameObject(), "Cover", glm::vec2(0.0f), Canvas::ReferenceResolution());
    cover.AddComponent<Image>().color = {0.1f, 0.6f, 0.2f, 1.0f};
    screen.Render(e);
    for (int i = 0; i < 3; ++i) {
        e.Find("Cube")->transform().localPosition.x += 0.3f;
        Picture covered = screen.Render(e);
        EXPECT_EQ(screen.renderer().redrawnShare(), 0.0f) << "the view under the cover moved";
        EXPECT_TRUE(Near(covered.at(screen.Pixel(glm::vec2(0.0f))),
                         Pixel{26, 153, 51, 255}, 8));
    }
    cover.SetActive(false);
    Picture shown = screen.Render(e);
    EXPECT_EQ(Differences(shown, Afresh()), 0u) << "the moved view is drawn again";
}

}  // namespace

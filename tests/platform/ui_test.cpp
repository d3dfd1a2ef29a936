// UI input: which object a press reaches, canvas groups, clicks, pointer
// handlers with drag deltas, and rectangle geometry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"

using namespace engine;

// The game's portrait screen; the tests lay their UI out on it.
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture that owns a fresh engine for each test, one main canvas and a log of clicked button
// names. The buttons built here write to that log from their listeners, so a test reads the
// outcome of a press from `clicks` and needs no look into the event system.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.LoadScene();
        canvas = &MakeCanvas("Canvas", 0);
    }

    // Gives the canvas a rectangle of the full reference size. Positions in these tests count from
    // its centre, so the visible area runs from -540 to 540 in x and from -960 to 960 in y.
    GameObject& MakeCanvas(const std::string& name, int order) {
        GameObject& c = e.CreateObject(name);
        c.AddComponent<Canvas>().sortingOrder = order;
        c.AddComponent<RectTransform>().sizeDelta = kReferenceResolution;
        return c;
    }
    GameObject& MakeImage(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        GameObject& o = e.CreateObject(name, &parent);
        o.transform().localPosition = {pos, 0.0f};
        o.AddComponent<RectTransform>().sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // Puts the Button on the same object as its Image, so the image is the area a press can hit.
    // The listener keeps its own copy of `name`, because it runs long after this call has
    // returned, and it writes to the fixture through `this`.
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        auto& b = MakeImage(parent, name, pos, size).AddComponent<Button>();
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Sends the press and the release in separate frames, so the button stays held across a frame
    // boundary. Both use the same point, which makes this a plain click with no drag.
    void Tap(glm::vec2 p) {
        Input::QueuePointerDown(p);
        e.Step(kFrame);
        Input::QueuePointerUp(p);
        e.Step(kFrame);
    }
    // The clicks one tap produces, as one name (empty when none).
    std::string TapClicks(glm::vec2 p) {
        clicks.clear();
        Tap(p);
        std::string out;
        // Joins with commas instead of taking the first name: if one tap wrongly clicked two
        // buttons, the result would be "A,B" and match no expected value.
        for (auto& c : clicks) out += (out.empty() ? "" : ",") + c;
        return out;
    }

    Engine e;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiTest, PressGoesToTheTopmostPressableObject) {
    // A canvas created later but sorted below the main one.
    GameObject& lowCanvas = MakeCanvas("LowCanvas", -1);
    MakeButton(lowCanvas, "Hidden", {0, -600}, {200, 200});
    MakeButton(*canvas, "Popup", {0, -600}, {200, 200});

    GameObject& back = MakeButton(*canvas, "Back", {0, 0}, {400, 400}).gameObject();
    MakeButton(back, "BackChild", {-100, 0}, {100, 100});  // spans x -150..-50
    MakeButton(*canvas, "Front", {100, 0}, {400, 400});      // later sibling: above Back and its children

    GameObject& card = MakeButton(*canvas, "Card", {300, 400}, {100, 100}).gameObject();
    MakeImage(card, "Icon", {0, 0}, {50, 50});  // the click goes to the button above it

    MakeButton(*canvas, "Under", {0, 600}, {200, 200});
    MakeImage(*canvas, "Blocker", {0, 600}, {200, 200});  // an image on top takes the press

    MakeButton(*canvas, "Below", {0, -300}, {200, 200});
    MakeButton(*canvas, "Off", {0, -300}, {200, 200}).gameObject().SetActive(false);
    auto& noGraphic = MakeButton(*canvas, "NoGraphic", {0, -300}, {200, 200});
    noGraphic.gameObject().GetComponent<Image>()->SetEnabled(false);
    auto& ghost = MakeButton(*canvas, "Ghost", {0, -300}, {200, 200});
    ghost.gameObject().GetComponent<Image>()->raycastTarget = false;
    // Controls nobody can see: shrunk to nothing (its rectangle is then a
    // point, its centre), fully transparent, or under a group at alpha 0.
    MakeButton(*canvas, "Shrunk", {0, -300}, {200, 200}).gameObject().transform().localScale = glm::vec3(0.0f);
    MakeButton(*canvas, "Clear", {0, -300}, {200, 200}).gameObject().GetComponent<Image>()->color.a = 0.0f;
    auto& faded = MakeButton(*canvas, "Faded", {0, -300}, {200, 200}).gameObject();
    faded.AddComponent<CanvasGroup>().alpha = 0.0f;
    // Pure input areas are clear on purpose and take presses, but not under
    // a group at alpha 0 (a hidden panel).
    MakeButton(*canvas, "UnderPad", {400, -700}, {200, 200});
    auto* pad = MakeButton(*canvas, "Pad", {400, -700}, {200, 200}).gameObject().GetComponent<Image>();
    pad->color.a = 0.0f;
    pad->inputArea = true;
    MakeButton(*canvas, "UnderHiddenPad", {-400, -700}, {200, 200});
    auto& hiddenPad = MakeButton(*canvas, "HiddenPad", {-400, -700}, {200, 200}).gameObject();
    hiddenPad.GetComponent<Image>()->inputArea = true;
    hiddenPad.AddComponent<CanvasGroup>().alpha = 0.0f;

    auto& label = e.CreateObject("Label", canvas);
    label.AddComponent<RectTransform>().sizeDelta = kReferenceResolution;
    label.AddComponent<Text>().text = "over everything, takes no press";

    struct Case {
        glm::vec2 at;
        std::string clicked;
    } cases[] = {
        {{-125, 0}, "BackChild"}, {{-75, 0}, "Front"}, {{-180, 0}, "Back"},  {{250, 0}, "Front"},
        {{300, 400}, "Card"},     {{0, 600}, ""},      {{0, -600}, "Popup"}, {{0, -300}, "Below"},
        {{500, 900}, ""},         {{400, -700}, "Pad"},  {{-400, -700}, "UnderHiddenPad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(TapClicks(c.at), c.clicked);
    }
    GameObject* top = e.events().RaycastTop(e, {300, 400});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "Icon");
}

TEST_F(UiTest, CanvasGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
    struct Case {
        const char* what;
        bool outerBlocks;
        bool innerGroup;  // a group on the veil that ignores its parents
        bool innerBlocks;
        std::string clicked;
    } cases[] = {
        {"blocking overlay", true, false, true, ""},
        {"overlay letting presses through", false, false, true, "Play"},
        {"inner group ignoring the outer one blocks again", false, true, true, ""},
        {"inner group not blocking", true, true, false, "Play"},
    };
    // Made before the overlay, so the veil lies on top of it and covers the tap point. Play can be
    // clicked only if the veil lets the press through.
    MakeButton(*canvas, "Play", {0, 0}, {300, 300});
    GameObject& overlay = e.CreateObject("Overlay", canvas);
    overlay.AddComponent<RectTransform>().sizeDelta = kReferenceResolution;
    auto& outer = overlay.AddComponent<CanvasGroup>();
    GameObject& veil = MakeImage(overlay, "Veil", {0, 0}, {1080, 1920});
    auto& inner = veil.AddComponent<CanvasGroup>();
    // Stays true for the whole test; the cases switch the inner group by enabling or disabling the
    // component. When it is disabled, the outer group decides for the veil. When it is enabled,
    // its own blocksRaycasts decides, whatever the outer one says.
    inner.ignoreParentGroups = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outer.blocksRaycasts = c.outerBlocks;
        inner.SetEnabled(c.innerGroup);
        inner.blocksRaycasts = c.innerBlocks;
        EXPECT_EQ(TapClicks({50, 50}), c.clicked);
    }
}

TEST_F(UiTest, NonInteractableGroupStopsClicksOfButtonsUnderIt) {
    struct Case {
        const char* what;
        bool groupInteractable;
        bool groupEnabled;
        bool ownGroup;  // the button's own group, interactable, ignoring parents
        bool buttonInteractable;
        std::string clicked;
    } cases[] = {
        {"all interactable", true, true, false, true, "Buy"},
        {"group not interactable", false, true, false, true, ""},
        {"disabled group", false, false, false, true, "Buy"},
        {"own group ignoring the parent", false, true, true, true, "Buy"},
        {"button itself not interactable", true, true, false, false, ""},
    };
    // Shares Buy's square, so it shows what happens to a refused press. The expected result is ""
    // and not "Beneath": a button that is not interactable still takes the press and does not pass
    // it down.
    MakeButton(*canvas, "Beneath", {0, 0}, {200, 200});  // never reached: the panel's button covers it
    GameObject& panel = e.CreateObject("Panel", canvas);
    panel.AddComponent<RectTransform>().sizeDelta = {600, 600};
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& buy = MakeButton(panel, "Buy", {0, 0}, {200, 200});
    auto& own = buy.gameObject().AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    // The cases share the same objects, so all four switches are set on every pass and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group.interactable = c.groupInteractable;
        group.SetEnabled(c.groupEnabled);
        own.SetEnabled(c.ownGroup);
        buy.interactable = c.buttonInteractable;
        // The expected name also serves as the expected state: a case that clicks Buy must report
        // it as interactable, and a case with an empty name must not.
        EXPECT_EQ(buy.IsInteractable(), !c.clicked.empty());
        EXPECT_EQ(TapClicks({0, 0}), c.clicked);
    }
}

TEST_F(UiTest, ClickFiresOnlyWhenReleasedOverTheButtonPressed) {
    GameObject& a = MakeButton(*canvas, "A", {-300, 0}, {200, 200}).gameObject();
    // Spans x -350..-250 around A's centre, so presses at `atA` land on the icon as well. The
    // click has to be traced from the icon up to its parent, both on the press and on the release.
    MakeImage(a, "AIcon", {0, 0}, {100, 100});
    MakeButton(*canvas, "B", {300, 0}, {200, 200});
    const glm::vec2 atA{-300, 0}, atIcon{-310, 10}, atB{300, 0}, nowhere{0, 800};
    struct Case {
        const char* what;
        std::vector<std::pair<PointerPhase, glm::vec2>> events;
        bool hideAWhilePressed;
        std::string clicked;
    } cases[] = {
        {"press and release on A", {{PointerPhase::Down, atA}, {PointerPhase::Up, atA}}, false, "A"},
        {"released on B", {{PointerPhase::Down, atA}, {PointerPhase::Up, atB}}, false, ""},
        {"dragged away and back",
         {{PointerPhase::Down, atA}, {PointerPhase::Move, atB}, {PointerPhase::Move, atA}, {PointerPhase::Up, atA}},
         false, "A"},
        {"pressed on nothing", {{PointerPhase::Down, nowhere}, {PointerPhase::Up, atA}}, false, ""},
        {"pressed on A's icon", {{PointerPhase::Down, atIcon}, {PointerPhase::Up, atA}}, false, "A"},
        {"A hidden before release", {{PointerPhase::Down, atA}, {PointerPhase::Up, atA}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        // The last case leaves A hidden, so it is shown again before each run; this keeps the
        // cases independent of their order.
        a.SetActive(true);
        for (auto& [phase, p] : c.events) {
            if (phase == PointerPhase::Down) Input::QueuePointerDown(p);
            if (phase == PointerPhase::Move) Input::QueuePointerMove(p);
            if (phase == PointerPhase::Up) {
                // Hides A before the release is queued, so the step that handles the release
                // already finds A inactive, though the press had reached it in an earlier frame.
                if (c.hideAWhilePressed) a.SetActive(false);
                Input::QueuePointerUp(p);
            }
            e.Step(kFrame);
        }
        // The first name is compared and the count is checked apart, so a double click on the
        // right button fails too.
        std::string got = clicks.empty() ? "" : clicks.front();
        EXPECT_EQ(got, c.clicked);
        EXPECT_LE(clicks.size(), 1u);
    }
}

// Records the pointer events it receives.
class DragRecorder : public Behaviour<DragRecorder> {
public:
    // A copy of the values at the moment of the call, so the sequence can be compared after
    // several frames have run.
    struct Event {
        char kind;  // 'd'own, 'm'ove (drag), 'u'p
        glm::vec2 position, delta, pressPosition;
    };
    std::vector<Event> events;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& d) override { events.push_back({'d', d.position, d.delta, d.pressPosition}); }
    void OnDrag(const PointerEventData& d) override { events.push_back({'m', d.position, d.delta, d.pressPosition}); }
    void OnPointerUp(const PointerEventData& d) override { events.push_back({'u', d.position, d.delta, d.pressPosition}); }
};

TEST_F(UiTest, PointerHandlerOnAnAncestorGetsDownDragAndUpWithDeltas) {
    GameObject& globe = e.CreateObject("Globe", canvas);
    globe.AddComponent<RectTransform>().sizeDelta = {800, 800};  // no graphic: takes no press itself
    auto& handler = globe.AddComponent<DragRecorder>();
    GameObject& earth = MakeImage(globe, "Earth", {0, 0}, {600, 600});
    // Spans 175..225 on both axes, so the press at {10, 10} misses it and hits Earth. Earth has no
    // handler, and the event climbs to Globe.
    GameObject& pin = MakeImage(earth, "Pin", {200, 200}, {50, 50});
    auto& pinHandler = pin.AddComponent<DragRecorder>();
    MakeImage(*canvas, "Elsewhere", {0, 800}, {200, 200});

    // This also leaves the pointer far from the next press. The press must still report a zero
    // delta, not the jump from {0, 800} to {10, 10}.
    Input::QueuePointerMove({0, 800});  // hovering reaches nobody
    e.Step(kFrame);
    Input::QueuePointerDown({10, 10});
    Input::QueuePointerMove({15, 10});  // several events in one frame, in order
    e.Step(kFrame);
    Input::QueuePointerMove({15, 30});
    e.Step(kFrame);
    Input::QueuePointerMove({15, 30});  // no movement: a zero delta
    Input::QueuePointerUp({20, 30});
    e.Step(kFrame);

    // Each delta is the distance from the previous event, not from the press or from the start of
    // the frame: {10, 10} to {15, 10} gives {5, 0}, then {15, 30} gives {0, 20}. The release
    // carries its own last step of {5, 0}, with no extra drag before it.
    struct Want {
        char kind;
        glm::vec2 position, delta;
    } want[] = {{'d', {10, 10}, {0, 0}}, {'m', {15, 10}, {5, 0}}, {'m', {15, 30}, {0, 20}},
                {'m', {15, 30}, {0, 0}}, {'u', {20, 30}, {5, 0}}};
    // An assert, because the loop below indexes the recorded events and must not run past their
    // end.
    ASSERT_EQ(handler.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handler.events[i].kind, want[i].kind);
        EXPECT_EQ(handler.events[i].position, want[i].position);
        EXPECT_EQ(handler.events[i].delta, want[i].delta);
        EXPECT_EQ(handler.events[i].pressPosition, glm::vec2(10, 10));
    }
    EXPECT_FALSE(Input::pointerHeld());

    // The nearest handler wins; presses outside the globe reach neither.
    handler.events.clear();
    Tap({200, 200});
    EXPECT_TRUE(handler.events.empty());
    // Two events and no drag, since Tap queues no move. Globe's empty list shows that the event
    // stops at the nearest handler and does not climb on.
    ASSERT_EQ(pinHandler.events.size(), 2u);
    EXPECT_EQ(pinHandler.events[0].kind, 'd');
    EXPECT_EQ(pinHandler.events[1].kind, 'u');
    Input::QueuePointerDown({0, 800});
    Input::QueuePointerMove({0, 700});
    Input::QueuePointerUp({0, 700});
    e.Step(kFrame);
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(UiTest, RectCentreAndSizeFollowParentOffsetsScalesAndPivots) {
    GameObject& parent = e.CreateObject("Parent", canvas);
    parent.transform().localPosition = {100, 50, 0};
    parent.transform().localScale = {2, 2, 1};
    auto& pr = parent.AddComponent<RectTransform>();
    pr.sizeDelta = {300, 300};
    pr.pivot = {0, 0};  // the parent's pivot does not move its children
    GameObject& child = e.CreateObject("Child", &parent);
    child.transform().localPosition = {10, -5, 0};
    child.transform().localScale = {1.5f, 1.5f, 1};
    auto& cr = child.AddComponent<RectTransform>();
    cr.sizeDelta = {100, 40};
    GameObject& grand = e.CreateObject("Grand", &child);
    grand.transform().localPosition = {4, 4, 0};
    auto& gr = grand.AddComponent<RectTransform>();
    gr.sizeDelta = {10, 10};

    // The centre is the position plus (0.5 - pivot) * size * scale. With pivot 0 that is 100 + 0.5
    // * 300 * 2 = 400 in x and 50 + 300 = 350 in y. Exact comparison works because these scales
    // and pivots have exact float values.
    EXPECT_EQ(pr.CanvasCenter(), glm::vec2(100 + 300, 50 + 300));
    EXPECT_EQ(pr.CanvasSize(), glm::vec2(600, 600));
    struct Case {
        glm::vec2 pivot, centre;
    } cases[] = {{{0.5f, 0.5f}, {120, 40}}, {{0, 0}, {270, 100}}, {{1, 0.5f}, {-30, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pivot.x << "," << c.pivot.y);
        cr.pivot = c.pivot;
        EXPECT_EQ(cr.CanvasCenter(), c.centre);
        EXPECT_EQ(cr.CanvasSize(), glm::vec2(300, 120));
    }
    // The loop leaves the pivot at {1, 0.5}. Centred again, the child covers x -30..270 and y
    // -20..100, and the Contains checks below probe one unit inside and outside those edges.
    cr.pivot = {0.5f, 0.5f};
    EXPECT_EQ(gr.CanvasCenter(), glm::vec2(120 + 4 * 3, 40 + 4 * 3));
    EXPECT_EQ(gr.CanvasSize(), glm::vec2(30, 30));
    EXPECT_TRUE(cr.Contains({269, 99}));
    EXPECT_FALSE(cr.Contains({271, 40}));
    EXPECT_FALSE(cr.Contains({120, 101}));

    // The canvas's own transform is not part of canvas coordinates.
    canvas->transform().localPosition = {500, 500, 0};
    canvas->transform().localScale = {3, 3, 1};
    EXPECT_EQ(cr.CanvasCenter(), glm::vec2(120, 40));
}

// On a screen taller than 9:16 the canvas shows more height, half above and
// half below the reference: a rectangle anchored top moves up by half of it,
// bottom down, middle stays; a portrait, a landscape or no screen (headless)
// shows no extra. Presses follow the moved rectangle.
class AnchorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas::SetReferenceResolution(kReferenceResolution);
    }
    void TearDown() override {
        Canvas::SetScreenSize(glm::vec2(0.0f));
        Canvas::SetSafeInsets(0.0f, 0.0f);
    }
};

TEST_F(AnchorTest, AnEdgeAnchorMovesARectangleByHalfTheExtraHeightOfATallScreen) {
    GameObject& bar = MakeImage(*canvas, "Bar", {0, 900}, {200, 100});
    auto& rect = *bar.GetComponent<RectTransform>();
    struct Case {
        const char* what;
        glm::vec2 screen;
        float extra;  // 540 x 1170 shows 2340 canvas units of height
    } screens[] = {{"none", {0, 0}, 0}, {"9:16", {540, 960}, 0}, {"landscape", {1400, 960}, 0}, {"tall", {540, 1170}, 420}};
    struct Anchor {
        VerticalAnchor anchor;
        float share;  // of the extra height
    } anchors[] = {{VerticalAnchor::Middle, 0.0f}, {VerticalAnchor::Top, 0.5f}, {VerticalAnchor::Bottom, -0.5f}};
    for (const Case& c : screens)
        for (const Anchor& a : anchors) {
            SCOPED_TRACE(::testing::Message() << c.what << ", anchor " << int(a.anchor));
            Canvas::SetScreenSize(c.screen);
            rect.verticalAnchor = a.anchor;
            EXPECT_FLOAT_EQ(Canvas::ExtraHeight(), c.extra);
            EXPECT_EQ(Canvas::VisibleSize(), kReferenceResolution + glm::vec2(0, c.extra));
            const glm::vec2 centre(0, 900 + a.share * c.extra);
            EXPECT_EQ(rect.CanvasCenter(), centre);
            EXPECT_TRUE(rect.Contains(centre + glm::vec2(99, 49)));
            EXPECT_EQ(rect.Contains({0, 900}), a.share * c.extra == 0.0f) << "the old place no longer takes presses";
            EXPECT_EQ(TapClicks(centre), "") << "an image is no button";
        }
}

TEST_F(AnchorTest, ChildrenMoveWithTheirAnchoredParentAndPressesReachThemThere) {
    GameObject& bar = MakeImage(*canvas, "TopBar", {0, 900}, {1080, 120});
    bar.GetComponent<RectTransform>()->verticalAnchor = VerticalAnchor::Top;
    Button& pause = MakeButton(bar, "Pause", {-450, 0}, {100, 100});
    GameObject& group = e.CreateObject("Group", &bar);
    group.transform().localScale = {2, 2, 1};
    group.AddComponent<RectTransform>().sizeDelta = {10, 10};
    Button& inner = MakeButton(group, "Inner", {100, 0}, {40, 40});
    Canvas::SetScreenSize({540, 1170});
    EXPECT_EQ(pause.gameObject().GetComponent<RectTransform>()->CanvasCenter(), glm::vec2(-450, 1110));
    EXPECT_EQ(inner.gameObject().GetComponent<RectTransform>()->CanvasCenter(), glm::vec2(200, 1110))
        << "the shift is in canvas units, whatever the parents' scales";
    EXPECT_TRUE(inner.gameObject().GetComponent<RectTransform>()->FollowsEdge());
    EXPECT_EQ(TapClicks({-450, 1110}), "Pause") << "a press beyond the reference reaches the moved control";
    EXPECT_EQ(TapClicks({200, 1110}), "Inner");
    EXPECT_EQ(TapClicks({-450, 900}), "") << "nothing is left at the old place";
}

// A phone's notch and home bar: an edge's control stops short of the pixels
// its screen keeps clear, as far as the extra height allows (never further in
// than the reference layout), in screen pixels whatever the scale.
TEST_F(AnchorTest, EdgeAnchorsKeepClearOfTheScreensSafeInsets) {
    GameObject& top = MakeImage(*canvas, "Top", {0, 900}, {200, 100});
    top.GetComponent<RectTransform>()->verticalAnchor = VerticalAnchor::Top;
    GameObject& bottom = MakeImage(*canvas, "Bottom", {0, -900}, {200, 100});
    bottom.GetComponent<RectTransform>()->verticalAnchor = VerticalAnchor::Bottom;
    struct Case {
        const char* what;
        glm::vec2 screen, insets;  // insets: top, bottom pixels
        float up, down;            // the anchors' moves in canvas units
    } cases[] = {
        {"no insets", {540, 1170}, {0, 0}, 210, 210},
        {"a notch and a home bar", {540, 1170}, {47, 17}, 116, 176},  // 2 canvas units a pixel
        {"at twice the pixels", {1080, 2340}, {94, 34}, 116, 176},
        {"insets past half the extra", {540, 1170}, {150, 200}, 0, 0},
        {"a 9:16 screen", {540, 960}, {47, 17}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas::SetScreenSize(c.screen);
        Canvas::SetSafeInsets(c.insets.x, c.insets.y);
        EXPECT_EQ(top.GetComponent<RectTransform>()->CanvasCenter(), glm::vec2(0, 900 + c.up));
        EXPECT_EQ(bottom.GetComponent<RectTransform>()->CanvasCenter(), glm::vec2(0, -900 - c.down));
        EXPECT_FLOAT_EQ(Canvas::ExtraHeight(), c.screen.y == 960 ? 0.0f : 420.0f) << "the insets hide no canvas";
    }
}

// The bands beyond the reference show only what follows an edge and the
// panels across the width that meet the reference's edge (the renderer
// carries those on to the screen's edge): a control of the middle waiting
// there to slide in takes no press, and a dim across the screen keeps
// presses from the anchored controls under it.
TEST_F(AnchorTest, BeyondTheReferenceOnlyEdgeControlsAndFullWidthPanelsTakePresses) {
    Canvas::SetScreenSize({540, 1170});  // 210 canvas units above and below
    MakeButton(*canvas, "Waiting", {0, -1060}, {600, 150});  // below the reference, not anchored
    GameObject& bar = MakeImage(*canvas, "Bar", {0, 900}, {300, 100});
    bar.GetComponent<RectTransform>()->verticalAnchor = VerticalAnchor::Top;
    MakeButton(bar, "Pause", {0, 0}, {100, 100});
    EXPECT_EQ(TapClicks({0, -1060}), "") << "a hidden panel's button";
    EXPECT_EQ(TapClicks({0, 1110}), "Pause");
    GameObject& dim = MakeButton(*canvas, "Dim", {0, 0}, kReferenceResolution).gameObject();
    EXPECT_EQ(TapClicks({0, 1110}), "Dim") << "the dim is drawn over the band too";
    dim.GetComponent<RectTransform>()->sizeDelta = {800, 1920};
    EXPECT_EQ(TapClicks({0, 1110}), "Pause") << "a narrower panel is not carried past the reference";
    EXPECT_EQ(TapClicks({0, 700}), "Dim");
}

// A landscape window shows the studio beside the reference, never the UI: an
// answer waiting off the side to slide in takes no press there.
TEST_F(AnchorTest, BesideTheReferenceNothingTakesPresses) {
    Canvas::SetScreenSize({1400, 960});
    MakeButton(*canvas, "Waiting", {-900, 0}, {600, 150});
    MakeButton(*canvas, "HalfIn", {-700, 300}, {600, 150});  // from -1000 to -400
    EXPECT_EQ(TapClicks({-900, 0}), "");
    EXPECT_EQ(TapClicks({-800, 300}), "") << "the part of it beyond the edge";
    EXPECT_EQ(TapClicks({-500, 300}), "HalfIn") << "the part on the screen";
}

TEST(CanvasScaleTest, ScreenKeepsTheWholeReferenceVisible) {
    struct Case {
        glm::vec2 screen;
        float factor;
    } cases[] = {{{1080, 1920}, 1.0f}, {{540, 960}, 0.5f}, {{1080, 2400}, 1.0f}, {{1920, 1080}, 0.5625f}};
    // The reference resolution is static state of Canvas, so it is set here and not taken from
    // whatever ran before.
    Canvas::SetReferenceResolution({1080, 1920});
    // The factor is the smaller of the two ratios, so neither side is cut off. For 1920x1080 they
    // are 1920 / 1080 = 1.78 and 1080 / 1920 = 0.5625, and the height decides; for 1080x2400 they
    // are 1 and 1.25, and the width does.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Canvas::ScaleFactor(c.screen), c.factor) << c.screen.x;
}

}  // namespace

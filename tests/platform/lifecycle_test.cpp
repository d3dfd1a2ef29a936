// Order of the component callbacks, creation and destruction during a frame,
// references to destroyed objects, named calls and scene reloads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"

using namespace engine;

namespace {
// One list for all probes, so a single comparison checks the order across objects as well as
// within one. It outlives every engine, so SetUp empties it, and tests clear it again before the
// step they want to look at.
std::vector<std::string> journal;

// Writes each callback into the journal under the tag it has at that moment. Changing the tag
// later leaves earlier entries alone, so one object can show up as "tpl.Awake" and then
// "spawned.Start".
class Probe : public Behaviour<Probe> {
public:
    Probe() = default;
    // Outside a scene load, AddComponent on an active object runs Awake before it returns. Passing
    // the tag here gets it into that first entry; set afterwards, the entry would read
    // "probe.Awake".
    explicit Probe(std::string t, bool fixed = false) : tag(std::move(t)), logFixed(fixed) {}
    std::string tag = "probe";
    // Off by default because a 1/60 s frame is shorter than a 0.02 s fixed step: some frames hold
    // a fixed step and some none, which would upset tests that compare the whole journal.
    bool logFixed = false;
    Ref<GameObject> spawnTemplate;  // copied on the first Update when set
    bool destroySelfOnUpdate = false;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override {
        if (logFixed) journal.push_back(tag + ".FixedUpdate");
    }
    void Update() override {
        journal.push_back(tag + ".Update");
        // Cleared after one copy, so later Updates spawn nothing more.
        if (spawnTemplate) {
            GameObject& copy = Instantiate(*spawnTemplate);
            // Instantiate has already run Awake and OnEnable under the template's tag, so the new
            // tag shows from Start on.
            copy.GetComponent<Probe>()->tag = "spawned";
            spawnTemplate = nullptr;
        }
        // Only marks the object: the other components still get their Update, and OnDisable and
        // OnDestroy follow at the end of the frame.
        if (destroySelfOnUpdate) Destroy(gameObject());
    }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { journal.push_back(tag + ".OnApplicationQuit"); }
};

class Caller : public Behaviour<Caller> {
public:
    int hello = 0, tick = 0;
    // Named calls find a method by the string given here, not by its C++ name, so the strings in
    // Invoke and CancelInvoke must match these exactly.
    Caller() {
        Expose("Hello", &Caller::Hello);
        Expose("Tick", &Caller::Tick);
    }
    void Hello() { ++hello; }
    void Tick() { ++tick; }
};

struct LifecycleTest : ::testing::Test {
    Engine engine;
    void SetUp() override { journal.clear(); }
    // Steps of 1/60 s let tests count time in frames: 30 frames are 0.5 s and 90 are 1.5 s.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    // The tag serves as the object's name too, so Find and the journal use the same word.
    Probe& AddProbe(const std::string& tag, GameObject* parent = nullptr, bool logFixed = false) {
        return engine.CreateObject(tag, parent).AddComponent<Probe>(tag, logFixed);
    }
};

// Keeps the journal's order and matches at the start of an entry only. A tag that begins with
// another tag would be caught too: "scene1" also matches "scene10.Update".
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.rfind(prefix, 0) == 0) out.push_back(j);
    return out;
}
}  // namespace

TEST_F(LifecycleTest, SceneLoadRunsAwakeAfterDefinitionThenStartBeforeFirstUpdate) {
    std::string seenTag;
    // The definition is only stored here and runs inside LoadScene. Callbacks are held back until
    // it returns, which is why "built" comes first and tags set after AddComponent still reach
    // Awake.
    engine.SetSceneDefinition([&](Engine& e) {
        auto& p = e.CreateObject("a").AddComponent<Probe>();
        p.tag = "a";  // designer values are in place before Awake
        auto& b = e.CreateObject("b").AddComponent<Probe>();
        b.tag = "b";
        journal.push_back("built");
    });
    engine.LoadScene();
    // Awake and OnEnable run as a pair for each object, in creation order, not as two passes over
    // the scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    Frame();
    // Start is a pass of its own: b starts before a gets its first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDisabledComponentsForEnabling) {
    auto& hidden = AddProbe("hidden");
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
    journal.clear();

    GameObject& parent = engine.CreateObject("parent");
    // The parent is switched off before the child is added, so even the child's Awake has to wait.
    parent.SetActive(false);
    auto& child = AddProbe("child", &parent);
    Frame();
    EXPECT_TRUE(Only("child").empty()) << "no callback while the parent is inactive";
    parent.SetActive(true);
    // SetActive runs Awake and OnEnable before it returns; Start is left to the next frame.
    EXPECT_EQ(Only("child"), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(Only("child"), (std::vector<std::string>{"child.Start", "child.Update"}));

    journal.clear();
    child.SetEnabled(false);
    Frame();
    EXPECT_EQ(Only("child"), (std::vector<std::string>{"child.OnDisable"}));
    journal.clear();
    child.SetEnabled(true);
    Frame();
    // Enabling again brings OnEnable but no second Start.
    EXPECT_EQ(Only("child"), (std::vector<std::string>{"child.OnEnable", "child.Update"}));
    (void)hidden;
}

// Start waits until the component is active and enabled, whichever way it
// gets there, and then runs exactly once.
TEST_F(LifecycleTest, WaitingStartRunsWhicheverWayTheComponentBecomesActive) {
    // Each wake function receives the waiting probe, its inactive parent and an active object to
    // move it under.
    struct Case {
        std::string what;
        std::function<void(Probe&, GameObject& hidden, GameObject& shown)> wake;
    };
    const Case cases[] = {
        {"its parent activated", [](Probe&, GameObject& hidden, GameObject&) { hidden.SetActive(true); }},
        {"moved under an active parent", [](Probe& p, GameObject&, GameObject& shown) { p.gameObject().SetParent(&shown); }},
        {"moved to the scene root", [](Probe& p, GameObject&, GameObject&) { p.gameObject().SetParent(nullptr); }},
        {"enabled after being moved while disabled",
         [](Probe& p, GameObject&, GameObject& shown) {
             // Disabled before the move, so that the move alone cannot start it and the last call
             // has to.
             p.SetEnabled(false);
             p.gameObject().SetParent(&shown);
             p.SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, so no object of an earlier case can write to the journal.
        // The fixture's own engine stays empty here.
        Engine e;
        GameObject& hidden = e.CreateObject("hidden");
        GameObject& shown = e.CreateObject("shown");
        GameObject& holder = e.CreateObject("holder", &hidden);
        Probe& early = holder.AddComponent<Probe>("w");  // awoken while active, then hidden
        // Hidden before the first frame, so Awake and OnEnable have run while Start is still owed.
        hidden.SetActive(false);
        journal.clear();
        for (int i = 0; i < 3; ++i) e.Step(1.0f / 60.0f);
        EXPECT_TRUE(Only("w.Start").empty());
        c.wake(early, hidden, shown);
        for (int i = 0; i < 3; ++i) e.Step(1.0f / 60.0f);
        EXPECT_EQ(Only("w.Start").size(), 1u);
        // Three Updates in three frames show that Start came in the first of them and held no
        // Update back.
        EXPECT_EQ(Only("w.Update").size(), 3u);
    }
}

// A waiting component that another's Start activates, after the pass went
// past it, starts in the next frame's pass.
TEST_F(LifecycleTest, ComponentActivatedByALaterStartStartsNextFrame) {
    // Activates its target from inside the Start pass.
    class Waker : public Behaviour<Waker> {
    public:
        Ref<GameObject> target;
        void Start() override { target->SetActive(true); }
    };
    GameObject& hidden = engine.CreateObject("hidden");
    AddProbe("late", &hidden);
    // Leaves the probe awake with its Start still owed.
    hidden.SetActive(false);
    Frame();
    // Created after the probe, so the Start pass reaches the probe's place first, while it is
    // still hidden.
    engine.CreateObject("waker").AddComponent<Waker>().target = &hidden;
    journal.clear();
    Frame();
    // No Update either: a component gets none before its Start has run.
    EXPECT_EQ(Only("late"), (std::vector<std::string>{"late.OnEnable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(Only("late"), (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject& tpl = engine.CreateTemplate("tpl");
    tpl.AddComponent<Probe>().tag = "tpl";
    EXPECT_TRUE(journal.empty()) << "templates get no callbacks";
    auto& spawner = AddProbe("spawner");
    spawner.spawnTemplate = &tpl;
    journal.clear();
    Frame();
    // The copy wakes inside the spawner's Update, still under the template's tag, and gets neither
    // Start nor Update in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Start", "spawner.Update", "tpl.Awake", "tpl.OnEnable"}));
    journal.clear();
    Frame();
    // The copy's Start precedes the spawner's Update because the Start pass covers all objects
    // first. Updates then go in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Start", "spawner.Update", "spawned.Update"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameFinishesAtEndOfFrameAndRefsReadAbsent) {
    auto& victim = AddProbe("victim");
    auto& other = AddProbe("other");
    // Created last, so its turn would come after the victim's Update has marked both of them.
    AddProbe("child", &victim.gameObject());
    Ref<Probe> ref = &victim;
    Ref<GameObject> objRef = &victim.gameObject();
    Frame();
    journal.clear();

    victim.destroySelfOnUpdate = true;
    Frame();
    // The child is marked with its parent and skips the rest of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"victim.Update", "other.Update", "victim.OnDisable",
                                                 "victim.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
    // The objects are gone, yet the references can still be asked and read as empty. The plain
    // references victim and child must not be used from here on.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"other.Update"}));
    (void)other;
}

TEST_F(LifecycleTest, DestroyedObjectSkipsRestOfFrameButKeepsRefUntilEndOfFrame) {
    auto& a = AddProbe("a");
    auto& b = AddProbe("b");
    Frame();
    journal.clear();
    Ref<Probe> rb = &b;
    a.destroySelfOnUpdate = true;
    b.destroySelfOnUpdate = false;
    // Called between frames, this still only marks the object; the next Step leaves out its Update
    // and finishes it at the end.
    Destroy(b.gameObject());
    EXPECT_TRUE(rb) << "still there until the end of the frame";
    EXPECT_TRUE(b.IsDestroying());
    Frame();
    EXPECT_EQ(Only("b"), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, FixedStepsRunEveryFiftiethOfASecondBeforeUpdate) {
    AddProbe("p", nullptr, true);
    journal.clear();
    // Six steps of 0.01 s make 0.06 s, which is three fixed steps of 0.02 s. Time left over from
    // one Step therefore carries into the next.
    for (int i = 0; i < 6; ++i) engine.Step(0.01f);
    auto fixed = Only("p.FixedUpdate");
    EXPECT_EQ(fixed.size(), 3u);
    journal.clear();
    engine.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.FixedUpdate", "p.Update"}));
    journal.clear();
    engine.clock().timeScale = 0.0f;
    // At normal speed 0.1 s would bring five fixed steps. The time scale stops those, while Update
    // still runs once per Step.
    engine.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update"})) << "no physics step while frozen";
}

TEST_F(LifecycleTest, QuitRunsQuitCallbacksThenDestroysEverything) {
    AddProbe("a");
    Frame();
    journal.clear();
    engine.Quit();
    // All of this happens inside Quit, without another Step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, ReloadDestroysAllButSurvivorsAndRebuilds) {
    int builds = 0;
    Ref<GameObject> survivor;
    engine.SetSceneDefinition([&](Engine& e) {
        // The build number goes into the tag, so the journal tells the first scene's probe from
        // its replacement.
        ++builds;
        auto& p = e.CreateObject("scene").AddComponent<Probe>();
        p.tag = "scene" + std::to_string(builds);
        // The reference lives outside the definition and must still be set during the second
        // build, or a second service would be made.
        if (!survivor) {
            auto& s = e.CreateObject("service");
            s.AddComponent<Probe>().tag = "service";
            e.DontDestroyOnLoad(s);
            survivor = &s;
        }
    });
    engine.LoadScene();
    Frame();
    Ref<GameObject> firstScene = engine.Find("scene");
    journal.clear();
    // Only asks for the reload. The old scene still gets the next frame's Update, and the swap
    // comes after it.
    engine.ReloadScene();
    Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(firstScene);
    ASSERT_TRUE(survivor);
    EXPECT_EQ(Only("service").size(), 1u) << "the survivor only updated: " << Only("service").front();
    EXPECT_EQ(Only("scene1"), (std::vector<std::string>{"scene1.Update", "scene1.OnDisable", "scene1.OnDestroy"}));
    // No Start yet: the new scene is built after that frame's Start pass.
    EXPECT_EQ(Only("scene2"), (std::vector<std::string>{"scene2.Awake", "scene2.OnEnable"}));
    // The rebuilt scene's probe and the surviving service.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(LifecycleTest, NamedCallsRunOnTheGameClockAndCancelByName) {
    auto& c = engine.CreateObject("c").AddComponent<Caller>();
    c.Invoke("Hello", 1.5f);
    c.InvokeRepeating("Tick", 0.5f, 0.5f);
    EXPECT_TRUE(c.IsInvoking("Hello"));
    Frame(89);  // 1.483 s
    EXPECT_EQ(c.hello, 0);
    // Ticks at 0.5 s and 1.0 s; the third is due at 1.5 s, together with Hello.
    EXPECT_EQ(c.tick, 2);
    Frame(1);  // 1.5 s
    EXPECT_EQ(c.hello, 1);
    EXPECT_EQ(c.tick, 3);
    // A single call is forgotten once it has run.
    EXPECT_FALSE(c.IsInvoking("Hello"));

    engine.clock().timeScale = 0.0f;
    // Two seconds that would bring four ticks if the clock were running.
    Frame(120);
    EXPECT_EQ(c.tick, 3) << "frozen at time scale 0";
    engine.clock().timeScale = 1.0f;
    // The pause did not shift the schedule: the next tick is due 0.5 s of game time after the last
    // one.
    Frame(30);
    EXPECT_EQ(c.tick, 4);
    c.CancelInvoke("Tick");
    Frame(120);
    EXPECT_EQ(c.tick, 4);
}

TEST_F(LifecycleTest, NamedCallOfUnknownOperationLogsAndDestroyedOwnerDropsCalls) {
    auto& c = engine.CreateObject("c").AddComponent<Caller>();
    EXPECT_FALSE(c.CallMethod("Nope"));
    // With no delay the first call comes in the next frame; the second is due 0.1 s later, well
    // after that frame.
    c.InvokeRepeating("Tick", 0.0f, 0.1f);
    Frame();
    EXPECT_EQ(c.tick, 1);
    Destroy(c.gameObject());
    // Half a second, enough for several more ticks, had the queue kept the calls of a destroyed
    // owner.
    Frame(30);
    EXPECT_EQ(engine.invokes().size(), 0u);
}

TEST_F(LifecycleTest, ChildrenCreatedUnderATemplateBelongToTheTemplate) {
    int builds = 0;
    engine.SetSceneDefinition([&](Engine& e) {
        ++builds;
        GameObject& tpl = e.CreateTemplate("tpl");
        // Having a template as parent makes the new object part of the template, so its probe gets
        // no callbacks.
        e.CreateObject("part", &tpl).AddComponent<Probe>("part");
        e.Instantiate(tpl);
    });
    engine.LoadScene();
    Frame();
    EXPECT_EQ(Only("part.Awake").size(), 1u) << "only the copy wakes";
    engine.ReloadScene();
    Frame(3);  // the old template is freed; nothing may still point at it
    EXPECT_EQ(builds, 2);
    // The probe inside the template is not counted, and the first build's copy is gone, which
    // leaves the second copy.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(LifecycleTest, InstantiateCopiesValuesAndRemapsInternalRefs) {
    GameObject& outside = engine.CreateObject("outside");
    GameObject& tpl = engine.CreateTemplate("podium");
    GameObject& cap = engine.CreateObject("cap");
    // An ordinary object moved under a template joins it and is copied along with it.
    cap.SetParent(&tpl, false);
    auto& p = tpl.AddComponent<Probe>();
    p.tag = "podium";
    p.spawnTemplate = nullptr;
    // Holds references to an object inside the template and to one outside it, singly and in a
    // list, since copying must treat the two kinds differently.
    struct Holder : Behaviour<Holder> {
        Ref<GameObject> own, external;
        std::vector<Ref<GameObject>> list;
    };
    auto& h = tpl.AddComponent<Holder>();
    h.own = &cap;
    h.external = &outside;
    h.list = {&cap, &outside};

    // glm takes w first, so this quaternion is no rotation.
    GameObject& copy = engine.Instantiate(tpl, nullptr, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    auto* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(copy.GetComponent<Probe>()->tag, "podium");
    // A reference into the template must lead to the copy's own part; one that leads outside stays
    // as it was.
    EXPECT_EQ(ch->own.get(), copy.FindChild("cap"));
    EXPECT_NE(ch->own.get(), &cap);
    EXPECT_EQ(ch->external.get(), &outside);
    EXPECT_EQ(ch->list[0].get(), copy.FindChild("cap"));
    EXPECT_EQ(ch->list[1].get(), &outside);
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, TransformHierarchyAndEulerAngles) {
    GameObject& parent = engine.CreateObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = engine.CreateObject("child", &parent);
    child.transform().localPosition = {0, 0, 1};
    glm::vec3 w = child.transform().position();
    // A quarter turn about y carries the child's local z to world x: 10 + 1 = 11 in x and nothing
    // in z.
    EXPECT_NEAR(w.x, 11.0f, 1e-5);
    EXPECT_NEAR(w.z, 0.0f, 1e-5);
    glm::vec3 e = parent.transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-3);
    glm::vec3 f = parent.transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5);
    for (glm::vec3 angles : {glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(80, 0, 5)}) {
        // Different angle triples can describe the same rotation, so the test compares the
        // quaternions and not the angles.
        glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(angles));
        glm::quat a = Transform::EulerToQuat(angles), b = Transform::EulerToQuat(back);
        // A quaternion and its negative are the same rotation, so a dot product of -1 counts as
        // equal too.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << angles.x << "," << angles.y << "," << angles.z;
    }
    // With true the world position is kept and the local one worked out anew; otherwise x would
    // fall back to the local 0.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-4);
}

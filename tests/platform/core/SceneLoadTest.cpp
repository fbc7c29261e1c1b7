/*
 * Checks how scenes replace one another, what survives the change, and how templates, tags and the
 * active state behave around it. The test app defines two scenes, S and T, each building one
 * object whose component writes its steps to a shared list together with the frame and the active
 * scene. A load requested during a frame lets that frame finish in the old scene and takes effect
 * at its end, so the new scene's first steps come one frame later. Pinned objects live in a scene
 * of their own and are carried across.
 */
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Notes the frame of each step it receives, with the name of the active scene at that moment.
class FrameNotes : public Component {
public:
    // Not owned. Left null, as on the template's components, the component runs without noting
    // anything.
    std::vector<std::string>* notes = nullptr;
    std::string label;
    int32_t editorValue = 0;
    // Awake copies editorValue here, so a test can tell whether the value was set before Awake
    // ran. Minus one means Awake has not run.
    int32_t valueSeenInAwake = -1;

    void Awake() override { valueSeenInAwake = editorValue; }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

    // A note reads "s:Update@3:S": label, step, frame and active scene. The scene comes from the
    // engine at that moment, so a note shows whether the change had happened yet.
    void Note(const std::string& step) {
        if (notes == nullptr) return;
        notes->push_back(label + ":" + step + "@" + std::to_string(Time::frameCount()) + ":" +
                         Engine::Current()->activeScene().name());
    }
};

// Requests a scene load from its Update on one chosen frame.
class Loader : public Component {
public:
    int32_t onFrame = 0;
    std::string scene;
    void Update() override {
        // Asks in the middle of a frame, so that the rest of the frame shows which scene is still
        // active. Equality makes it a single request.
        if (Time::frameCount() == onFrame) Engine::Current()->RequestSceneLoad(scene);
    }
};

// Starts an asynchronous load and records when it is done and when the awaiting routine goes on.
class AsyncLoader : public Component {
public:
    // Null until CoLoad has run, which is why LateUpdate checks it before use.
    AsyncOperationPtr operation;
    std::vector<std::string> marks;

    // Takes the name by value: the coroutine keeps its own copy, where a reference would be left
    // dangling once the caller's temporary string is gone.
    Routine CoLoad(std::string scene) {
        operation = Engine::Current()->RequestSceneLoad(scene);
        marks.push_back("requested@" + std::to_string(Time::frameCount()));
        co_await operation;
        marks.push_back("resumed@" + std::to_string(Time::frameCount()) + ":" +
                        Engine::Current()->activeScene().name());
    }
    // Runs after the routines of the same frame, so on the frame the load is seen as finished,
    // "resumed" comes before "done".
    void LateUpdate() override {
        if (operation)
            marks.push_back(std::string(operation->isDone() ? "done" : "pending") + "@" +
                            std::to_string(Time::frameCount()));
    }
};

// Global because the scene functions capture nothing and still need somewhere to send their
// components' notes. It outlives each test, so the fixture clears it.
std::vector<std::string> g_notes;

AppDefinition TwoScenes() {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {
                              SceneObject& o = SceneObject::Create("inS");
                              auto& n = o.AddComponent<FrameNotes>();
                              n.notes = &g_notes;
                              n.label = "s";
                          }});
    app.scenes.push_back({"T", [] {
                              SceneObject& o = SceneObject::Create("inT");
                              auto& n = o.AddComponent<FrameNotes>();
                              n.notes = &g_notes;
                              n.label = "t";
                          }});
    // The function fills in a root object it is given, where a scene function creates its own.
    // Awake has to wait until the function has set the values, for the root and for the child it
    // adds.
    app.templates.push_back({"Balloon", [](SceneObject& root) {
                                 root.tag("Balloon");
                                 auto& n = root.AddComponent<FrameNotes>();
                                 // Set after AddComponent, as a scene editor's values are; Awake must see it.
                                 n.editorValue = 7;
                                 SceneObject& icon = SceneObject::Create("Icon", &root.transform());
                                 icon.AddComponent<FrameNotes>().editorValue = 3;
                             }});
    return app;
}

class SceneLoadTest : public ::testing::Test {
protected:
    // The app member has already booted scene S by now, so this also drops anything noted during
    // boot.
    void SetUp() override { g_notes.clear(); }
    void TearDown() override { g_notes.clear(); }
    HeadlessApp app{TwoScenes()};
};

TEST_F(SceneLoadTest, ALoadReplacesSceneObjectsAndKeepsPinnedOnes) {
    SceneObject& pinned = SceneObject::Create("pinned");
    SceneObject::Create("pinnedChild", &pinned.transform());
    SceneObject::DontDestroyOnLoad(pinned);
    // A handle turns false when its object is destroyed; a plain pointer could not be tested after
    // the load.
    Handle<SceneObject> plain(&SceneObject::Create("plain"));
    Handle<SceneObject> inS(SceneObject::Find("inS"));
    ASSERT_TRUE(inS);

    // The change is complete when this returns, so the checks below need no Step.
    ASSERT_TRUE(app.LoadScene("T"));
    EXPECT_FALSE(plain);
    EXPECT_FALSE(inS);
    EXPECT_EQ(SceneObject::Find("inS"), nullptr);
    EXPECT_NE(SceneObject::Find("inT"), nullptr);
    EXPECT_EQ(SceneObject::Find("pinned"), &pinned);
    EXPECT_EQ(SceneObject::Find("pinned/pinnedChild"), &pinned.transform().GetChild(0)->gameObject());
    EXPECT_EQ(pinned.scene(), &app.engine().pinnedScene());
    EXPECT_EQ(app.engine().activeScene().name(), "T");
    // T has its one object as the sole root. The pinned root is not counted, since it moved to the
    // pinned scene.
    EXPECT_EQ(app.engine().activeScene().rootCount(), 1u);
}

TEST_F(SceneLoadTest, PinningAChildPinsItsRoot) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& child = SceneObject::Create("child", &root.transform());
    // Only roots can be carried across as a tree, so pinning the child takes the parent with it
    // and the path "root/child" still resolves.
    SceneObject::DontDestroyOnLoad(child);
    app.LoadScene("T");
    EXPECT_EQ(SceneObject::Find("root/child"), &child);
}

TEST_F(SceneLoadTest, ALoadRequestedInFrameNShowsFromFrameNPlusOne) {
    app.Step(2);
    SceneObject::Find("inS")->AddComponent<Loader>();
    auto* loader = SceneObject::Find("inS")->GetComponent<Loader>();
    loader->onFrame = 4;
    loader->scene = "T";
    // Drops the notes of frames 1 and 2, so the list starts at frame 3.
    g_notes.clear();
    app.Step(3);  // frames 3, 4, 5
    // The request is made in the Update of frame 4, yet LateUpdate@4 still reports S. T's object
    // then gets Start, Update and LateUpdate in frame 5.
    const std::vector<std::string> expected = {
        "s:Update@3:S", "s:LateUpdate@3:S", "s:Update@4:S",     "s:LateUpdate@4:S",
        "t:Start@5:T",  "t:Update@5:T",     "t:LateUpdate@5:T",
    };
    EXPECT_EQ(g_notes, expected);
    // The trace puts the change itself in frame 4, at its end, although its effects are first seen
    // in frame 5.
    EXPECT_EQ(app.CountTrace(R"("type":"scene","frame":4)"), 1);
}

TEST_F(SceneLoadTest, TheLastRequestOfAFrameWinsAndAnUnknownSceneIsRefused) {
    EXPECT_EQ(app.engine().RequestSceneLoad("Nowhere"), nullptr);
    EXPECT_TRUE(app.LogContains("Nowhere", LogLevel::Error));
    AsyncOperationPtr first = app.engine().RequestSceneLoad("T");
    AsyncOperationPtr second = app.engine().RequestSceneLoad("S");
    app.Step();
    EXPECT_EQ(app.engine().activeScene().name(), "S");
    // The replaced request is completed as well, although T was not loaded, so a routine awaiting
    // it does not hang. A finished operation therefore does not prove that its scene is the active
    // one.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(app.CountTrace(R"("name":"T")"), 0);
}

TEST_F(SceneLoadTest, AnAsyncLoadIsDoneOnlyOnceLoadedAndItsAwaiterResumesAfter) {
    SceneObject& host = SceneObject::Create("host");
    // Needed because a routine ends with its component: unpinned, the host would be destroyed by
    // the very load its routine awaits.
    SceneObject::DontDestroyOnLoad(host);
    AsyncLoader& loader = host.AddComponent<AsyncLoader>();
    app.Step(2);
    loader.StartRoutine(loader.CoLoad("T"));
    EXPECT_FALSE(loader.operation->isDone());
    app.Step(2);  // frames 3 and 4
    // Requested after frame 2, the load is pending in frame 3's LateUpdate and happens at the end
    // of that frame. In frame 4 the routine resumes with T active.
    const std::vector<std::string> expected = {"requested@2", "pending@3", "resumed@4:T", "done@4"};
    EXPECT_EQ(loader.marks, expected);
}

TEST_F(SceneLoadTest, TemplateCopiesCarryTheirComponentsAndAreTraced) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject* copy = app.engine().Instantiate("Balloon", &parent.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    EXPECT_EQ(copy->name(), "Balloon");
    EXPECT_EQ(copy->templateName(), "Balloon");
    EXPECT_EQ(copy->tag(), "Balloon");
    ASSERT_NE(copy->GetComponent<FrameNotes>(), nullptr);
    EXPECT_EQ(copy->GetComponent<FrameNotes>()->valueSeenInAwake, 7);
    Transform* icon = copy->transform().Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->gameObject().GetComponent<FrameNotes>()->valueSeenInAwake, 3);
    // The copy's root and its Icon carry one each; the parent itself has none.
    EXPECT_EQ(parent.GetComponentsInChildren<FrameNotes>().size(), 2u);
    // One event stands for the whole copy, with no separate one for the Icon child.
    EXPECT_EQ(app.CountTrace(R"("type":"instantiate")"), 1);
    EXPECT_EQ(app.CountTrace(R"("template":"Balloon")"), 1);

    SceneObject* root = app.engine().Instantiate("Balloon", nullptr);
    ASSERT_NE(root, nullptr);
    // Without a parent the copy becomes a root of the active scene.
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_EQ(root->scene(), &app.engine().activeScene());
    // Each copy is its own tree.
    EXPECT_NE(root->GetComponent<FrameNotes>(), copy->GetComponent<FrameNotes>());

    EXPECT_EQ(app.engine().Instantiate("NoSuchTemplate", nullptr), nullptr);
    EXPECT_TRUE(app.LogContains("NoSuchTemplate", LogLevel::Error));

    SceneObject::Destroy(copy);
    // Destruction is carried out at the end of the frame, so the trace entry and the parent's
    // child count are checked after this step, which is frame 1.
    app.Step();
    EXPECT_EQ(app.CountTrace(R"("type":"destroy","frame":1)"), 1);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(SceneLoadTest, FindWithTagSeesActiveObjectsOfBothScenes) {
    SceneObject& a = SceneObject::Create("a");
    a.tag("Player");
    SceneObject& hidden = SceneObject::Create("hidden");
    hidden.tag("Player");
    hidden.SetActive(false);
    SceneObject& pinned = SceneObject::Create("pinned");
    pinned.tag("Keeper");
    SceneObject::DontDestroyOnLoad(pinned);

    EXPECT_EQ(SceneObject::FindWithTag("Player"), &a);
    // Two objects bear the tag, but the inactive one is left out.
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(SceneObject::FindWithTag("Keeper"), &pinned);
    EXPECT_EQ(SceneObject::FindWithTag("Nobody"), nullptr);
    EXPECT_TRUE(a.CompareTag("Player"));

    SceneObject::Destroy(&a);
    // No Step has run, so the object still exists here; lookups skip it from the moment Destroy is
    // called.
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr)
        << "an object going at the end of the frame is not found";
    hidden.SetActive(true);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &hidden);
}

TEST_F(SceneLoadTest, AnInactiveParentMakesItsChildrenInactiveInTheHierarchy) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    FrameNotes& notes = child.AddComponent<FrameNotes>();
    notes.notes = &g_notes;
    notes.label = "child";
    // Deactivated before its first frame, so the child's Start is still owed and has to be held
    // back until it becomes active.
    parent.SetActive(false);
    // The child's own flag is untouched. Whether it runs depends on its ancestors as well, which
    // activeInHierarchy takes into account.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
    EXPECT_EQ(SceneObject::Find("parent/child"), nullptr);
    // The object of scene S writes to the same list, so the child's notes are picked out by their
    // label.
    auto childSteps = [] {
        return std::count_if(g_notes.begin(), g_notes.end(),
                             [](const std::string& n) { return n.starts_with("child:"); });
    };
    app.Step(2);
    EXPECT_EQ(childSteps(), 0);
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    app.Step();
    EXPECT_EQ(childSteps(), 3) << "Start, Update and LateUpdate once active again";
    EXPECT_EQ(SceneObject::Find("parent/child"), &child);
}

}  // namespace
}  // namespace Platform

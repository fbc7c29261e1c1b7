/*
 * Checks how long objects live after SceneObject::Destroy and how a Handle notices their end.
 * Destroy files a request that the next app.Step() carries out at the end of its frame; from then
 * on handles read null without having been reset. A plain reference to a destroyed object dangles
 * after that Step, so the tests look through handles, names and the journal instead.
 */
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/Recorder.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using TestSupport::Recorder;

AppDefinition BareApp() { return TestSupport::BareApp({"S", "T"}); }

// Destroys its target from inside Update, then checks it is still usable for the rest of the frame.
class Destroyer : public Component {
public:
    // A handle, so an Update in a later frame reads null and does nothing.
    Handle<SceneObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
        if (SceneObject* t = target.get()) {
            SceneObject::Destroy(t);
            // Reads the target both through the handle and through the plain pointer, since both
            // must hold until the frame ends.
            sawTargetAfterDestroy = target.get() != nullptr && t->name() == "victim";
        }
    }
};

TEST(Destroy, IsDeferredToTheEndOfTheFrame) {
    HeadlessApp app(BareApp());
    std::vector<std::string> journal;
    SceneObject& victim = SceneObject::Create("victim");
    Recorder& r = victim.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = "v";
    Destroyer& d = SceneObject::Create("destroyer").AddComponent<Destroyer>();
    d.target = &victim;
    Handle<SceneObject> weak(&victim);
    // The component was never destroyed by itself; it has to go with its object.
    Handle<Recorder> weakComponent(&r);
    app.Step();
    EXPECT_TRUE(d.sawTargetAfterDestroy);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(weakComponent.get(), nullptr);
    EXPECT_EQ(journal.back(), "v:OnDestroy");
    EXPECT_EQ(SceneObject::Find("victim"), nullptr);
}

TEST(Destroy, TakesChildrenAlongAndToleratesDoubleRequests) {
    HeadlessApp app(BareApp());
    std::vector<std::string> journal;
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    for (auto [o, label] : {std::pair{&parent, "p"}, std::pair{&child, "c"}}) {
        Recorder& r = o->AddComponent<Recorder>();
        r.journal = &journal;
        r.label = label;
    }
    Handle<SceneObject> weakChild(&child);
    // The child is requested by itself and again through its parent, and the parent twice.
    // OnDestroy must still run once for each.
    SceneObject::Destroy(&child);
    SceneObject::Destroy(&parent);
    SceneObject::Destroy(&parent);
    app.Step();
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:OnDestroy"), 1);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
    HeadlessApp app(BareApp());
    SceneObject& o = SceneObject::Create("holder");
    Recorder& r = o.AddComponent<Recorder>();
    SceneObject::Destroy(&r);
    // Lookup drops the component at once, while the object's component list is only checked after
    // the Step has removed it.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr) << "a component waiting to go is not found any more";
    app.Step();
    EXPECT_EQ(SceneObject::Find("holder"), &o);
    EXPECT_TRUE(o.components().empty());
}

TEST(Handle, ReadsNullAfterTeardownAndNeverMatchesANewObjectInTheSameSlot) {
    Handle<SceneObject> kept;
    {
        // The inner scope ends the app, and with it every object, while the handle lives on
        // outside.
        HeadlessApp app(BareApp());
        kept = &SceneObject::Create("old");
        ASSERT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    HeadlessApp again(BareApp());
    SceneObject& fresh = SceneObject::Create("new");
    EXPECT_FALSE(kept) << "the slot may be reused, the spawn id never is";
    EXPECT_TRUE(Handle<SceneObject>(&fresh));
}

TEST(Teardown, DestroysEveryObjectPinnedOnesTooAndRunsOnDestroy) {
    std::vector<std::string> journal;
    // The count spans the whole process, so the test compares with the value at the start rather
    // than with 0.
    const size_t before = Object::LiveCount();
    {
        HeadlessApp app(BareApp());
        SceneObject& pinned = SceneObject::Create("pinned");
        SceneObject::DontDestroyOnLoad(pinned);
        Recorder& r = pinned.AddComponent<Recorder>();
        r.journal = &journal;
        r.label = "pinned";
        // This recorder has no journal, so the last entry can only come from the pinned object.
        SceneObject::Create("plain").AddComponent<Recorder>();
        app.Step();
        EXPECT_GT(Object::LiveCount(), before);
    }
    EXPECT_EQ(Object::LiveCount(), before);
    EXPECT_EQ(journal.back(), "pinned:OnDestroy");
    EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace Platform

/*
 * Checks the transform tree against numbers worked out by hand: axis directions, Euler order,
 * placement through parents, changes of parent, look-up by path, sibling order and the active
 * state passed down from parents. The TransformTest fixture boots an app with one empty scene, and
 * the objects each test creates become the roots and children of that scene. Two tests run a table
 * of changes on the same objects, reading the results before and after each change, so the order
 * of their rows matters.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// An absolute bound. At 330, the largest value compared with it, neighbouring floats lie about
// 3e-5 apart, so only some three float steps fit inside it.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The same rotation, whichever of the two signs the quaternion carries.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // Angle is in degrees; acos near 1 resolves only a few hundredths of a degree in floats.
    EXPECT_LT(Quaternion::Angle(a, b), 0.1f);
}

// GoogleTest builds a new fixture for each test, so no object, sibling index or log line carries
// over from one test to the next.
class TransformTest : public ::testing::Test {
protected:
    // Static because it runs in the initializer of the app member, before the fixture is fully
    // built.
    static AppDefinition App() {
        AppDefinition app;
        app.firstScene = "S";
        // The scene's function adds nothing, so the first object a test creates as a root has
        // sibling index 0.
        app.scenes.push_back({"S", [] {}});
        return app;
    }
    HeadlessApp app{App()};
};

TEST_F(TransformTest, PositiveYawTurnsForwardTowardRight) {
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::right());
    // The same turn carries +x on to -z, so a positive yaw goes forward, right, back: clockwise
    // seen from above.
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::right(), {0.0f, 0.0f, -1.0f});
    // Positive pitch tips forward down; positive roll turns right toward up.
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward(), {0.0f, -1.0f, 0.0f});
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::up());

    // The same yaw again, this time through a transform, which ties localEulerAngles() and
    // forward() to the quaternion convention above.
    SceneObject& o = SceneObject::Create("o");
    o.transform().localEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectNear(o.transform().forward(), Vector3::right());
}

TEST_F(TransformTest, EulerAppliesRollThenPitchThenYaw) {
    // With 90 degrees on every axis, each of the six orders sends +x somewhere else; only roll,
    // pitch, yaw gives +x (roll: +x to +y, pitch: +y to +z, yaw: +z to +x).
    const Quaternion q = Quaternion::Euler(90.0f, 90.0f, 90.0f);
    ExpectNear(q * Vector3::right(), Vector3::right(), "+x");
    // +y: roll to -x, pitch keeps -x, yaw turns -x to +z.
    ExpectNear(q * Vector3::up(), Vector3::forward(), "+y");
    // The angles read back as they were set.
    ExpectNear(Quaternion::Euler(30.0f, 45.0f, 60.0f).eulerAngles(), {30.0f, 45.0f, 60.0f});
    // Angles are read back in the range 0 to 360, so -30 returns as 330 and -45 as 315. The pitch
    // here stays away from 90 degrees, where yaw and roll turn about the same axis and the three
    // angles cannot be told apart.
    ExpectNear(Quaternion::Euler(-30.0f, -45.0f, 10.0f).eulerAngles(), {330.0f, 315.0f, 10.0f});
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().localPosition({1.0f, 2.0f, 3.0f});
    parent.transform().localEulerAngles({0.0f, 90.0f, 0.0f});
    parent.transform().localScale({2.0f, 2.0f, 2.0f});
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    child.transform().localPosition({1.0f, 0.0f, 0.0f});
    child.transform().localScale({0.5f, 3.0f, 1.0f});
    child.transform().localEulerAngles({0.0f, 0.0f, 90.0f});
    SceneObject& grandchild = SceneObject::Create("grandchild", &child.transform());
    // This offset lies on the axis of the child's roll, so the roll leaves it alone and only the
    // child's scale and position and the parent's placement act on it.
    grandchild.transform().localPosition({0.0f, 0.0f, 1.0f});

    // Scaled by 2, then +x turned by the yaw to -z, then moved by the parent.
    ExpectNear(child.transform().position(), {1.0f, 2.0f, 1.0f}, "child");
    // The parent's scale is uniform, so the child's roll does not mix the axes and the result is a
    // plain product: 2 times (0.5, 3, 1) is (1, 6, 2).
    ExpectNear(child.transform().lossyScale(), {1.0f, 6.0f, 2.0f});
    ExpectSameRotation(child.transform().rotation(), Quaternion::Euler(0.0f, 90.0f, 90.0f));
    // +z scaled by the child (1) and the parent (2), turned to +x.
    ExpectNear(grandchild.transform().position(), {3.0f, 2.0f, 1.0f}, "grandchild");

    // Writing a world position moves the local one through the parents.
    grandchild.transform().position({1.0f, 2.0f, 1.0f});
    // The position just written is the child's own world position, so nothing is left over for the
    // local one.
    ExpectNear(grandchild.transform().localPosition(), Vector3::zero());
    child.transform().rotation(Quaternion::identity());
    // To stand unturned in the world, the child has to cancel the parent's yaw of 90 degrees; its
    // earlier roll is replaced, not added to.
    ExpectSameRotation(child.transform().localRotation(), Quaternion::Euler(0.0f, -90.0f, 0.0f));
}

// The world matrix made afresh from the local placements up the tree, for comparison with the one
// a transform keeps between reads.
Matrix4x4 Composed(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The parent's matrix stands on the left, so a point goes through its own local placement
    // first and the root's last. A transform without a parent ends the recursion.
    return t.parent() != nullptr ? Composed(*t.parent()) * local : local;
}

TEST_F(TransformTest, AWorldMatrixOnceReadFollowsEveryLaterMoveOfTheObjectOrAnyParent) {
    SceneObject& top = SceneObject::Create("top");
    SceneObject& middle = SceneObject::Create("middle", &top.transform());
    SceneObject& leaf = SceneObject::Create("leaf", &middle.transform());
    SceneObject& other = SceneObject::Create("other");
    other.transform().localPosition({0.0f, 5.0f, 0.0f});
    leaf.transform().localPosition({0.0f, 0.0f, 1.0f});
    Transform& t = top.transform();
    Transform& m = middle.transform();
    Transform& l = leaf.transform();
    struct Case {
        const char* what;
        std::function<void()> move;
    };
    // The moves capture the transforms by reference and only run in the loop below. Each one
    // starts from the state the rows before it left behind, so a row cannot be reordered or
    // dropped without changing what later rows test.
    const std::vector<Case> cases{
        {"top local position",
         [&] {
             t.localPosition({1.0f, 2.0f, 3.0f});
         }},
        {"top local rotation", [&] { t.localRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); }},
        {"top local Euler angles",
         [&] {
             t.localEulerAngles({10.0f, 20.0f, 30.0f});
         }},
        {"top local scale",
         [&] {
             t.localScale({2.0f, 1.0f, 0.5f});
         }},
        {"middle world position",
         [&] {
             m.position({-1.0f, 0.0f, 4.0f});
         }},
        {"middle world rotation", [&] { m.rotation(Quaternion::Euler(0.0f, 0.0f, 45.0f)); }},
        {"middle Rotate in its own space",
         [&] {
             m.Rotate({0.0f, 30.0f, 0.0f}, Space::Self);
         }},
        {"middle Rotate in the world",
         [&] {
             m.Rotate({15.0f, 0.0f, 0.0f}, Space::World);
         }},
        {"middle Translate",
         [&] {
             m.Translate({0.0f, 1.0f, 0.0f});
         }},
        {"middle LookAt",
         [&] {
             m.LookAt({3.0f, 3.0f, 3.0f});
         }},
        {"middle under another parent, local kept", [&] { m.SetParent(&other.transform(), false); }},
        {"the other parent moves",
         [&] {
             // Reaches leaf only because the row before put middle under other. It fails if a
             // change of parent leaves the tree following the old parent alone.
             other.transform().localPosition({0.0f, -5.0f, 2.0f});
         }},
        {"middle back under top, world kept", [&] { m.SetParent(&t, true); }},
        {"top scaled again, world kept",
         [&] {
             // An uneven scale above a turned middle shears the world matrix, which is why the
             // comparison is made on matrices and not on a position, rotation and scale taken
             // apart.
             t.localScale({1.0f, 3.0f, 1.0f});
         }},
        {"middle a root", [&] { m.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        // Read first so every level holds a matrix from before the move.
        (void)l.localToWorldMatrix();
        c.move();
        // Built from the local values as they stand after the move. The comparison therefore shows
        // that the kept matrix agrees with the local placements, not that the move itself went the
        // right distance.
        const Matrix4x4 expected = Composed(l);
        const Matrix4x4 actual = l.localToWorldMatrix();
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(actual.m[i], expected.m[i], kTolerance) << c.what << ", entry " << i;
        // The matrix sends the local origin to the object's world position, so position() has to
        // agree with it after every move as well.
        ExpectNear(l.position(), expected.MultiplyPoint3x4(Vector3::zero()), c.what);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().localPosition({1.0f, 0.0f, 0.0f});
    parent.transform().localEulerAngles({0.0f, 90.0f, 0.0f});
    parent.transform().localScale({2.0f, 2.0f, 2.0f});

    SceneObject& kept = SceneObject::Create("kept");
    kept.transform().localPosition({5.0f, 0.0f, 0.0f});
    kept.transform().SetParent(&parent.transform(), true);
    ExpectNear(kept.transform().position(), {5.0f, 0.0f, 0.0f});
    // From the parent at x = 1 the object lies 4 along +x. Undoing the yaw turns that to 4 along
    // +z, and undoing the scale of 2 leaves (0, 0, 2).
    ExpectNear(kept.transform().localPosition(), {0.0f, 0.0f, 2.0f});
    ExpectNear(kept.transform().lossyScale(), Vector3::one());
    ExpectSameRotation(kept.transform().rotation(), Quaternion::identity());

    SceneObject& moved = SceneObject::Create("moved");
    moved.transform().localPosition({5.0f, 0.0f, 0.0f});
    moved.transform().SetParent(&parent.transform(), false);
    ExpectNear(moved.transform().localPosition(), {5.0f, 0.0f, 0.0f});
    // The local 5 along +x is doubled to 10, turned by the yaw to -z, and then moved by the
    // parent's x of 1.
    ExpectNear(moved.transform().position(), {1.0f, 0.0f, -10.0f});
    ExpectNear(moved.transform().lossyScale(), {2.0f, 2.0f, 2.0f});

    // Back to a root, keeping the world placement.
    kept.transform().SetParent(nullptr, true);
    EXPECT_EQ(kept.transform().parent(), nullptr);
    ExpectNear(kept.transform().localPosition(), {5.0f, 0.0f, 0.0f});
    // Under the parent the local scale had to be 0.5 to keep a world scale of 1. Leaving the
    // parent must bring it back to 1, or the object would shrink to half its size.
    ExpectNear(kept.transform().localScale(), Vector3::one());
}

TEST_F(TransformTest, RefusesACycleOfParents) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a.transform());
    // Accepting this would join a and b in a loop with no root, and a walk up the parents, such as
    // the one in Composed(), would never end. The refusal has to leave both links as they were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_TRUE(app.LogContains("own descendant", LogLevel::Error));
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().localPosition({-3.0f, 1.0f, 4.0f});
    parent.transform().localEulerAngles({20.0f, 130.0f, -40.0f});
    // Uneven, but with no zero on any axis: a zero scale would flatten the points and leave no way
    // back.
    parent.transform().localScale({2.0f, 0.5f, 3.0f});
    SceneObject& child = SceneObject::Create("child", &parent.transform());
    child.transform().localPosition({0.5f, 2.0f, -1.0f});
    child.transform().localEulerAngles({0.0f, 45.0f, 10.0f});
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-7, 0.25f, 9}}) {
        const Vector3 world = child.transform().TransformPoint(p);
        ExpectNear(child.transform().InverseTransformPoint(world), p, "round trip");
    }
    // The local origin has to land on the object's own position, which ties TransformPoint() to
    // position(). The round trip alone would also pass if both directions shared the same mistake.
    ExpectNear(child.transform().TransformPoint(Vector3::zero()), child.transform().position());
}

TEST_F(TransformTest, FindTakesNamesAndPathsOfDescendants) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& a = SceneObject::Create("A", &root.transform());
    SceneObject& b = SceneObject::Create("B", &a.transform());
    SceneObject& c = SceneObject::Create("C", &b.transform());
    EXPECT_EQ(root.transform().Find("A"), &a.transform());
    EXPECT_EQ(root.transform().Find("A/B"), &b.transform());
    EXPECT_EQ(root.transform().Find("A/B/C"), &c.transform());
    // Only direct children match a plain name.
    EXPECT_EQ(root.transform().Find("B"), nullptr);
    // Each part of a path goes down exactly one level, so leaving out B finds nothing even though
    // C is below A.
    EXPECT_EQ(root.transform().Find("A/C"), nullptr);
    EXPECT_EQ(root.transform().Find(""), nullptr);
    // The search starts with the children, so a transform does not find itself by its own name.
    EXPECT_EQ(root.transform().Find("Root"), nullptr);
    // The scene-wide look-up takes a path from a root.
    EXPECT_EQ(SceneObject::Find("Root/A/B"), &b);
    // A plain name given to the scene-wide look-up matches at any depth, here three levels below
    // the root, unlike Transform::Find() above.
    EXPECT_EQ(SceneObject::Find("C"), &c);
}

TEST_F(TransformTest, SiblingOrderFollowsCreationAndCanBeChanged) {
    SceneObject& parent = SceneObject::Create("parent");
    // Holds the objects in the order they were created, so kids[3] stays k3 however the siblings
    // are moved around.
    std::vector<SceneObject*> kids;
    for (const char* name : {"k0", "k1", "k2", "k3"})
        kids.push_back(&SceneObject::Create(name, &parent.transform()));
    // Reads the order through childCount() and GetChild(), so the two must agree with each other.
    // Each name is followed by a space, hence the trailing space in the expected strings.
    auto order = [&] {
        std::string names;
        for (int32_t i = 0; i < parent.transform().childCount(); ++i) {
            names += parent.transform().GetChild(i)->gameObject().name() + " ";
        }
        return names;
    };
    EXPECT_EQ(order(), "k0 k1 k2 k3 ");
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 2);
    kids[3]->transform().SetAsFirstSibling();
    EXPECT_EQ(order(), "k3 k0 k1 k2 ");
    kids[3]->transform().SetAsLastSibling();
    EXPECT_EQ(order(), "k0 k1 k2 k3 ");
    // The index is the final place, counted once the object has been taken out: k1 k2 k3 with k0
    // put in at 2 gives k1 k2 k0 k3. Inserting before removing would give k1 k0 k2 k3.
    kids[0]->transform().SetSiblingIndex(2);
    EXPECT_EQ(order(), "k1 k2 k0 k3 ");
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 2);
    // With four children the valid indices are 0 to 3; an index past either end gives null.
    EXPECT_EQ(parent.transform().GetChild(4), nullptr);
    EXPECT_EQ(parent.transform().GetChild(-1), nullptr);

    // Roots of the scene keep an order too.
    SceneObject& second = SceneObject::Create("second");
    // The other root is parent, at 0. The four kids do not count here because they are not roots.
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(second.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(parent.transform().GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// An object's place in an active or inactive tree, read before and after every change that can
// move it, so an answer kept from an earlier read never outlives the change.
TEST_F(TransformTest, ActiveInHierarchyFollowsEveryFlagAndParentChange) {
    SceneObject& top = SceneObject::Create("top");
    SceneObject& middle = SceneObject::Create("middle");
    SceneObject& leaf = SceneObject::Create("leaf");
    SceneObject& hidden = SceneObject::Create("hidden");
    middle.transform().SetParent(&top.transform());
    leaf.transform().SetParent(&middle.transform());
    // Hidden while it still has no children, so its flag first matters when middle is moved under
    // it.
    hidden.SetActive(false);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool leafActive;
        bool middleActive;
    };
    // The rows run in order on the same four objects. Moving middle under the hidden root turns it
    // and leaf off without touching the flag of either, and showing that root turns both back on.
    // Hiding leaf leaves middle active, since a flag acts downward only. In the last row middle is
    // still hidden, so leaf becomes active only by leaving it.
    const std::vector<Case> cases = {
        {"all active", [] {}, true, true},
        {"top hidden", [&] { top.SetActive(false); }, false, false},
        {"top shown", [&] { top.SetActive(true); }, true, true},
        {"leaf hidden", [&] { leaf.SetActive(false); }, false, true},
        {"leaf shown", [&] { leaf.SetActive(true); }, true, true},
        {"middle under the hidden root", [&] { middle.transform().SetParent(&hidden.transform()); }, false,
         false},
        {"hidden root shown", [&] { hidden.SetActive(true); }, true, true},
        {"hidden root hidden again", [&] { hidden.SetActive(false); }, false, false},
        {"middle a root", [&] { middle.transform().SetParent(nullptr); }, true, true},
        {"middle hidden", [&] { middle.SetActive(false); }, false, false},
        {"leaf a root", [&] { leaf.transform().SetParent(nullptr); }, true, false},
    };
    for (const Case& c : cases) {
        (void)leaf.activeInHierarchy();
        (void)middle.activeInHierarchy();
        c.change();
        EXPECT_EQ(leaf.activeInHierarchy(), c.leafActive) << c.what;
        EXPECT_EQ(middle.activeInHierarchy(), c.middleActive) << c.what;
    }
}

}  // namespace
}  // namespace Platform

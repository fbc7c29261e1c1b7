// The engine's lists of components by kind stay bounded by the live components, whether or not a
// backend ever collects them: headless, nothing draws, so nothing reads the renderers' list, and
// every play's scene reload used to leave its destroyed renderers listed for good.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace Platform {
namespace {

struct KindCase {
    const char* name;
    ComponentKind kind;
    void (*add)(SceneObject& object);
};

const KindCase kKinds[] = {
    {"Renderer", ComponentKind::Renderer, [](SceneObject& o) { o.AddComponent<MeshRenderer>(); }},
    {"Graphic", ComponentKind::Graphic, [](SceneObject& o) { o.AddComponent<Image>(); }},
    {"Camera", ComponentKind::Camera, [](SceneObject& o) { o.AddComponent<Camera>(); }},
    {"Collider", ComponentKind::Collider, [](SceneObject& o) { o.AddComponent<BoxCollider>(); }},
    {"Canvas", ComponentKind::Canvas, [](SceneObject& o) { o.AddComponent<Canvas>(); }},
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RegistrationBound : public testing::TestWithParam<KindCase> {};

TEST_P(RegistrationBound, ListsStayWithinTwiceTheLiveComponents) {
    HeadlessApp app(TestSupport::BareApp());
    ASSERT_TRUE(app.booted()) << app.error();
    constexpr int kLive = 10;
    constexpr int kRounds = 200;
    // Each round makes ten new components of the kind and destroys the ten of the round before,
    // as a scene reload does, and never asks the engine for the kind's list.
    SceneObject* previous[kLive] = {};
    for (int round = 0; round < kRounds; ++round) {
        for (SceneObject*& object : previous) {
            if (object != nullptr) SceneObject::Destroy(object);
            object = &SceneObject::Create("holder " + std::to_string(round));
            GetParam().add(*object);
        }
        app.Step();
    }
    const size_t held = app.engine().registeredEntries(GetParam().kind);
    EXPECT_LE(held, 2u * kLive + 64u) << "entries held for " << kLive << " live components after "
                                      << kRounds * kLive << " were made";
    EXPECT_EQ(app.engine().Registered(GetParam().kind).size(), static_cast<size_t>(kLive));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RegistrationBound, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace Platform

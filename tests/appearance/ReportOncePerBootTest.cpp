#include "appearance/CharaCheck.h"
#include "appearance/Character.h"
#include "appearance/Test_script.h"
#include "content/CupidoraApp.h"
#include "game/CharacterManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestActor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Cupidora {
namespace {

using Platform::SceneObject;

size_t CountErrors(const Platform::HeadlessApp& app, const std::string& text) {
    size_t count = 0;
    for (const auto& line : app.log()) {
        if (line.level == Platform::LogLevel::Error && line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

// The appearance errors are logged once, not once per actor or frame; and each boot in a process
// starts as a new process would, so a second boot logs them again.
TEST(ReportOncePerBoot, EachAppearanceErrorIsLoggedOnceInEveryBoot) {
    struct Case {
        const char* error;
        // Sets up the fault; the test then steps a few frames.
        std::function<void()> provoke;
    };
    const Case cases[] = {
        {"no CharacterManager in the scene",
         [] {
             for (int i = 0; i < 2; ++i) TestSupport::BuildNamedActor(SceneObject::Create("Actor"));
         }},
        {"is outside the set",
         [] {
             // A roster without a single texture: every entry is out of range.
             SceneObject::Create("Roster").AddComponent<CharacterManager>();
             for (int i = 0; i < 2; ++i) TestSupport::BuildNamedActor(SceneObject::Create("Actor"));
         }},
        {"has no renderer to take its texture",
         [] {
             TestSupport::FillNamedSets(SceneObject::Create("Roster").AddComponent<CharacterManager>());
             for (int i = 0; i < 2; ++i) {
                 Character& actor = TestSupport::BuildNamedActor(SceneObject::Create("Actor"));
                 actor.skin_head = &SceneObject::Create("BareHead");
             }
         }},
        {"makes no Character",
         [] {
             auto& check = SceneObject::Create("CharaCheck").AddComponent<CharaCheck>();
             check.charaTemplate = "NoSuchTemplate";
         }},
        {"no points tagged for the chosen action",
         [] {
             for (int i = 0; i < 2; ++i)
                 SceneObject::Create("Wanderer").AddComponent<Test_script>().ready = true;
         }},
    };
    for (const Case& c : cases) {
        for (int boot = 1; boot <= 2; ++boot) {
            Platform::HeadlessApp app(Content::MakeApp(), {"--scene", "Empty", "--seed", "5"});
            c.provoke();
            app.Step(4);
            EXPECT_EQ(CountErrors(app, c.error), 1u) << c.error << ", boot " << boot;
        }
    }
}

}  // namespace
}  // namespace Cupidora

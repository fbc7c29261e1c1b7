/*
 * Checks the start values of the static application settings, that ResetStatics restores them, and
 * that the setters turn away values outside their enumerations. The settings are shared by the
 * whole process, so the fixture resets them after each test to keep one test's changes from
 * reaching the next. Refusals are counted by a log sink that is installed for the length of one
 * test.
 */
#include "services/AppEnv.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BaseSystem {
namespace {

class AppEnvTest : public ::testing::Test {
protected:
    void TearDown() override { AppEnv::ResetStatics(); }
};

TEST_F(AppEnvTest, StartValues) {
    // Reset first, so the start values hold even if code run earlier in the process changed a
    // setting.
    AppEnv::ResetStatics();
    EXPECT_EQ(AppEnv::letterBoxDirection, AppEnv::LetterBoxDirection::TopBottom);
    EXPECT_EQ(AppEnv::Region(), AppEnv::RegionType::Japan);
    EXPECT_EQ(AppEnv::Build(), AppEnv::BuildType::Develop);
    EXPECT_EQ(AppEnv::actionServerType(), AppEnv::ActionServerType::name);
    EXPECT_EQ(AppEnv::fileServerType(), AppEnv::FileServerType::name);
    EXPECT_EQ(AppEnv::paymentServerType(), AppEnv::PaymentServerType::name);
    EXPECT_EQ(AppEnv::BorvaneConnectTarget(), AppEnv::BorvaneConnectTargetType::develop);
    EXPECT_EQ(AppEnv::actionServerUrl[0], "url");
    EXPECT_EQ(AppEnv::fileServerUrl[0], "url");
    EXPECT_EQ(AppEnv::paymentServerUrl[0], "url");
    // The enumerator serves as the index into the table of names, so the two must keep the same
    // order. Reordering only one of them breaks this check or the next.
    EXPECT_EQ(AppEnv::borvaneConnectTargetType[static_cast<size_t>(
                  AppEnv::BorvaneConnectTargetType::server_private)],
              "server_private");
    EXPECT_EQ(
        AppEnv::borvaneConnectTargetType[static_cast<size_t>(AppEnv::BorvaneConnectTargetType::release)],
        "release");
    EXPECT_EQ(AppEnv::BuildTime, 1492080904);
    EXPECT_EQ(AppEnv::BaseWidth, 1184.0f);
    EXPECT_EQ(AppEnv::BaseHeight, 792.0f);
}

TEST_F(AppEnvTest, ResetStaticsUndoesEveryChange) {
    AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::LeftRight;
    AppEnv::Build(AppEnv::BuildType::Production);
    AppEnv::BorvaneConnectTarget(AppEnv::BorvaneConnectTargetType::preview);
    // The server URLs are plain writable arrays with no setter, so ResetStatics has to rewrite
    // their elements as well as the enum settings.
    AppEnv::actionServerUrl[0] = "https://example.invalid/action";
    AppEnv::fileServerUrl[0] = "f";
    AppEnv::paymentServerUrl[0] = "p";
    ASSERT_EQ(AppEnv::Build(), AppEnv::BuildType::Production);
    ASSERT_EQ(AppEnv::BorvaneConnectTarget(), AppEnv::BorvaneConnectTargetType::preview);

    AppEnv::ResetStatics();
    EXPECT_EQ(AppEnv::letterBoxDirection, AppEnv::LetterBoxDirection::TopBottom);
    EXPECT_EQ(AppEnv::Build(), AppEnv::BuildType::Develop);
    EXPECT_EQ(AppEnv::BorvaneConnectTarget(), AppEnv::BorvaneConnectTargetType::develop);
    EXPECT_EQ(AppEnv::actionServerUrl[0], "url");
    EXPECT_EQ(AppEnv::fileServerUrl[0], "url");
    EXPECT_EQ(AppEnv::paymentServerUrl[0], "url");
}

class ErrorCount : public Platform::LogSink {
public:
    // The log keeps this object's address, so the destructor must take it out again, and copying
    // is deleted because a copy's destructor would remove the sink early.
    ErrorCount() { Platform::Log::SetSink(this); }
    ~ErrorCount() override { Platform::Log::SetSink(nullptr); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;
    void Write(Platform::LogLevel level, std::string_view) override {
        // The comparison adds 1 for an error and 0 for any other level.
        errors += level == Platform::LogLevel::Error;
    }
    int errors = 0;
};

TEST_F(AppEnvTest, SettersRefuseValuesOutsideTheirEnumeration) {
    ErrorCount count;
    // Four values out of range: two Count markers, a -1, and a 3 cast to RegionType. Each must log
    // one error and leave its setting at the start value.
    AppEnv::Build(AppEnv::BuildType::Count);
    AppEnv::BorvaneConnectTarget(static_cast<AppEnv::BorvaneConnectTargetType>(-1));
    AppEnv::actionServerType(AppEnv::ActionServerType::Count);
    AppEnv::Region(static_cast<AppEnv::RegionType>(3));
    EXPECT_EQ(count.errors, 4);
    EXPECT_EQ(AppEnv::Build(), AppEnv::BuildType::Develop);
    EXPECT_EQ(AppEnv::BorvaneConnectTarget(), AppEnv::BorvaneConnectTargetType::develop);
    EXPECT_EQ(AppEnv::actionServerType(), AppEnv::ActionServerType::name);
    EXPECT_EQ(AppEnv::Region(), AppEnv::RegionType::Japan);
    AppEnv::BorvaneConnectTarget(AppEnv::BorvaneConnectTargetType::release);
    EXPECT_EQ(AppEnv::BorvaneConnectTarget(), AppEnv::BorvaneConnectTargetType::release);
    // Still four: an accepted value logs no error.
    EXPECT_EQ(count.errors, 4);
}

}  // namespace
}  // namespace BaseSystem

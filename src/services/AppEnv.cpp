/*
 * Holds the process-wide settings as static members, gives them their start values and guards
 * their changes. Each setter stores its value only after InRange has accepted it, so a refused
 * call leaves the earlier setting in force. letterBoxDirection and the address tables are public
 * and are written directly, without that check.
 */
#include "services/AppEnv.h"

#include "platform/core/Log.h"

namespace BaseSystem {
namespace {

// Whether an enumeration value is one of its real values (0 to Count - 1).
template <class E>
bool InRange(E value, const char* setting) {
    // This relies on enumerators that run from 0 without gaps and end with Count. For BuildType, 0
    // and 1 pass, while 2 (Count itself) and -1 are logged and refused.
    const auto number = static_cast<int32_t>(value);
    if (number >= 0 && number < static_cast<int32_t>(E::Count)) return true;
    Platform::Log::Error(std::string("AppEnv: ") + setting + " " + std::to_string(number) +
                         " is not a known value; setting left as it is");
    return false;
}

}  // namespace

// These start values are repeated in ResetStatics, so a change here has to be made there as well.
AppEnv::LetterBoxDirection AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::TopBottom;
// Each table has one entry because its server type has one real value; another server type needs a
// larger array here and in ResetStatics.
std::array<std::string, 1> AppEnv::actionServerUrl{"url"};
std::array<std::string, 1> AppEnv::fileServerUrl{"url"};
std::array<std::string, 1> AppEnv::paymentServerUrl{"url"};

AppEnv::RegionType AppEnv::mRegion = AppEnv::RegionType::Japan;
AppEnv::BuildType AppEnv::mBuild = AppEnv::BuildType::Develop;
AppEnv::ActionServerType AppEnv::mActionServerType = AppEnv::ActionServerType::name;
AppEnv::FileServerType AppEnv::mFileServerType = AppEnv::FileServerType::name;
AppEnv::PaymentServerType AppEnv::mPaymentServerType = AppEnv::PaymentServerType::name;
AppEnv::BorvaneConnectTargetType AppEnv::mBorvaneConnectTargetType =
    AppEnv::BorvaneConnectTargetType::develop;

void AppEnv::Region(RegionType value) {
    if (InRange(value, "region")) mRegion = value;
}

void AppEnv::Build(BuildType value) {
    if (InRange(value, "build type")) mBuild = value;
}

void AppEnv::actionServerType(ActionServerType value) {
    if (InRange(value, "action server type")) mActionServerType = value;
}

void AppEnv::fileServerType(FileServerType value) {
    if (InRange(value, "file server type")) mFileServerType = value;
}

void AppEnv::paymentServerType(PaymentServerType value) {
    if (InRange(value, "payment server type")) mPaymentServerType = value;
}

void AppEnv::BorvaneConnectTarget(BorvaneConnectTargetType value) {
    if (InRange(value, "connect target")) mBorvaneConnectTargetType = value;
}

// The members are assigned directly, not through the setters. The address tables go back to their
// placeholder too, so addresses must be filled in after this call, and a new static setting needs
// a line here or it outlives the reset.
void AppEnv::ResetStatics() {
    letterBoxDirection = LetterBoxDirection::TopBottom;
    actionServerUrl = {"url"};
    fileServerUrl = {"url"};
    paymentServerUrl = {"url"};
    mRegion = RegionType::Japan;
    mBuild = BuildType::Develop;
    mActionServerType = ActionServerType::name;
    mFileServerType = FileServerType::name;
    mPaymentServerType = PaymentServerType::name;
    mBorvaneConnectTargetType = BorvaneConnectTargetType::develop;
}

}  // namespace BaseSystem

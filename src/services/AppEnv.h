#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace BaseSystem {

// Environment settings reachable from anywhere: build constants, the letter-box direction of the
// current screen, and the region, build kind and server selections with their address tables.
class AppEnv {
public:
    AppEnv() = delete;

    enum class LetterBoxDirection : int32_t { TopBottom = 0, LeftRight = 1, Count = 2 };
    enum class RegionType : int32_t { Japan = 0, Count = 1 };
    enum class BuildType : int32_t { Production = 0, Develop = 1, Count = 2 };
    enum class ActionServerType : int32_t { name = 0, Count = 1 };
    enum class FileServerType : int32_t { name = 0, Count = 1 };
    enum class PaymentServerType : int32_t { name = 0, Count = 1 };
    enum class BorvaneConnectTargetType : int32_t {
        develop = 0,
        preview = 1,
        server_private = 2,
        release = 3,
        Count = 4
    };

    // Build stamp in seconds since 1970-01-01 UTC (2017-04-13 10:55:04).
    static constexpr int64_t BuildTime = 1492080904;
    // The base screen size in app units.
    static constexpr float BaseWidth = 1184.0f;
    static constexpr float BaseHeight = 792.0f;

    // LeftRight when the screen is relatively wider than the base aspect; the screen metrics set it.
    static LetterBoxDirection letterBoxDirection;
    // Server addresses, indexed by the server type; a product on the framework fills them in.
    static std::array<std::string, static_cast<size_t>(ActionServerType::Count)> actionServerUrl;
    static std::array<std::string, static_cast<size_t>(FileServerType::Count)> fileServerUrl;
    static std::array<std::string, static_cast<size_t>(PaymentServerType::Count)> paymentServerUrl;
    // Names of the connect targets, indexed by BorvaneConnectTargetType.
    static constexpr std::array<std::string_view, static_cast<size_t>(BorvaneConnectTargetType::Count)>
        borvaneConnectTargetType{"develop", "preview", "server_private", "release"};

    // Each setter refuses a value outside its enumeration with an error, so the value can always
    // index its address table.
    [[nodiscard]] static RegionType Region() { return mRegion; }
    static void Region(RegionType value);
    [[nodiscard]] static BuildType Build() { return mBuild; }
    static void Build(BuildType value);
    [[nodiscard]] static ActionServerType actionServerType() { return mActionServerType; }
    static void actionServerType(ActionServerType value);
    [[nodiscard]] static FileServerType fileServerType() { return mFileServerType; }
    static void fileServerType(FileServerType value);
    [[nodiscard]] static PaymentServerType paymentServerType() { return mPaymentServerType; }
    static void paymentServerType(PaymentServerType value);
    [[nodiscard]] static BorvaneConnectTargetType BorvaneConnectTarget() { return mBorvaneConnectTargetType; }
    static void BorvaneConnectTarget(BorvaneConnectTargetType value);

    // Puts every setting back to its start value, as a new process has them; run at each engine boot.
    static void ResetStatics();

private:
    static RegionType mRegion;
    static BuildType mBuild;
    static ActionServerType mActionServerType;
    static FileServerType mFileServerType;
    static PaymentServerType mPaymentServerType;
    static BorvaneConnectTargetType mBorvaneConnectTargetType;
};

}  // namespace BaseSystem

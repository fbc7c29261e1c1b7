#pragma once

#include "platform/core/EngineOptions.h"
#include "platform/core/SystemLanguage.h"

#include <cstdint>
#include <string>

namespace Platform {

// The values behind the static queries below; plain data, reset at every boot.
struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    SystemLanguage language = SystemLanguage::English;
    std::string dataPath;
    std::string resourcesPath;
    int32_t targetFrameRate = -1;
    bool focused = true;
};

// Facts about the running application and the device.
class Application {
public:
    Application() = delete;

    [[nodiscard]] static RuntimePlatform platform() { return s.platform; }
    [[nodiscard]] static bool isMobilePlatform() {
        return s.platform == RuntimePlatform::Android || s.platform == RuntimePlatform::IOS;
    }
    // The device language; Unknown when the device names one the engine does not know.
    [[nodiscard]] static SystemLanguage systemLanguage() { return s.language; }
    [[nodiscard]] static const std::string& persistentDataPath() { return s.dataPath; }
    [[nodiscard]] static const std::string& resourcesPath() { return s.resourcesPath; }
    [[nodiscard]] static int32_t targetFrameRate() { return s.targetFrameRate; }
    static void targetFrameRate(int32_t fps) { s.targetFrameRate = fps; }
    [[nodiscard]] static bool isFocused() { return s.focused; }
    // Ends the run after the current frame.
    static void Quit();

    // For the engine and backends.
    static void Configure(RuntimePlatform platform, SystemLanguage language, std::string dataPath,
                          std::string resourcesPath) {
        s = ApplicationState{};
        s.platform = platform;
        s.language = language;
        s.dataPath = std::move(dataPath);
        s.resourcesPath = std::move(resourcesPath);
    }
    static void SetFocused(bool focused) { s.focused = focused; }

private:
    static inline ApplicationState s{};
};

}  // namespace Platform

#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/Log.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// An application of empty scenes with these names; the first one loads at boot.
inline Platform::AppDefinition BareApp(std::initializer_list<const char*> scenes = {"S"}) {
    Platform::AppDefinition app;
    app.firstScene = *scenes.begin();
    for (const char* name : scenes) app.scenes.push_back({name, [] {}});
    return app;
}

// Keeps the error lines written while it lives, for tests that run without an engine.
class ErrorCapture : public Platform::LogSink {
public:
    ErrorCapture() { Platform::Log::SetSink(this); }
    ~ErrorCapture() override { Platform::Log::SetSink(nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    void Write(Platform::LogLevel level, std::string_view text) override {
        if (level == Platform::LogLevel::Error) errors.emplace_back(text);
    }
    std::vector<std::string> errors;
};

}  // namespace TestSupport

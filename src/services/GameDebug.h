#pragma once

#include "platform/core/Log.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace BaseSystem {

// The framework's front for the engine log: any value that can be streamed, at three levels, and a
// detailed form that names the file, method and line.
class GameDebug {
public:
    GameDebug() = delete;

    template <class T>
    static void Log(const T& o) {
        Write(Platform::LogLevel::Message, ToText(o));
    }
    template <class T>
    static void LogWarning(const T& o) {
        Write(Platform::LogLevel::Warning, ToText(o));
    }
    template <class T>
    static void LogError(const T& o) {
        Write(Platform::LogLevel::Error, ToText(o));
    }

    // One message of two lines: the file path, then "Method:<name>|Line:<line>|Message:<message>".
    static void DetailsLog(std::string_view message = "", std::string_view filePath = "",
                           std::string_view methodName = "", int32_t line = 0);

    // The text written for a value: strings as they are, a null C string as "Null", anything else
    // through its stream output.
    template <class T>
    [[nodiscard]] static std::string ToText(const T& o) {
        // Only a real pointer can be null; a string literal arrives as an array.
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            return o == nullptr ? std::string("Null") : std::string(o);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(o));
        } else {
            std::ostringstream text;
            text << std::boolalpha << o;
            return text.str();
        }
    }

private:
    static void Write(Platform::LogLevel level, std::string_view text);
};

}  // namespace BaseSystem

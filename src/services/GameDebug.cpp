/*
 * Joins a message and its source position into one text and sends it to the engine log at the
 * normal message level.
 */
#include "services/GameDebug.h"

namespace BaseSystem {

void GameDebug::DetailsLog(std::string_view message, std::string_view filePath, std::string_view methodName,
                           int32_t line) {
    std::string text;
    // The fixed labels take 23 characters, so 32 leaves 9 for the line number and the text
    // normally needs one allocation.
    text.reserve(filePath.size() + methodName.size() + message.size() + 32);
    text.append(filePath).append("\nMethod:").append(methodName);
    text.append("|Line:").append(std::to_string(line));
    text.append("|Message:").append(message);
    Write(Platform::LogLevel::Message, text);
}

void GameDebug::Write(Platform::LogLevel level, std::string_view text) { Platform::Log::Write(level, text); }

}  // namespace BaseSystem

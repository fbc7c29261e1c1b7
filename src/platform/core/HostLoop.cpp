/*
 * Hosts the engine as a plain process: the command line passes through, the environment picks the
 * language, and Run blocks until the engine ends.
 */
#include "platform/core/HostLoop.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/SystemLanguage.h"

#include <cstdlib>

namespace Platform::HostLoop {

std::optional<std::vector<std::string>> Begin(int argc, char** argv, std::string& /*error*/) {
    // Skips the program's own name, so argc must be at least 1.
    return std::vector<std::string>(argv + 1, argv + argc);
}

void DescribeDevice(EngineOptions& options) {
    if (options.languageGiven || options.headless || options.offscreen) return;
    // The order POSIX gives them: the first one set names the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(name);
        if (locale == nullptr || *locale == '\0') continue;
        const SystemLanguage language = SystemLanguageFromLocale(locale);
        // The first non-empty variable settles it: an unlisted locale in LC_ALL leaves the
        // language as it was, and LANG is not asked.
        if (language != SystemLanguage::Unknown) options.language = SystemLanguageName(language);
        return;
    }
}

int Run(std::unique_ptr<Engine> engine) { return engine->Run(); }

}  // namespace Platform::HostLoop

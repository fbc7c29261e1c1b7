/*
 * Turns harness arguments into boot-ready options in steps: parse, load the input script, then
 * fill in the seed and data folder. A failure in the first two returns early, before a folder is
 * created.
 */
#include "platform/harness/HarnessOptions.h"

#include "platform/core/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

HarnessOptions HarnessOptions::Prepare(const std::vector<std::string>& args,
                                       const std::string& folderPrefix) {
    HarnessOptions prepared;
    prepared.options = CommandLine::Parse(args, prepared.error);
    if (prepared.options && !prepared.options->inputFile.empty()) {
        if (auto loaded = ScriptedInput::Load(prepared.options->inputFile, prepared.error)) {
            prepared.script = std::move(*loaded);
        } else {
            // Clearing the options is what marks failure to the caller; the error text is already
            // set.
            prepared.options.reset();
        }
    }
    if (!prepared.options) return prepared;
    if (!prepared.options->seed) prepared.options->seed = 0;
    if (prepared.options->dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
        // mkdtemp replaces the X's in place, so the pattern then holds the real path.
        if (mkdtemp(pattern.data()) != nullptr) {
            prepared.tempDataDir = pattern;
            prepared.options->dataDir = pattern;
        }
    }
    return prepared;
}

void HarnessOptions::RemoveTempDataDir(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace Platform

#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

// An input script (or any text) written to a temporary file of its own, removed with it.
class ScriptFile {
public:
    explicit ScriptFile(const std::vector<std::string>& lines) {
        static int serial = 0;
        m_path = std::filesystem::temp_directory_path() / ("cupidora-script-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(++serial) + ".jsonl");
        std::ofstream out(m_path);
        for (const std::string& line : lines) out << line << '\n';
    }
    ~ScriptFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    [[nodiscard]] std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace TestSupport

/*
 * Gives a test a folder of its own on disk, plus helpers to read and write whole files as bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary directory, removed with its contents afterwards.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "cupidora-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        // With an error code, a failed removal is not thrown out of the destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return m_path + "/" + name; }

    // A file that cannot be opened reads as an empty vector, just like an empty file.
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    // Empty when the folder could not be made; the destructor then removes nothing.
    std::string m_path;
};

}  // namespace TestSupport

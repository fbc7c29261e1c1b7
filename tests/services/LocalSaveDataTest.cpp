/*
 * Tests the encrypted local save store from first start to a process killed in mid-write. The
 * store loads its file at boot, marks itself through m_update when an entry changes, and writes on
 * Save, on focus loss, on quit and on destruction if the mark is set. The fixture boots one app
 * after another on the same scratch folder, while Decode takes the file apart separately, so a
 * test can compare memory with disk. Later fixtures add write failures, simulated or through a
 * real mount, and the last test forks children that are killed while saving.
 */
#include "content/CupidoraApp.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/harness/HeadlessApp.h"
#include "services/LocalSaveData.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Quillkit {
namespace {

using Platform::HeadlessApp;
using Platform::LogLevel;
using TestSupport::ScratchDir;

// The parts of a save file, taken apart by the format's own rules.
struct FileParts {
    std::string iv;
    // Base64 text of the encrypted entries, still undecoded.
    std::string data;
};

// The layout is a 4-byte IV length, 16 IV bytes, a 4-byte data length, then the data, which starts
// at 4 + 16 + 4 = 24.
std::optional<FileParts> Split(const std::vector<uint8_t>& bytes) {
    // Bytes are joined low byte first. The top one is widened to unsigned before its shift, so a
    // value of 0x80 or more does not shift into an int's sign bit.
    auto int32At = [&](size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 4) return std::nullopt;
    const int32_t ivLength = int32At(0);
    // This size check must come before the read at offset 20, which needs 24 bytes.
    if (ivLength != 16 || bytes.size() < 24) return std::nullopt;
    const int32_t dataLength = int32At(20);
    // The sign is tested first because a negative length would turn into a huge size_t. Equality,
    // not "at least", refuses both a cut file and one with bytes to spare.
    if (dataLength < 0 || bytes.size() != 24u + static_cast<size_t>(dataLength)) return std::nullopt;
    return FileParts{std::string(bytes.begin() + 4, bytes.begin() + 20),
                     std::string(bytes.begin() + 24, bytes.end())};
}

// The entry text the file holds, or nullopt when it is not a whole save file.
std::optional<std::string> Decode(const std::string& path) {
    const std::optional<FileParts> parts = Split(ScratchDir::Read(path));
    if (!parts) return std::nullopt;
    return LocalSaveData::DecryptAesBase64(parts->data, parts->iv);
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class SaveStore : public ::testing::Test {
protected:
    ScratchDir dir;
    std::unique_ptr<HeadlessApp> app;

    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // A key set in the caller's environment would change what every test here writes and
        // reads.
        unsetenv(LocalSaveData::ENCRYPT_KEY_VARIABLE);
    }
    void TearDown() override {
        // The app goes while the key a test may have set is still in place and the folder still
        // exists, since destroying the store can save.
        app.reset();
        unsetenv(LocalSaveData::ENCRYPT_KEY_VARIABLE);
    }
    [[nodiscard]] std::string savePath() const { return dir.File("where.bytes"); }
    [[nodiscard]] std::string keptPath() const { return savePath() + LocalSaveData::UNREADABLE_FILE_SUFFIX; }
    // The names in the data folder besides the save file and its kept copy: temporary files left
    // behind, or files written where they should not be.
    [[nodiscard]] std::vector<std::string> Strays(const std::vector<std::string>& planted = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "where.bytes" || name == "where.bytes.unreadable") continue;
            if (std::find(planted.begin(), planted.end(), name) == planted.end()) names.push_back(name);
        }
        return names;
    }
    LocalSaveData& Boot() {
        // The old app must be gone before the new one is constructed, as its destruction writes
        // the changes that the new one should load. References returned by an earlier Boot are
        // dead from here on.
        app.reset();
        app = std::make_unique<HeadlessApp>(
            Cupidora::Content::MakeApp(),
            std::vector<std::string>{"--scene", "Empty", "--data-dir", dir.path()});
        EXPECT_TRUE(app->booted()) << app->error();
        return *LocalSaveData::instance();
    }
    // Counts over the current app's log, so the figure starts again with each Boot.
    [[nodiscard]] int Errors() const {
        int n = 0;
        for (const auto& line : app->log()) n += line.level == LogLevel::Error ? 1 : 0;
        return n;
    }
    // A whole file written by a store, then edited to this build's standards of damage.
    void WriteFileOf(const std::string& entryText) {
        const auto encrypted = LocalSaveData::EncryptAesBase64(entryText);
        ASSERT_TRUE(encrypted);
        std::vector<uint8_t> file;
        // Writes a number as four bytes, lowest first: 16 becomes 16, 0, 0, 0. This is the order
        // that Split reads.
        auto put = [&](int32_t v) {
            for (int s = 0; s < 32; s += 8)
                file.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        };
        put(16);
        file.insert(file.end(), encrypted->iv.begin(), encrypted->iv.end());
        put(static_cast<int32_t>(encrypted->base64.size()));
        file.insert(file.end(), encrypted->base64.begin(), encrypted->base64.end());
        ScratchDir::Write(savePath(), file);
    }
};

TEST_F(SaveStore, FirstStartWritesTheVersionEntryAloneIn48Bytes) {
    LocalSaveData& store = Boot();
    EXPECT_TRUE(store.IsFirstOpen());
    const std::vector<uint8_t> file = ScratchDir::Read(savePath());
    // The entry is 15 bytes with its newline, padded to one 16-byte AES block; 16 bytes make 24
    // Base64 characters, and the 24 bytes in front bring the file to 48.
    ASSERT_EQ(file.size(), 48u);
    const auto parts = Split(file);
    ASSERT_TRUE(parts);
    // The IV is made of printable characters from the store's own set, not of arbitrary bytes.
    EXPECT_EQ(parts->iv.find_first_not_of(LocalSaveData::PasswordChars), std::string::npos);
    EXPECT_EQ(parts->data.size(), 24u);
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveStore, TheOpensslToolDecryptsTheFile) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    Boot().SetString("name", "Hanako");
    // The entry set above is still only in memory; destroying the app writes it to the file.
    app.reset();
    const auto parts = Split(ScratchDir::Read(savePath()));
    ASSERT_TRUE(parts);
    auto hex = [](std::string_view s) {
        std::string out;
        char b[3];
        for (unsigned char c : s) {
            std::snprintf(b, sizeof b, "%02x", c);
            out += b;
        }
        return out;
    };
    ScratchDir::Write(dir.File("data.b64"), Bytes(parts->data));
    // The file's IV and Base64 data go to an independent AES-128-CBC implementation. The options
    // -a -A read Base64 on a single line, and -K and -iv take hexadecimal, hence the helper above.
    const std::string command = "openssl enc -d -aes-128-cbc -a -A -K " +
                                hex(LocalSaveData::DEFAULT_ENCRYPT_KEY) + " -iv " + hex(parts->iv) + " -in " +
                                dir.File("data.b64") + " -out " + dir.File("plain.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> plain = ScratchDir::Read(dir.File("plain.txt"));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "DVK=2020/09/07\nname=Hanako\n");
}

TEST_F(SaveStore, ARestartKeepsTheValues) {
    LocalSaveData& first = Boot();
    first.SetString("name", "Taro");
    first.SetInt("coins", -5);
    first.SetFloat("speed", 0.1f);
    app.reset();  // the store's destruction saves
    LocalSaveData& second = Boot();
    EXPECT_FALSE(second.IsFirstOpen());
    EXPECT_TRUE(second.HasKey("DVK"));
    EXPECT_EQ(second.GetString("name"), "Taro");
    EXPECT_EQ(second.GetInt("coins"), -5);
    EXPECT_EQ(second.GetFloat("speed"), 0.1f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveStore, FocusLossAndQuitSaveOnlyWhatChanged) {
    LocalSaveData& store = Boot();
    store.SetString("a", "1");
    ASSERT_TRUE(app->Inject(R"({"focus":false})"));
    app->Step();
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\na=1\n");
    EXPECT_FALSE(store.m_update);
    // Nothing changed: an absent key's delete leaves the store unmarked, so the file stays put.
    const std::vector<uint8_t> before = ScratchDir::Read(savePath());
    store.DeleteKey("absent");
    store.Save();
    // Each write draws a new IV, so identical bytes show that no write took place, not merely that
    // the entries are the same.
    EXPECT_EQ(ScratchDir::Read(savePath()), before);
    store.SetString("b", "2");
    ASSERT_TRUE(app->Inject(R"({"quit":true})"));
    app->Step(2);
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\na=1\nb=2\n");
}

TEST_F(SaveStore, ValuesReadBackAsTheirKind) {
    LocalSaveData& store = Boot();
    store.SetInt("n", -5);
    EXPECT_EQ(store.GetInt("n"), -5);
    store.SetString("bad", "12abc");
    // The whole text has to be a number: "12abc" gives the default 7, not 12.
    EXPECT_EQ(store.GetInt("bad", 7), 7);
    EXPECT_EQ(store.GetInt("absent", 3), 3);
    EXPECT_EQ(store.GetFloat("bad", 1.5f), 1.5f);
    for (const float f : {1.0f / 3.0f, -2.5e-7f, 3.4e38f, 0.0f}) {
        store.SetFloat("f", f);
        EXPECT_EQ(store.GetFloat("f"), f) << store.GetString("f");
    }
    EXPECT_EQ(store.GetString("absent", "none"), "none");
}

// Every float reads back as the same bits, through the file too: both zeros, the smallest and
// largest steps, the infinities, and NaN with its sign (a NaN's payload has no text).
TEST_F(SaveStore, EveryFloatReadsBackExactlyAfterARestart) {
    using Limits = std::numeric_limits<float>;
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 -Limits::quiet_NaN(),
                                 Limits::denorm_min(),
                                 -Limits::denorm_min(),
                                 Limits::min(),
                                 Limits::max(),
                                 Limits::lowest(),
                                 1.0f / 3.0f,
                                 0.1f,
                                 16777217.0f};
    // The fixed seed gives the same 2,000 bit patterns on every run, so a failure can be repeated.
    // NaNs among them are dropped because their payload would not survive as text.
    std::mt19937 random(20200907);
    for (int i = 0; i < 2000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isnan(value)) values.push_back(value);
    }
    // Plain == would call 0.0 and -0.0 equal and any NaN unequal to itself, so bits are compared,
    // and NaNs by sign alone.
    auto same = [](float a, float b) {
        return std::isnan(a) ? std::isnan(b) && std::signbit(a) == std::signbit(b)
                             : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    LocalSaveData& first = Boot();
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string key = "f" + std::to_string(i);
        first.SetFloat(key, values[i]);
        // The default of 42 is returned if the stored text cannot be read, which makes such a
        // failure show up as a mismatch.
        ASSERT_TRUE(same(first.GetFloat(key, 42.0f), values[i])) << first.GetString(key);
    }
    app.reset();
    LocalSaveData& second = Boot();
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string key = "f" + std::to_string(i);
        ASSERT_TRUE(same(second.GetFloat(key, 42.0f), values[i])) << second.GetString(key);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveStore, AnEntryTheFormatCannotCarryIsRefused) {
    LocalSaveData& store = Boot();
    store.SetString("k", "kept");
    // Saving clears the mark, so the check below can show that refused entries do not set it
    // again.
    store.Save();
    // '=' parts key from value and a newline ends an entry, so either one inside a key, or inside
    // a value, would read back as something else.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"k", "a=b"}, {"k", "line\nbreak"}, {"k=x", "v"}, {"k\n", "v"}}) {
        store.SetString(key, value);
    }
    EXPECT_EQ(store.GetString("k"), "kept");
    // Two entries remain: the version entry and "k".
    EXPECT_EQ(store.m_dataBox.size(), 2u);
    EXPECT_FALSE(store.m_update);
    EXPECT_EQ(Errors(), 4);
}

TEST_F(SaveStore, TwoSavesOfOneTableDifferInIvAndDataButNotInSize) {
    LocalSaveData& store = Boot();
    store.SetString("k", "v");
    store.Save();
    const std::vector<uint8_t> first = ScratchDir::Read(savePath());
    // Setting the same value again still marks the store; otherwise the second Save would write
    // nothing and the two files would be identical.
    store.SetString("k", "v");
    store.Save();
    const std::vector<uint8_t> second = ScratchDir::Read(savePath());
    ASSERT_EQ(first.size(), second.size());
    const auto a = Split(first);
    const auto b = Split(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->iv, b->iv);
    EXPECT_NE(a->data, b->data);
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\nk=v\n");
}

// A file size limit of 16 bytes: the system refuses the rest of the write (EFBIG), whoever runs it.
class FileSizeLimit {
public:
    FileSizeLimit() {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        // By default SIGXFSZ ends the process. Ignoring it lets the write return EFBIG, which is
        // the error the store has to handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        small.rlim_cur = 16;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

TEST_F(SaveStore, AFailedWriteLogsItsErrorKeepsTheMarkAndLeavesTheOldFile) {
    LocalSaveData& store = Boot();
    const std::vector<uint8_t> before = ScratchDir::Read(savePath());
    store.SetString("k", "v");
    {
        // The limit applies to the whole process, so its scope covers just the save and ends
        // before the checks.
        FileSizeLimit limit;
        ASSERT_TRUE(limit.ok()) << std::strerror(errno);
        store.Save();
    }
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(app->LogContains(std::strerror(EFBIG), LogLevel::Error));
    EXPECT_TRUE(store.m_update);
    EXPECT_EQ(ScratchDir::Read(savePath()), before);
    EXPECT_EQ(Strays(), std::vector<std::string>{});
    // The mark that survived the failure makes an ordinary focus loss write the entry after all.
    ASSERT_TRUE(app->Inject(R"({"focus":false})"));
    app->Step();
    EXPECT_FALSE(store.m_update);
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\nk=v\n");
}

// Where the data folder is a copy of a store that answers later (a browser's IndexedDB), the mark
// clears only on a good answer, and only when nothing changed while it was on its way.
TEST_F(SaveStore, TheMarkWaitsForThePersistAnswerAndSurvivesAFailedOne) {
    LocalSaveData& store = Boot();
    // From here on a save's answer is held back until AnswerHeldPersists gives it, which opens the
    // gap in which the store can change again.
    Platform::Files::HoldPersists(true);
    struct Case {
        const char* name;
        bool persisted;
        // A change made between Save and its answer is not in the file that was persisted, so even
        // a good answer must leave the mark set.
        bool changeWhileWaiting;
        bool markAfter;
        int errorsAfter;
    };
    const Case cases[] = {
        {"a good answer clears it", true, false, false, 0},
        {"a failed answer keeps it and says why", false, false, true, 1},
        {"a good answer to a stale save keeps it", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one app and one log, so each counts only the errors it adds.
        const int errorsBefore = Errors();
        store.SetString("k", c.name);
        store.Save();
        EXPECT_TRUE(store.m_update) << "cleared before the answer came";
        if (c.changeWhileWaiting) store.SetString("later", "1");
        Platform::Files::AnswerHeldPersists(c.persisted, "IndexedDB is full");
        EXPECT_EQ(store.m_update, c.markAfter);
        EXPECT_EQ(Errors() - errorsBefore, c.errorsAfter);
    }
    // The file on the disk is the newest written either way.
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\nk=a good answer to a stale save keeps it\n");
    Platform::Files::HoldPersists(false);
}

// Names planted in the data folder, where a temporary file of a fixed name would go, change nothing:
// the save writes a regular file of mode 0600 at its own path, and nothing outside the folder.
TEST_F(SaveStore, APlantedNameCannotRedirectTheSave) {
    ScratchDir outside;
    ASSERT_FALSE(outside.path().empty());
    const std::string victim = outside.File("victim");
    const std::string missing = outside.File("missing");
    struct Plant {
        const char* name;
        std::function<void(const std::string& at)> make;
    };
    const Plant plants[] = {
        {"a link to a file outside",
         [&](const std::string& at) { std::filesystem::create_symlink(victim, at); }},
        {"a link to a missing file outside",
         [&](const std::string& at) { std::filesystem::create_symlink(missing, at); }},
        {"a folder", [](const std::string& at) { std::filesystem::create_directory(at); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.name);
        // The app must go before the file is removed, or its final save could write the file back
        // and the next Boot would not be a first start.
        app.reset();
        std::filesystem::remove(savePath());
        ScratchDir::Write(victim, Bytes("the player's photo"));
        const std::vector<std::string> planted = {"where.bytes.tmp"};
        for (const std::string& name : planted) plant.make(dir.File(name));
        LocalSaveData& store = Boot();  // a first start: it writes the file at once
        store.SetString("k", "v");
        store.Save();
        EXPECT_EQ(Errors(), 0);
        EXPECT_EQ(ScratchDir::Read(victim), Bytes("the player's photo"));
        // symlink_status looks at the name itself. The target must still not exist, which shows
        // that nothing was written through the link.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(missing)));
        struct stat info {};
        // lstat does not follow links, so a link left at the save path would show as a link and
        // fail the S_ISREG check.
        ASSERT_EQ(::lstat(savePath().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\nk=v\n");
        EXPECT_EQ(Strays(planted), std::vector<std::string>{});
        app.reset();
        for (const std::string& name : planted) std::filesystem::remove(dir.File(name));
    }
}

TEST_F(SaveStore, DeleteAllWritesAFileThatTheNextStartDiscards) {
    LocalSaveData& store = Boot();
    store.SetString("k", "v");
    store.DeleteAll();
    store.Save();
    // The version entry is deleted along with the rest, so the file decrypts to an empty text.
    EXPECT_EQ(Decode(savePath()), "");
    LocalSaveData& next = Boot();
    // A file was found, so this is no first start; but it lacks the version entry, so the start
    // replaces it at once with one that holds that entry alone.
    EXPECT_FALSE(next.IsFirstOpen());
    EXPECT_FALSE(next.HasKey("k"));
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
}

TEST_F(SaveStore, DeleteFileKeepsTheEntriesInMemory) {
    LocalSaveData& store = Boot();
    store.SetString("k", "v");
    LocalSaveData::DeleteFile();
    // Only the file is gone. The entry lives on in memory and is still marked as unsaved, so a
    // later save can write it again.
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_TRUE(store.m_update);
    LocalSaveData::DeleteFile();  // nothing there: no error
    EXPECT_EQ(Errors(), 0);
}

// Files that cannot be read back. They stay as they are until the next save replaces them.
struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. Each builds a new byte
    // list and leaves the good file untouched for the next case.
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& good);
};

std::vector<uint8_t> WithInt32(std::vector<uint8_t> bytes, size_t at, int32_t v) {
    // Overwrites four bytes in place, lowest first. In the table, offset 0 is the IV length and
    // offset 20 the data length.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return bytes;
}

const DamageCase kDamage[] = {
    {"cut after the IV",
     [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.begin() + 20); }},
    {"cut inside the data",
     [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.end() - 3); }},
    {"empty", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{}; }},
    {"negative IV length", [](const std::vector<uint8_t>& g) { return WithInt32(g, 0, -1); }},
    {"huge IV length", [](const std::vector<uint8_t>& g) { return WithInt32(g, 0, 0x7fffffff); }},
    {"negative data length", [](const std::vector<uint8_t>& g) { return WithInt32(g, 20, -24); }},
    {"huge data length", [](const std::vector<uint8_t>& g) { return WithInt32(g, 20, 0x7ffffff0); }},
    {"trailing bytes",
     [](const std::vector<uint8_t>& g) {
         auto b = g;
         b.push_back('A');
         return b;
     }},
    {"not Base64",
     [](const std::vector<uint8_t>& g) {
         auto b = g;
         // Offset 30 lies in the data, which starts at 24. All lengths stay right, so only the
         // Base64 decoding can notice that '*' is not in its alphabet.
         b[30] = '*';
         return b;
     }},
};

TEST_F(SaveStore, AnUnreadableFileLeavesTheVersionEntryAloneAndIsReplacedAtTheNextSave) {
    Boot().SetString("k", "v");
    app.reset();
    const std::vector<uint8_t> good = ScratchDir::Read(savePath());
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> damaged = c.make(good);
        ScratchDir::Write(savePath(), damaged);
        LocalSaveData& store = Boot();
        // Each kind of damage gives exactly one error line and leaves the store usable, with the
        // version entry alone.
        EXPECT_EQ(Errors(), 1);
        EXPECT_FALSE(store.IsFirstOpen());
        EXPECT_EQ(store.m_dataBox.size(), 1u);
        EXPECT_EQ(store.GetString("DVK"), "2020/09/07");
        EXPECT_TRUE(store.m_update);
        // The start only reads: the damaged file is still in place, and the mark checked above is
        // what makes the next save replace it.
        EXPECT_EQ(ScratchDir::Read(savePath()), damaged);
        EXPECT_TRUE(app->LogContains("the next save keeps it as " + keptPath(), LogLevel::Error));
        // This save also clears the mark, and the next round depends on that: it plants its file
        // while this app still lives, and a marked store would overwrite the file when Boot
        // destroys it.
        ASSERT_TRUE(app->Inject(R"({"focus":false})"));
        app->Step();
        EXPECT_EQ(ScratchDir::Read(savePath()).size(), 48u);
        EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
        // Kept beside it, the newest in place of the one before.
        EXPECT_EQ(ScratchDir::Read(keptPath()), damaged);
        EXPECT_EQ(Strays(), std::vector<std::string>{});
    }
    // A start that reads its file keeps nothing, and the copy stays.
    const std::vector<uint8_t> kept = ScratchDir::Read(keptPath());
    Boot().SetString("k", "w");
    app.reset();
    EXPECT_EQ(ScratchDir::Read(keptPath()), kept);
}

TEST_F(SaveStore, AFileOfAnotherVersionIsReplacedAtOnce) {
    // A later date, no version entry at all, and an empty one. All three decrypt properly but are
    // rejected for their version.
    for (const char* text : {"DVK=2020/09/08\nk=v\n", "k=v\n", "DVK=\n"}) {
        SCOPED_TRACE(text);
        WriteFileOf(text);
        LocalSaveData& store = Boot();
        EXPECT_EQ(Errors(), 1);
        EXPECT_FALSE(store.IsFirstOpen());
        EXPECT_FALSE(store.HasKey("k"));
        // Unlike an unreadable file, this one is already replaced when Boot returns, with no save
        // asked for.
        EXPECT_EQ(ScratchDir::Read(savePath()).size(), 48u);
        EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
    }
}

TEST_F(SaveStore, ALoadSkipsMalformedLinesAndStopsAtARepeatedKey) {
    // The empty line, "noequals" and "a=b=c" are skipped because they do not split into one key
    // and one value. The second "k" ends the load, so "k" stays "1" and "z=9" is not reached.
    WriteFileOf("DVK=2020/09/07\n\nnoequals\na=b=c\nk=1\nk=2\nz=9\n");
    LocalSaveData& store = Boot();
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(store.GetString("k"), "1");
    EXPECT_FALSE(store.HasKey("z"));
    EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(SaveStore, AFileWrittenWithAnotherKeyIsNotRead) {
    // Sixteen characters, the length the store demands of a key. The first app saves under it; the
    // second starts with the variable unset and so uses another key.
    setenv(LocalSaveData::ENCRYPT_KEY_VARIABLE, "0123456789abcdef", 1);
    Boot().SetString("secret", "1");
    app.reset();
    unsetenv(LocalSaveData::ENCRYPT_KEY_VARIABLE);
    LocalSaveData& store = Boot();
    EXPECT_EQ(Errors(), 1);
    EXPECT_FALSE(store.HasKey("secret"));
    app.reset();  // the next save replaces it, keeping the old one
    EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
    // With the right key the progress is still there.
    setenv(LocalSaveData::ENCRYPT_KEY_VARIABLE, "0123456789abcdef", 1);
    // No app is booted here, so ResetStatics is called to make Decode work with the key just set;
    // the second call below does the same once the variable is gone.
    LocalSaveData::ResetStatics();
    EXPECT_EQ(Decode(keptPath()), "DVK=2020/09/07\nsecret=1\n");
    unsetenv(LocalSaveData::ENCRYPT_KEY_VARIABLE);
    LocalSaveData::ResetStatics();
}

// What is not a regular file is not opened: a FIFO would hold the start-up for ever waiting for a
// writer. Each is unreadable, with its error line, and the next save moves it aside.
TEST_F(SaveStore, SomethingOtherThanAFileIsUnreadableAndDoesNotHoldUpTheStart) {
    ScratchDir outside;
    ASSERT_FALSE(outside.path().empty());
    struct Case {
        const char* name;
        const char* said;
        // Runs after the save path has been emptied, so each maker finds the name free.
        std::function<void(const std::string&)> make;
        bool fifo;
    };
    const Case cases[] = {
        {"a FIFO", "a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
        {"a folder", "a folder", [](const std::string& at) { std::filesystem::create_directory(at); }, false},
        {"a link to a save file outside", "a symbolic link",
         [&](const std::string& at) { std::filesystem::create_symlink(outside.File("where.bytes"), at); },
         false},
    };
    Boot().SetString("k", "v");
    app.reset();
    std::filesystem::copy_file(savePath(), outside.File("where.bytes"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        // remove_all, because an earlier round may have left a folder under either name, which a
        // plain remove refuses unless it is empty.
        std::filesystem::remove_all(savePath());
        std::filesystem::remove_all(keptPath());
        c.make(savePath());
        // Should the start-up open the FIFO and wait, a writer comes after five seconds and lets
        // it go on, and the test fails.
        std::mutex mutex;
        std::condition_variable booted;
        bool done = false;
        std::atomic<bool> hadToUnblock = false;
        std::thread unblocker;
        if (c.fifo) {
            unblocker = std::thread([&] {
                std::unique_lock lock(mutex);
                // wait_for returns the value of the predicate: true means that the start finished
                // in time and no writer is needed.
                if (booted.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
                // With O_NONBLOCK, opening a FIFO for writing fails when no reader has it open. A
                // valid descriptor therefore means that the start really was stuck reading.
                const int fd = ::open(savePath().c_str(), O_WRONLY | O_NONBLOCK);
                hadToUnblock = fd >= 0;
                if (fd >= 0) ::close(fd);
            });
        }
        LocalSaveData& store = Boot();
        {
            std::lock_guard lock(mutex);
            // The flag is set under the mutex, so the waiting thread cannot check it, miss the
            // notification and sleep out its five seconds.
            done = true;
        }
        booted.notify_all();
        // The join comes before hadToUnblock is read and before the thread's captured locals go
        // out of scope.
        if (unblocker.joinable()) unblocker.join();
        EXPECT_FALSE(hadToUnblock);
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(app->LogContains(std::string(c.said) + ", not a regular file", LogLevel::Error));
        EXPECT_FALSE(store.IsFirstOpen());
        EXPECT_EQ(store.m_dataBox.size(), 1u);
        ASSERT_TRUE(app->Inject(R"({"focus":false})"));
        app->Step();
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\n");
        // symlink_status sees whatever was moved aside, even a link, without following it.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(keptPath())));
        // The file behind the link keeps its entries: the save replaced the link, not its target.
        EXPECT_EQ(Decode(outside.File("where.bytes")), "DVK=2020/09/07\nk=v\n");
    }
}

TEST_F(SaveStore, AKeyThatIsNot16BytesIsRefusedAndTheFileIsLeftAlone) {
    Boot().SetString("k", "v");
    app.reset();
    const std::vector<uint8_t> before = ScratchDir::Read(savePath());
    // Keys of 5, 0 and 17 bytes; none has the required 16.
    for (const char* key : {"short", "", "0123456789abcdefX"}) {
        SCOPED_TRACE(key);
        setenv(LocalSaveData::ENCRYPT_KEY_VARIABLE, key, 1);
        LocalSaveData& store = Boot();
        EXPECT_EQ(Errors(), 1);
        // The refused key must not show up in the log. For the empty key there is nothing to
        // search for, so a control character is used in its place.
        EXPECT_FALSE(app->LogContains(key[0] != '\0' ? key : "\x01", LogLevel::Error));
        EXPECT_FALSE(store.HasKey("k"));
        store.SetString("other", "x");
        app.reset();
        // Even with a new entry set, the store must not write on destruction while its key is
        // refused; otherwise it would replace a file that the right key can still read.
        EXPECT_EQ(ScratchDir::Read(savePath()), before);
    }
}

// What a full disk or a read-only data folder does to a save: one error, the mark stays, the old
// file stays whole, no temporary file is left behind, and the game plays on. The next save after
// the folder is writable again goes through.
struct WriteFailureCase {
    const char* name;
    // The step of the write at which the failure is simulated; error is the errno value reported
    // there.
    Platform::Files::WriteStep step;
    int error;
};

// A full disk lets the file be created and fails on the data, while a read-only folder already
// fails at creation, so both cleanup paths run.
const WriteFailureCase kWriteFailures[] = {
    {"full disk", Platform::Files::WriteStep::Write, ENOSPC},
    {"read-only folder", Platform::Files::WriteStep::Create, EROFS},
};

class SaveStoreWriteFailure : public SaveStore {
protected:
    // A focus loss saves; then the game goes on for a second.
    void SaveFailsAndTheGamePlaysOn(LocalSaveData& store, const std::vector<uint8_t>& before, int error) {
        const int errorsBefore = Errors();
        store.SetString("k", "v");
        ASSERT_TRUE(app->Inject(R"({"focus":false})"));
        app->Step();
        EXPECT_EQ(Errors(), errorsBefore + 1);
        EXPECT_TRUE(app->LogContains(std::strerror(error), LogLevel::Error));
        EXPECT_TRUE(store.m_update);
        EXPECT_EQ(ScratchDir::Read(savePath()), before);
        EXPECT_EQ(Strays({"filler"}), std::vector<std::string>{});  // the full disk's own file
        ASSERT_TRUE(app->Inject(R"({"focus":true})"));
        // Sixty frames with the mark still set must add no error, so the store does not retry on
        // every frame.
        app->Step(60);
        EXPECT_FALSE(app->engine().finished());
        EXPECT_EQ(Errors(), errorsBefore + 1);
        EXPECT_EQ(store.GetString("k"), "v");
    }
    // Expects "k" to be set to "v" and still unsaved, and the cause of the failure to be gone. It
    // makes no change itself, so the write happens only because the mark survived.
    void TheNextSaveGoesThrough(LocalSaveData& store) {
        ASSERT_TRUE(app->Inject(R"({"focus":false})"));
        app->Step();
        EXPECT_FALSE(store.m_update);
        EXPECT_EQ(Decode(savePath()), "DVK=2020/09/07\nk=v\n");
    }
};

TEST_F(SaveStoreWriteFailure, AFailingWriteKeepsTheMarkAndTheOldFile) {
    for (const WriteFailureCase& c : kWriteFailures) {
        SCOPED_TRACE(c.name);
        app.reset();
        std::filesystem::remove(savePath());
        LocalSaveData& store = Boot();
        const std::vector<uint8_t> before = ScratchDir::Read(savePath());
        ASSERT_EQ(before.size(), 48u);
        // Set after the boot, so the first start has written a good 48-byte file for the failed
        // save to leave intact.
        Platform::Files::FailWrites(c.step, c.error);
        SaveFailsAndTheGamePlaysOn(store, before, c.error);
        Platform::Files::ClearWriteFailure();
        TheNextSaveGoesThrough(store);
    }
}

TEST_F(SaveStoreWriteFailure, AFirstStartThatCannotWriteStillPlays) {
    // Set before the boot: the engine's teardown clears it, so it outlives no test.
    std::filesystem::remove(savePath());
    Platform::Files::FailWrites(Platform::Files::WriteStep::Create, EROFS);
    app = std::make_unique<HeadlessApp>(
        Cupidora::Content::MakeApp(), std::vector<std::string>{"--scene", "Empty", "--data-dir", dir.path()});
    ASSERT_TRUE(app->booted()) << app->error();
    LocalSaveData& store = *LocalSaveData::instance();
    // The start still counts as the first although its file could not be written, and the entry
    // stays marked for a later save.
    EXPECT_TRUE(store.IsFirstOpen());
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(store.m_update);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    app->Step(60);
    EXPECT_FALSE(app->engine().finished());
    Platform::Files::ClearWriteFailure();
    store.SetString("k", "v");
    TheNextSaveGoesThrough(store);
}

// The same through a real file system: a small tmpfs filled up, and one remounted read-only. It
// needs the right to mount (root outside a restricted container); without it the test skips.
class MountedDataFolder {
public:
    explicit MountedDataFolder(const std::string& path) : m_path(path) {
        std::filesystem::create_directories(path);
        // The file system holds 16 KiB, four pages of 4 KiB, so it is full after a few writes.
        m_mounted = ::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0700") == 0;
        m_reason = m_mounted ? "" : std::strerror(errno);
    }
    MountedDataFolder(const MountedDataFolder&) = delete;
    MountedDataFolder& operator=(const MountedDataFolder&) = delete;
    ~MountedDataFolder() {
        // MNT_DETACH takes the mount out of the tree at once, even if something in it is still in
        // use.
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    [[nodiscard]] bool mounted() const { return m_mounted; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }
    bool Remount(bool readOnly) {
        // A remount sets the flags anew, so the two used for the first mount have to be repeated
        // or they would be dropped.
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_path.c_str(), "tmpfs", flags, "size=16k,mode=0700") == 0;
    }

private:
    std::string m_path;
    bool m_mounted = false;
    std::string m_reason;
};

class SaveStoreOnAMount : public SaveStoreWriteFailure {
protected:
    void SetUp() override {
        SaveStoreWriteFailure::SetUp();
        // The mount covers the scratch folder itself, so the paths the base fixture works with now
        // lead into the small file system.
        mount = std::make_unique<MountedDataFolder>(dir.path());
        if (!mount->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << mount->reason();
    }
    void TearDown() override {
        // The app is destroyed first, so that its last save still goes to the mounted folder and
        // it no longer uses the folder when it is unmounted.
        SaveStoreWriteFailure::TearDown();
        mount.reset();
    }
    std::unique_ptr<MountedDataFolder> mount;
};

TEST_F(SaveStoreOnAMount, AFullDiskKeepsTheMarkAndTheOldFile) {
    LocalSaveData& store = Boot();
    const std::vector<uint8_t> before = ScratchDir::Read(savePath());
    ASSERT_EQ(before.size(), 48u);
    // Fill what is left, a page at a time, until the file system says no.
    const std::string filler = dir.File("filler");
    {
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<char> page(4096, 'x');
        // The flush pushes each page out of stdio's buffer, so a full disk is noticed here and not
        // only at fclose.
        while (std::fwrite(page.data(), 1, page.size(), f) == page.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    SaveFailsAndTheGamePlaysOn(store, before, ENOSPC);
    // Removing the filler frees the space again, which is all that the retried save needs.
    std::filesystem::remove(filler);
    TheNextSaveGoesThrough(store);
}

TEST_F(SaveStoreOnAMount, AReadOnlyFolderKeepsTheMarkAndTheOldFile) {
    LocalSaveData& store = Boot();
    const std::vector<uint8_t> before = ScratchDir::Read(savePath());
    ASSERT_EQ(before.size(), 48u);
    ASSERT_TRUE(mount->Remount(true)) << std::strerror(errno);
    SaveFailsAndTheGamePlaysOn(store, before, EROFS);
    ASSERT_TRUE(mount->Remount(false)) << std::strerror(errno);
    TheNextSaveGoesThrough(store);
}

// The table of save number n: its number and a pad whose length changes with it, so that a file
// mixed from two writes or cut short cannot pass for a whole one.
std::string TableText(int n) {
    // The text must match what the child's loop sets for the same n. For n = 701 the pad is one
    // 'x', and for n = 1400 it is empty.
    return "DVK=2020/09/07\nn=" + std::to_string(n) +
           "\npad=" + std::string(static_cast<size_t>(n % 700), 'x') + "\n";
}

// A child saves in a loop and is killed with SIGKILL at a random moment, again and again: the file
// is always one whole table, the one before the kill or one written after it.
// The suite's run kills 60 times; $CUPIDORA_KILL_ROUNDS asks for more (the long CTest run asks for
// 1,000).
int KillRounds() {
    const char* setting = std::getenv("CUPIDORA_KILL_ROUNDS");
    // atoi gives 0 for text that is no number, so an unusable setting falls back to 60 just like
    // an absent or negative one.
    const int rounds = setting != nullptr ? std::atoi(setting) : 0;
    return rounds > 0 ? rounds : 60;
}

TEST(SaveStoreCrash, AKillDuringASaveLeavesAWholeFile) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    unsetenv(LocalSaveData::ENCRYPT_KEY_VARIABLE);
    std::mt19937 rng(20200907);
    // Starts below 0, so a first round killed before any save, which reads as n = 0, still passes
    // the check that n does not go back.
    int lastSeen = -1;
    int killedMidRun = 0;
    const int rounds = KillRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // The pipe tells the parent when the child has booted, so the random delay falls into the
        // save loop and not into the start-up.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--data-dir", dir.path()});
            LocalSaveData* store = LocalSaveData::instance();
            // _exit ends the child without running the test framework's and the parent's exit
            // handlers a second time.
            if (!app.booted() || store == nullptr) _exit(3);
            // The child goes on from the number in the file, so n keeps rising from round to round
            // and an older table would be noticed.
            const int start = store->GetInt("n", 0);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(4);
            for (int n = start + 1;; ++n) {
                store->SetString("n", std::to_string(n));
                store->SetString("pad", std::string(static_cast<size_t>(n % 700), 'x'));
                store->Save();
            }
        }
        // The parent's own write end has to be closed. Otherwise the read below would wait for
        // ever if the child ended without writing its byte.
        close(ready[1]);
        char go = 0;
        const bool started = read(ready[0], &go, 1) == 1;
        close(ready[0]);
        // A delay of 0 to 3,999 microseconds, drawn from the seeded generator.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the child did not boot";
        // The loop has no exit, so a child that ended by itself left through one of its error
        // codes and fails here.
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::optional<std::string> text = Decode(dir.File("where.bytes"));
        ASSERT_TRUE(text) << "the file is not a whole save file";
        const size_t at = text->find("\nn=");
        // The search text is three characters long, so the number starts at + 3. With no "n" entry
        // the table is the first start's, and n counts as 0.
        const int n = at == std::string::npos ? 0 : std::atoi(text->c_str() + at + 3);
        if (n > 0)
            EXPECT_EQ(*text, TableText(n));
        else
            EXPECT_EQ(*text, "DVK=2020/09/07\n");
        // A kill may lose the save in progress, but not one that an earlier round has already seen
        // in the file.
        EXPECT_GE(n, lastSeen);
        killedMidRun += n > lastSeen ? 1 : 0;
        lastSeen = n;
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
    // The temporary files of the writes the kills cut short go with the next whole save.
    {
        // One undisturbed save in the parent. The app is destroyed at the end of the block, so the
        // folder is listed only after its last write.
        HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--data-dir", dir.path()});
        ASSERT_TRUE(app.booted()) << app.error();
        LocalSaveData::instance()->SetString("n", "0");
        LocalSaveData::instance()->Save();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"where.bytes"});
    EXPECT_GT(lastSeen, 0);
    // Kills that land before the child's first save see the old table again; the others cut a
    // run of saves short, wherever in a write it was.
    EXPECT_GT(killedMidRun, 0);
    RecordProperty("kills", rounds);
    RecordProperty("kills_after_a_new_save", killedMidRun);
}

}  // namespace
}  // namespace Quillkit

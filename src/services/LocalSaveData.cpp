/*
 * Keeps a table of string entries in memory and mirrors it to one encrypted file. Waking puts in
 * the version entry and then loads the file over it; setters and deletions touch only the table
 * and raise the changed mark, and Save does the writing. On the way out the table becomes lines of
 * text, then ciphertext, then Base64, then a length-prefixed file, and ReadFile takes the same
 * steps backwards. Both directions share one cached key, and a key of the wrong length stops both.
 * A change counter ties the answer of a persist to the state that was written.
 */
#include "services/LocalSaveData.h"

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Crypto.h"
#include "services/Utils.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace Quillkit {
namespace {

// The key in force for this boot, read from its setting the first time it is needed.
std::optional<std::string> s_encryptKey;

// AES-128 takes a key of exactly 16 bytes. Awake and Save both ask here, so reading and writing
// are turned off together.
bool IsEncryptKeyUsable() { return LocalSaveData::EncryptKey().size() == Platform::Crypto::kAesKeyBytes; }

// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Least significant byte first whatever the machine's own order, so 16 is written as 10 00 00 00
// in hex. The shifts work on the unsigned value, which keeps the bits of a negative one.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// The little-endian int32 at `at`, or nullopt when the bytes end before it.
std::optional<int32_t> GetInt32(std::span<const uint8_t> bytes, size_t at) {
    // The first test guards the second: with `at` past the end the subtraction would wrap to a
    // huge number and pass. In a 22-byte file, `at` 20 leaves 2 bytes and gives nullopt.
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(u);
}

// These two characters are the file's separators. An empty text passes: the line "a=" reads back
// as the key a with an empty value.
bool FitsTheFormat(const std::string& text) { return text.find_first_of("=\n") == std::string::npos; }

}  // namespace

LocalSaveData* LocalSaveData::Create() {
    if (LocalSaveData* existing = instance()) return existing;
    auto& store = Platform::SceneObject::Create("LocalSaveData").AddComponent<LocalSaveData>();
    s_instance = &store;
    return &store;
}

const std::string& LocalSaveData::EncryptKey() {
    // The environment is looked at once, so a later change of the variable counts only after
    // ResetStatics. Only an unset variable gives the default; a set one is taken as it is,
    // whatever its length.
    if (!s_encryptKey) {
        const char* setting = std::getenv(ENCRYPT_KEY_VARIABLE);
        s_encryptKey = setting != nullptr ? std::string(setting) : std::string(DEFAULT_ENCRYPT_KEY);
    }
    return *s_encryptKey;
}

std::string LocalSaveData::SavePath() {
    return Platform::Application::persistentDataPath() + SAVEDATA_FILE_NAME;
}

void LocalSaveData::Awake() {
    // Comes before the load so that the table has its version entry even when the file cannot be
    // read. A successful load clears it again, and the file's own version is then the one checked.
    // The changed mark raised here outlasts that load, so the first Save after start-up writes the
    // file.
    SetString(DATA_VERSION_KEY, DATA_VERSION_VALUE);
    if (!IsEncryptKeyUsable()) {
        // Never the default in its place: a file written with another key would be lost.
        Platform::Log::Error(std::string("LocalSaveData: the key in ") + ENCRYPT_KEY_VARIABLE +
                             " is not 16 bytes; the save file is neither read nor written");
        return;
    }
    loadData();
}

void LocalSaveData::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

void LocalSaveData::OnApplicationQuit() { Save(); }

void LocalSaveData::OnDestroy() {
    Save();
    // Only the registered store clears the handle; another one being destroyed leaves the
    // registration alone.
    if (s_instance.get() == this) s_instance = nullptr;
}

void LocalSaveData::SetString(const std::string& key, const std::string& value) {
    if (!FitsTheFormat(key) || !FitsTheFormat(value)) {
        // The key is cut at its first forbidden character, which keeps the message on one line:
        // "a=b" is logged as "a". A key without one is shown whole, since the search then gives
        // npos.
        Platform::Log::Error(
            "LocalSaveData.SetString : a key or value holding \"=\" or a line feed cannot be "
            "saved; the entry \"" +
            key.substr(0, key.find_first_of("=\n")) + "\" is left as it was");
        return;
    }
    // Setting the value an entry already has counts as a change too and leads to a write.
    m_dataBox[key] = value;
    MarkChanged();
}

void LocalSaveData::SetInt(const std::string& key, int32_t value) { SetString(key, std::to_string(value)); }

void LocalSaveData::SetFloat(const std::string& key, float value) {
    // The shortest form of a float fits well within 32 characters, 0.1 giving just "0.1". to_chars
    // adds no terminator, so the string's end comes from the returned pointer.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    SetString(key, std::string(buffer.data(), result.ptr));
}

std::string LocalSaveData::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? defaultValue : it->second;
}

// The table holds text only, so the number is parsed anew on each call and the same entry can also
// be read with GetString.
int32_t LocalSaveData::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? defaultValue : Utils::ParseInt(it->second, defaultValue);
}

float LocalSaveData::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? defaultValue : Utils::ParseFloat(it->second, defaultValue);
}

bool LocalSaveData::HasKey(const std::string& key) const { return m_dataBox.contains(key); }

void LocalSaveData::DeleteKey(const std::string& key) {
    // Removing an absent key is no change and causes no write.
    if (m_dataBox.erase(key) > 0) MarkChanged();
}

void LocalSaveData::DeleteAll() {
    // Only memory is emptied here; the file keeps its entries until the next Save.
    m_dataBox.clear();
    MarkChanged();
}

void LocalSaveData::Reset() {
    DeleteAll();
    // Must stand between the two calls: DeleteAll has removed the version entry, and a file saved
    // without it would be discarded at the next start.
    SetString(DATA_VERSION_KEY, DATA_VERSION_VALUE);
    Save();
}

// The map is sorted by key, so equal tables give equal text: a=1 and b=2 become "a=1\nb=2\n",
// whatever order they were set in.
std::string LocalSaveData::EntryText() const {
    std::string text;
    for (const auto& [key, value] : m_dataBox) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    }
    return text;
}

void LocalSaveData::Save() {
    if (!m_update) return;
    if (!IsEncryptKeyUsable()) return;  // refused at start-up, and said so then
    const std::optional<Encrypted> encrypted = EncryptAesBase64(EntryText());
    // EncryptAes has already logged the reason. The changed mark stays up, so a later save tries
    // again.
    if (!encrypted) return;
    std::vector<uint8_t> file;
    // The 8 bytes are the two int32 lengths. A single cipher block is 24 Base64 characters, which
    // makes a file of 4 + 16 + 4 + 24 = 48 bytes.
    file.reserve(8 + encrypted->iv.size() + encrypted->base64.size());
    PutInt32(file, static_cast<int32_t>(encrypted->iv.size()));
    file.insert(file.end(), encrypted->iv.begin(), encrypted->iv.end());
    PutInt32(file, static_cast<int32_t>(encrypted->base64.size()));
    file.insert(file.end(), encrypted->base64.begin(), encrypted->base64.end());
    std::string error;
    // A file the start-up could not read is kept beside the new one rather than lost.
    const std::string keepOldAs = m_keepUnreadable ? SavePath() + UNREADABLE_FILE_SUFFIX : std::string();
    if (!Platform::Files::WriteAtomically(SavePath(), file, error, keepOldAs)) {
        Platform::Log::Error("LocalSaveData.Save : " + error);
        // Both marks still stand, so the next save writes again and still asks for the old file to
        // be kept.
        return;
    }
    // Cleared only after the write succeeded. From here on the file is this store's own, and a
    // later save must not put it in the place of the kept copy.
    m_keepUnreadable = false;
    // Remembers which state was written. If this is 7 and a SetString makes the counter 8 before
    // the answer comes, the mark stays up and the next save writes the new entry.
    const uint64_t saved = m_changes;
    const Platform::Handle<LocalSaveData> self(this);
    Platform::Files::Persist([self, saved](bool persisted, const std::string& why) {
        // A store gone by the time the answer comes has nothing left to mark.
        LocalSaveData* store = self.get();
        if (store == nullptr) return;
        if (!persisted) {
            Platform::Log::Error("LocalSaveData.Save : " + why);
            return;
        }
        if (store->m_changes == saved) store->m_update = false;
    });
}

// The flag alone could not show a second change made while it is already up; the counter can.
void LocalSaveData::MarkChanged() {
    m_update = true;
    ++m_changes;
}

// With the changed mark up, the store's next save creates the file again.
void LocalSaveData::DeleteFile() {
    std::string error;
    if (!Platform::Files::Remove(SavePath(), error))
        Platform::Log::Error("LocalSaveData.DeleteFile : " + error);
}

void LocalSaveData::loadData() {
    const std::string path = SavePath();
    if (!Platform::Files::Exists(path)) {
        // Writes a file at once, so if that succeeds the next start finds it and no longer counts
        // as a first opening.
        Reset();
        m_isFirstOpen = true;
        return;
    }
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = Platform::Files::ReadAll(path, MAX_FILE_BYTES, error);
    if (!bytes || !ReadFile(*bytes, m_dataBox, error)) {
        // The table keeps the version entry alone and stays marked, so the next save replaces the
        // file, moving it aside first: written with another key, it may still be the player's.
        m_keepUnreadable = true;
        Platform::Log::Error("LocalSaveData.loadData : " + error + "; the next save keeps it as " + path +
                             UNREADABLE_FILE_SUFFIX);
        return;
    }
    // A file without a version entry gives "" here and is replaced like one of another version.
    // m_keepUnreadable is not set on this path, so no copy of the old file is asked for.
    const std::string version = GetString(DATA_VERSION_KEY, "");
    if (version != DATA_VERSION_VALUE) {
        Platform::Log::Error("LocalSaveData.loadData : the save file's data version is \"" + version +
                             "\", not \"" + DATA_VERSION_VALUE + "\"; it is replaced by an empty one");
        Reset();
    }
}

bool LocalSaveData::ReadFile(std::span<const uint8_t> bytes, std::map<std::string, std::string>& table,
                             std::string& error) {
    const std::optional<int32_t> ivLength = GetInt32(bytes, 0);
    if (!ivLength) {
        error = "the save file ends before its IV length";
        return false;
    }
    if (*ivLength != EncryptPasswordCount) {
        error = "the save file's IV length is " + std::to_string(*ivLength) + ", not 16";
        return false;
    }
    // With the IV length of 16 the data length stands at byte 20 and the data begins at byte 24.
    const size_t dataAt = 4 + static_cast<size_t>(*ivLength);
    // Once this succeeds, at least 4 bytes follow dataAt, so the subtractions below cannot wrap.
    const std::optional<int32_t> dataLength = GetInt32(bytes, dataAt);
    if (!dataLength) {
        error = "the save file ends before its data length";
        return false;
    }
    // Checked against the bytes at hand before anything is taken from it.
    if (*dataLength < 0 || static_cast<size_t>(*dataLength) != bytes.size() - dataAt - 4) {
        error = "the save file's data length " + std::to_string(*dataLength) + " does not match its " +
                std::to_string(bytes.size() - dataAt - 4) + " data bytes";
        return false;
    }
    const std::string_view iv(reinterpret_cast<const char*>(bytes.data()) + 4,
                              static_cast<size_t>(*ivLength));
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()) + dataAt + 4,
                                static_cast<size_t>(*dataLength));
    const std::optional<std::string> text = DecryptAesBase64(data, iv);
    if (!text) {
        error = "the save file cannot be decrypted (not Base64, another key or damaged)";
        return false;
    }
    // Cleared only now, after the last step that can fail, so a refused file costs the caller
    // nothing.
    table.clear();
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // A last line without a line feed is taken up to the end of the text; `start` then lies
        // past the end and the loop stops.
        if (end == std::string::npos) end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        // A line needs exactly one "=": "a=1" is taken, while "a", "a=b=c" and blank lines are
        // passed over without failing the read.
        if (eq == std::string_view::npos || line.find('=', eq + 1) != std::string_view::npos) continue;
        // A key twice is never written; a file that has one is read up to the second.
        if (!table.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))).second) break;
    }
    return true;
}

std::optional<LocalSaveData::Encrypted> LocalSaveData::EncryptAesBase64(std::string_view text) {
    std::optional<EncryptedBytes> encrypted = EncryptAes(Bytes(text));
    if (!encrypted) return std::nullopt;
    // The IV goes out unencrypted because the reader needs it before it can decrypt.
    return Encrypted{std::move(encrypted->iv), Platform::Crypto::Base64Encode(encrypted->dst)};
}

std::optional<std::string> LocalSaveData::DecryptAesBase64(std::string_view base64, std::string_view iv) {
    const std::optional<std::vector<uint8_t>> cipher = Platform::Crypto::Base64Decode(base64);
    if (!cipher) return std::nullopt;
    const std::optional<std::vector<uint8_t>> plain = DecryptAes(*cipher, iv);
    if (!plain) return std::nullopt;
    std::string text(plain->begin(), plain->end());
    // DecryptAes fills the plaintext up to the cipher's length with zero bytes, and they are cut
    // here. "a=1\n" comes back as 4 characters and 12 NULs and leaves as 4 characters. A plaintext
    // without any other character is an empty text, not a failure.
    const size_t first = text.find_first_not_of('\0');
    if (first == std::string::npos) return std::string{};
    const size_t last = text.find_last_not_of('\0');
    return text.substr(first, last - first + 1);
}

std::optional<LocalSaveData::EncryptedBytes> LocalSaveData::EncryptAes(std::span<const uint8_t> src) {
    std::string iv = CreatePassword(EncryptPasswordCount);
    // CreatePassword reports failure by an empty string, so the length is the test; nothing is
    // encrypted without a full IV.
    if (iv.size() != static_cast<size_t>(EncryptPasswordCount)) {
        Platform::Log::Error("LocalSaveData.EncryptAes : no random bytes for the IV");
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> dst =
        Platform::Crypto::EncryptAes128Cbc(Bytes(EncryptKey()), Bytes(iv), src);
    if (!dst) {
        Platform::Log::Error("LocalSaveData.EncryptAes : the cipher failed");
        return std::nullopt;
    }
    return EncryptedBytes{std::move(iv), std::move(*dst)};
}

std::optional<std::vector<uint8_t>> LocalSaveData::DecryptAes(std::span<const uint8_t> src,
                                                              std::string_view iv) {
    std::optional<std::vector<uint8_t>> plain =
        Platform::Crypto::DecryptAes128Cbc(Bytes(EncryptKey()), Bytes(iv), src);
    if (!plain) return std::nullopt;
    plain->resize(src.size(), 0);
    return plain;
}

std::string LocalSaveData::CreatePassword(int32_t count) {
    // Also keeps a negative count from turning into a huge size in the casts below.
    if (count <= 0) return {};
    std::string password;
    password.reserve(static_cast<size_t>(count));
    // 248 is the largest multiple of 62 within a byte: bytes from it up are drawn again, so every
    // character is equally likely.
    constexpr uint8_t kLimit = 248;
    std::array<uint8_t, 64> pool{};
    while (password.size() < static_cast<size_t>(count)) {
        // Characters already drawn are dropped, so a caller gets either the full count or an empty
        // string.
        if (!Platform::Crypto::RandomBytes(pool)) return {};
        for (const uint8_t b : pool) {
            if (b >= kLimit) continue;
            // Byte 0 gives "0", 61 gives "Z", 62 starts again at "0", and 247, the last one
            // accepted, gives "Z".
            password += PasswordChars[b % PasswordCharsLength];
            if (password.size() == static_cast<size_t>(count)) break;
        }
    }
    return password;
}

// Only the handle is dropped; the store itself is neither saved nor destroyed here. The next
// EncryptKey call reads the variable again.
void LocalSaveData::ResetStatics() {
    s_instance = nullptr;
    s_encryptKey.reset();
}

}  // namespace Quillkit

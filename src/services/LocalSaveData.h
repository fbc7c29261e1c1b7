#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillkit {

// String values by string key, kept in memory and persisted in one encrypted file in the
// persistent data folder. The file is read when the store is made, before the first scene, and
// written back on focus loss, on quit, when the store is destroyed and by Reset, each time only
// when something changed. A file of another data version is discarded; one that cannot be read is
// kept as where.bytes.unreadable by the save that replaces it.
//
// File: int32 LE IV length (16), the IV as 16 ASCII characters, int32 LE data length, the data
// as standard Base64 of AES-128-CBC/PKCS#7 over "key=value\n" lines. Nothing follows.
class LocalSaveData final : public Platform::Component {
public:
    static inline std::string SAVEDATA_FILE_NAME = "/where.bytes";
    static constexpr const char* DATA_VERSION_KEY = "DVK";
    static constexpr const char* DATA_VERSION_VALUE = "2020/09/07";
    static constexpr const char* DEFAULT_ENCRYPT_KEY = "Tq7vWm2cLx8pRd4k";
    // Where the key setting comes from; unset means the default key.
    static constexpr const char* ENCRYPT_KEY_VARIABLE = "CUPIDORA_SAVE_KEY";
    static constexpr int32_t EncryptPasswordCount = 16;
    static constexpr std::string_view PasswordChars =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int32_t PasswordCharsLength = 62;
    // Where the first save after a start-up that could not read the file keeps that file (one
    // copy, the newest), appended to the file's path.
    static constexpr const char* UNREADABLE_FILE_SUFFIX = ".unreadable";
    // A save file is a few lines of text; anything far larger is not one of ours and is not read.
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;

    std::map<std::string, std::string> m_dataBox;
    bool m_update = false;
    bool m_isFirstOpen = false;
    // Set when the file at start-up could not be read; the save that replaces it keeps it first.
    bool m_keepUnreadable = false;

    static LocalSaveData* Create();
    [[nodiscard]] static LocalSaveData* instance() { return s_instance.get(); }

    // The cipher key: $CUPIDORA_SAVE_KEY, else the default. It must be 16 bytes; another length
    // is refused at start-up (the store then neither reads nor writes the file). Never logged.
    [[nodiscard]] static const std::string& EncryptKey();
    [[nodiscard]] static std::string SavePath();

    // A key or value holding "=" or a line feed cannot come back from the file; such a call is
    // refused with an error and the entry stays as it was.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    // The shortest text that reads back as exactly the same float: "-0" for negative zero, "inf",
    // "-inf", "nan" and "-nan" for the values without digits (a NaN comes back with its sign).
    void SetFloat(const std::string& key, float value);
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    [[nodiscard]] int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Every entry goes, the version entry too.
    void DeleteAll();
    // DeleteAll, the version entry, and a save at once.
    void Reset();
    // Writes the file when something changed. The mark clears once the file will outlive the
    // process (on a disk at once; in a browser when IndexedDB has it), and only if nothing changed
    // in between. A failed write or a failed persist logs its error and keeps the mark.
    void Save();
    // Deletes the file; the entries in memory and the changed mark stay.
    static void DeleteFile();

    [[nodiscard]] bool IsFirstOpen() const { return m_isFirstOpen; }
    void IsFirstOpen(bool value) { m_isFirstOpen = value; }

    void loadData();

    // The fresh IV text and the Base64 of the ciphertext; nullopt (logged) when the cipher fails.
    struct Encrypted {
        std::string iv;
        std::string base64;
    };
    [[nodiscard]] static std::optional<Encrypted> EncryptAesBase64(std::string_view text);
    // The text with NUL characters cut from both ends; nullopt for bad Base64, a wrong key or
    // bad padding.
    [[nodiscard]] static std::optional<std::string> DecryptAesBase64(std::string_view base64,
                                                                     std::string_view iv);
    struct EncryptedBytes {
        std::string iv;
        std::vector<uint8_t> dst;
    };
    [[nodiscard]] static std::optional<EncryptedBytes> EncryptAes(std::span<const uint8_t> src);
    // `src`'s length: the plaintext, then zero bytes where the padding was.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> DecryptAes(std::span<const uint8_t> src,
                                                                        std::string_view iv);
    // `count` characters of PasswordChars, drawn uniformly from the cryptographic generator (the
    // engine's random source is seeded, and an IV must never repeat). Empty when it fails.
    [[nodiscard]] static std::string CreatePassword(int32_t count);

    // Parses a file's bytes into `table`; false (with the reason, `table` untouched) when they are
    // not a save file written with this key.
    static bool ReadFile(std::span<const uint8_t> bytes, std::map<std::string, std::string>& table,
                         std::string& error);

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    [[nodiscard]] std::string EntryText() const;
    void MarkChanged();

    uint64_t m_changes = 0;  // counts MarkChanged, so a save's answer can tell if it is stale

    static inline Platform::Handle<LocalSaveData> s_instance;
};

}  // namespace Quillkit

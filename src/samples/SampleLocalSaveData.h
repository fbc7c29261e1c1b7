#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BaseSample {

struct PlayData {
    int32_t maxStageCount = 0;
    int32_t totalKillEnemyCount = 0;
    int32_t totalCoinCount = 0;

    bool operator==(const PlayData&) const = default;
};

struct SaveData {
    PlayData playData;
    std::vector<int32_t> releaseSkinNoList;

    bool operator==(const SaveData&) const = default;

    // One JSON object, members in declaration order, no white space.
    [[nodiscard]] std::string ToJson() const;
    // nullopt (with an error in the log) when the text is not such an object; absent members
    // keep their empty values.
    [[nodiscard]] static std::optional<SaveData> FromJson(std::string_view text);
};

// Stores a structured record as JSON text under one key of the save store, and reads it back,
// from two immediate-mode GUI buttons. It never saves by itself: the text reaches the file at the
// store's next save (focus loss or quit).
class SampleLocalSaveData final : public Platform::Component {
public:
    static constexpr const char* SAVE_KEY = "TestKey";
    // The random source is seeded with this before every "save", so every press stores one text.
    static constexpr uint32_t LIST_SEED = 20200907;

    // The record the last "load" read, for whoever wants to look at it; the sample shows nothing.
    std::optional<SaveData> m_loadedData;

    void OnGUI() override;

    // What the two buttons do.
    void SaveRecord();
    void LoadRecord();
};

}  // namespace BaseSample

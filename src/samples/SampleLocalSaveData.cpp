/*
 * Turns a record into JSON text and back, and moves that text in and out of the save store on a
 * button press. SaveRecord fills a sample record, serialises it and stores the text under
 * SAVE_KEY; LoadRecord reads the same key and lets FromJson check the text before m_loadedData
 * takes the result. The checks throw inside FromJson, which catches them, so a bad record reaches
 * the caller as nullopt and not as an exception.
 */
#include "samples/SampleLocalSaveData.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Rect.h"
#include "platform/ui/Gui.h"
#include "services/LocalSaveData.h"

#include <algorithm>
#include <stdexcept>

namespace BaseSample {
namespace {

// A member kept as an int32 must be a whole JSON number in its range; a plain conversion would
// truncate 2.5, wrap 10000000000 and leave 1e300 undefined.
int32_t ToInt32(const nlohmann::json& value, const char* what) {
    bool fits = false;
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    // Fractions, strings and null match neither branch and are refused.
    if (value.is_number_unsigned()) {
        fits = value.get<uint64_t>() <= INT32_MAX;
    } else if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        fits = n >= INT32_MIN && n <= INT32_MAX;
    }
    if (!fits) throw std::invalid_argument(std::string(what) + " is not a whole number in the int32 range");
    // The value is known to fit by now, so neither the read as int64 nor the cast changes it.
    return static_cast<int32_t>(value.get<int64_t>());
}

int32_t MemberInt32(const nlohmann::json& object, const char* key) {
    // Only an absent key gives 0; a key that is present with null goes to ToInt32 and throws.
    const auto it = object.find(key);
    return it == object.end() ? 0 : ToInt32(*it, key);
}

}  // namespace

std::string SaveData::ToJson() const {
    // The ordered type keeps the order of insertion, where plain nlohmann::json would sort the
    // keys by name. The assignments below therefore set the order of the members in the text.
    nlohmann::ordered_json play;
    play["maxStageCount"] = playData.maxStageCount;
    play["totalKillEnemyCount"] = playData.totalKillEnemyCount;
    play["totalCoinCount"] = playData.totalCoinCount;
    nlohmann::ordered_json record;
    record["playData"] = std::move(play);
    record["releaseSkinNoList"] = releaseSkinNoList;
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::FromJson(std::string_view text) {
    const std::optional<nlohmann::json> json = Platform::Json::Parse(text, "SaveData");
    if (!json) return std::nullopt;
    // The record is filled member by member and returned only at the end, so an error halfway
    // discards what was already read. Members with other names are ignored.
    try {
        if (!json->is_object()) throw std::invalid_argument("not an object");
        SaveData data;
        if (const auto play = json->find("playData"); play != json->end()) {
            if (!play->is_object()) throw std::invalid_argument("playData is not an object");
            data.playData.maxStageCount = MemberInt32(*play, "maxStageCount");
            data.playData.totalKillEnemyCount = MemberInt32(*play, "totalKillEnemyCount");
            data.playData.totalCoinCount = MemberInt32(*play, "totalCoinCount");
        }
        if (const auto list = json->find("releaseSkinNoList"); list != json->end()) {
            if (!list->is_array()) throw std::invalid_argument("releaseSkinNoList is not an array");
            for (const nlohmann::json& no : *list)
                data.releaseSkinNoList.push_back(ToInt32(no, "releaseSkinNoList"));
        }
        return data;
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("SaveData does not fit its record: ") + e.what());
        return std::nullopt;
    }
}

void SampleLocalSaveData::OnGUI() {
    if (Platform::Gui::Button(Platform::Rect(0, 0, 300, 100), "save")) SaveRecord();
    if (Platform::Gui::Button(Platform::Rect(0, 100, 300, 100), "load")) LoadRecord();
}

void SampleLocalSaveData::SaveRecord() {
    SaveData data;
    data.playData = PlayData{198, 758423, 84759387};
    // Seeding has to come before both the count and the numbers, since all of them are drawn from
    // the same sequence.
    Platform::Random::InitState(LIST_SEED);
    const int32_t count = Platform::Random::Range(1, 30);
    std::vector<int32_t>& list = data.releaseSkinNoList;
    // Duplicates are drawn again until the list has count different numbers. The loop can finish
    // because count is at most 30 while the numbers come from a range of about 100.
    while (static_cast<int32_t>(list.size()) < count) {
        const int32_t no = Platform::Random::Range(1, 100);
        if (std::find(list.begin(), list.end(), no) == list.end()) list.push_back(no);
    }
    // Sorting waits until the list is complete; the stored list is in ascending order, not in the
    // order of drawing.
    std::sort(list.begin(), list.end());
    const std::string text = data.ToJson();
    Platform::Log::Error(text);
    if (Quillkit::LocalSaveData* store = Quillkit::LocalSaveData::instance())
        store->SetString(SAVE_KEY, text);
}

void SampleLocalSaveData::LoadRecord() {
    Quillkit::LocalSaveData* store = Quillkit::LocalSaveData::instance();
    // A missing store and an empty text take the same path below: a warning, and the record of an
    // earlier load is dropped.
    const std::string text = store != nullptr ? store->GetString(SAVE_KEY, "") : std::string();
    if (text.empty()) {
        Platform::Log::Warning(std::string("SampleLocalSaveData: nothing is stored under ") + SAVE_KEY);
        m_loadedData.reset();
        return;
    }
    // A text that FromJson refuses also clears the earlier record, so m_loadedData never shows an
    // older load as the current one.
    m_loadedData = SaveData::FromJson(text);
    if (m_loadedData) Platform::Log::Message("SampleLocalSaveData: loaded " + m_loadedData->ToJson());
}

}  // namespace BaseSample

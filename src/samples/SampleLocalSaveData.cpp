#include "samples/SampleLocalSaveData.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Rect.h"
#include "platform/ui/Gui.h"
#include "services/LocalSaveData.h"

#include <algorithm>

namespace BaseSample {

std::string SaveData::ToJson() const {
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
    try {
        if (!json->is_object()) throw std::invalid_argument("not an object");
        SaveData data;
        if (const auto play = json->find("playData"); play != json->end()) {
            data.playData.maxStageCount = play->value("maxStageCount", 0);
            data.playData.totalKillEnemyCount = play->value("totalKillEnemyCount", 0);
            data.playData.totalCoinCount = play->value("totalCoinCount", 0);
        }
        if (const auto list = json->find("releaseSkinNoList"); list != json->end())
            data.releaseSkinNoList = list->get<std::vector<int32_t>>();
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
    Platform::Random::InitState(LIST_SEED);
    const int32_t count = Platform::Random::Range(1, 30);
    std::vector<int32_t>& list = data.releaseSkinNoList;
    while (static_cast<int32_t>(list.size()) < count) {
        const int32_t no = Platform::Random::Range(1, 100);
        if (std::find(list.begin(), list.end(), no) == list.end()) list.push_back(no);
    }
    std::sort(list.begin(), list.end());
    const std::string text = data.ToJson();
    Platform::Log::Error(text);
    if (Quillkit::LocalSaveData* store = Quillkit::LocalSaveData::instance())
        store->SetString(SAVE_KEY, text);
}

void SampleLocalSaveData::LoadRecord() {
    Quillkit::LocalSaveData* store = Quillkit::LocalSaveData::instance();
    const std::string text = store != nullptr ? store->GetString(SAVE_KEY, "") : std::string();
    if (text.empty()) {
        Platform::Log::Warning(std::string("SampleLocalSaveData: nothing is stored under ") + SAVE_KEY);
        m_loadedData.reset();
        return;
    }
    m_loadedData = SaveData::FromJson(text);
}

}  // namespace BaseSample

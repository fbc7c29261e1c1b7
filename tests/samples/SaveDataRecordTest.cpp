#include "samples/SampleLocalSaveData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace BaseSample {
namespace {

// The record's numbers are int32s: a number that is none is a record that does not fit, where a
// plain conversion would be undefined (1e300), wrap or truncate.
TEST(SaveDataRecord, ANumberThatIsNoInt32IsARecordThatDoesNotFit) {
    const char* texts[] = {
        R"({"playData":{"maxStageCount":1e300}})",
        R"({"playData":{"totalCoinCount":-1e19}})",
        R"({"playData":{"totalKillEnemyCount":2.5}})",
        R"({"playData":{"maxStageCount":2147483648}})",
        R"({"playData":{"maxStageCount":true}})",
        R"({"playData":7})",
        R"({"releaseSkinNoList":[1,10000000000]})",
        R"({"releaseSkinNoList":[1e300]})",
        R"({"releaseSkinNoList":3})",
    };
    for (const char* text : texts) EXPECT_FALSE(SaveData::FromJson(text)) << text;
}

TEST(SaveDataRecord, TheWholeInt32RangeReadsBack) {
    const auto record = SaveData::FromJson(
        R"({"playData":{"maxStageCount":2147483647,"totalKillEnemyCount":-2147483648,"totalCoinCount":0},)"
        R"("releaseSkinNoList":[-2147483648,0,2147483647]})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->playData.maxStageCount, 2147483647);
    EXPECT_EQ(record->playData.totalKillEnemyCount, -2147483647 - 1);
    EXPECT_EQ(record->releaseSkinNoList, (std::vector<int32_t>{-2147483647 - 1, 0, 2147483647}));
    EXPECT_EQ(SaveData::FromJson(record->ToJson()), record);
}

}  // namespace
}  // namespace BaseSample

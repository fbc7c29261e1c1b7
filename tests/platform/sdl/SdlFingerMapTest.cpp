#include "platform/sdl/SdlFingerMap.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(SdlFingerMap, FingersAreNumberedFromZeroInTheOrderTheyCameDownAndFreedIdsAreReusedLowestFirst) {
    SdlFingerMap map;
    EXPECT_EQ(map.Press(7, 9001), 0);
    EXPECT_EQ(map.Press(7, 42), 1);
    EXPECT_EQ(map.Press(3, 9001), 2);  // the same finger number on another device is another finger
    EXPECT_EQ(map.Press(7, 42), 1);    // a repeated press keeps its id
    EXPECT_EQ(map.Release(7, 9001), 0);
    EXPECT_EQ(map.Release(3, 9001), 2);
    EXPECT_EQ(map.Find(7, 42), 1);
    EXPECT_EQ(map.Press(7, 5), 0);
    EXPECT_EQ(map.Press(7, 6), 2);
    EXPECT_EQ(map.count(), 3u);
}

TEST(SdlFingerMap, AFingerThatIsNotDownHasNoId) {
    SdlFingerMap map;
    EXPECT_EQ(map.Find(1, 1), -1);
    EXPECT_EQ(map.Release(1, 1), -1);
    map.Press(1, 1);
    map.Release(1, 1);
    EXPECT_EQ(map.Release(1, 1), -1);
    EXPECT_EQ(map.count(), 0u);
}

}  // namespace
}  // namespace Platform

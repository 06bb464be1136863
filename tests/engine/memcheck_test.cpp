#include "engine/memcheck.h"
#include "engine/relief.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/levels.h"
#include "support/tempdir.h"

namespace px {
namespace {

TEST(AvailableMemory, ReadFromMeminfo) {
    TTempDir dir("px-meminfo");
    const struct {
        const char* name;
        const char* text;
        int64_t want;
    } cases[] = {
        {"usual", "MemTotal:       24682196 kB\nMemFree:        22867164 kB\nMemAvailable:   23972832 kB\n",
         int64_t{23972832} * 1024},
        {"first line", "MemAvailable: 1 kB\n", 1024},
        {"missing", "MemTotal: 5 kB\nMemFree: 4 kB\n", -1},
        {"not a number", "MemAvailable: lots kB\n", -1},
        {"negative", "MemAvailable: -5 kB\n", -1},
        {"other unit", "MemAvailable: 5 MB\n", -1},
        {"empty", "", -1},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "meminfo") << c.text;
        EXPECT_EQ(ReadAvailableMemory(dir / "meminfo"), c.want) << c.name;
    }
    EXPECT_EQ(ReadAvailableMemory(dir / "none"), -1);
    // This machine's own figure is there and positive.
    EXPECT_GT(ReadAvailableMemory(), 0);
}

TEST(GameMemoryNeed, PictureMaskAndRelief) {
    TJigParams jig;
    ASSERT_TRUE(testlevels::ApplyLevel(jig, 8192, 8192, 13, 0, 0));
    // 24-bit rows padded to 4 bytes: the picture is 8192 * 3 * 8192 bytes,
    // the mask 8197 x 8197 with rows of 24592 bytes.
    const int64_t picture = int64_t{24576} * 8192, mask = int64_t{24592} * 8197;
    const TReliefOptions flat, wood{0, 1, 0}, emboss{2, 0, 0};
    const int64_t base = GameMemoryNeed(jig, flat);
    EXPECT_GE(base, picture + mask);
    EXPECT_LT(base, picture + mask + (int64_t{1} << 20));  // the piece table is small beside them
    // Turning makes no copies: pieces are read through the turn.
    jig.Rotate = 1;
    EXPECT_EQ(GameMemoryNeed(jig, flat), base);
    // Relief adds what its build keeps, and nothing is counted twice.
    for (const TReliefOptions& o : {wood, emboss}) {
        for (uint8_t rotate : {uint8_t{0}, uint8_t{1}}) {
            jig.Rotate = rotate;
            EXPECT_EQ(GameMemoryNeed(jig, o), base + ReliefMemoryNeed(jig, o));
        }
    }
    // Embossed and turned, three shade planes of the picture's size come on
    // top of the build's scratch of one mask-sized byte plane.
    jig.Rotate = 1;
    EXPECT_EQ(ReliefMemoryNeed(jig, emboss), 3 * int64_t{8192} * 8192 + int64_t{8197} * 8197);
}

TEST(MemoryCheck, RefusalNamesBothFigures) {
    const TMemoryCheck check{int64_t{3} << 30, int64_t{1536} << 20};
    EXPECT_FALSE(check.Fits());
    EXPECT_EQ(MemoryShortageText(check), "The game needs about 3.0 GB of memory, but only 1.5 GB is free.");
    EXPECT_EQ(MemorySizeText(int64_t{250} << 20), "250 MB");
    EXPECT_EQ(MemorySizeText(1000), "1 MB");
    EXPECT_TRUE((TMemoryCheck{100, 100}).Fits());
    EXPECT_TRUE((TMemoryCheck{100, -1}).Fits());  // unknown: nothing is refused
}

}  // namespace
}  // namespace px

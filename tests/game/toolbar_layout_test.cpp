// Where the toolbar buttons stand for a width, without a window.
#include <gtest/gtest.h>

#include <string>

#include "game/toolbar_layout.h"

namespace px {
namespace {

std::string What(int32_t width, bool full) {
    return std::to_string(width) + (full ? " full screen" : " windowed");
}

TEST(ToolbarLayout, BandsEndAtTheirWidth) {
    struct Case {
        int32_t Width;
        bool Full;
        int32_t Wide, Narrow;
    };
    const Case cases[] = {{640, false, 10, 1}, {641, false, 12, 2}, {800, false, 12, 2}, {800, true, 8, 2},
                          {801, false, 24, 8}, {1024, false, 24, 8}, {1024, true, 20, 8}, {1025, true, 26, 10}};
    for (const Case& c : cases) {
        int32_t a = 0, b = 0;
        ToolbarBandGaps(c.Width, c.Full, a, b);
        EXPECT_EQ(a, c.Wide) << What(c.Width, c.Full);
        EXPECT_EQ(b, c.Narrow) << What(c.Width, c.Full);
    }
}

TEST(ToolbarLayout, TheBandsGapsStandWhereTheRowFits) {
    // Menu button at 4, then Open after a wide gap, Save after a narrow one.
    const TToolbarLayout l = LayoutToolbar(1280, false);
    EXPECT_EQ(l.WideGap, 26);
    EXPECT_EQ(l.NarrowGap, 10);
    EXPECT_EQ(l.Places[BS_App].Left, 4);
    EXPECT_EQ(l.Places[BS_Open].Left, 4 + 29 + 26);
    EXPECT_EQ(l.Places[BS_Save].Left, 4 + 29 + 26 + 29 + 10);
    EXPECT_EQ(l.Places[BS_Help].Left + 29, 1021);
    EXPECT_EQ(l.RowRight + 1, 1021);
    // The pockets follow the sides, the thumbnail and info come before them.
    EXPECT_LT(l.Places[BS_Thumb].Left, l.Places[BS_Win1].Left);
    EXPECT_LT(l.Places[BS_Win2].Left, l.Places[BS_Pocket1].Left);
    EXPECT_LT(l.Places[BS_FullScreen].Left, l.Places[BS_Options].Left);
    EXPECT_FALSE(l.Places[BS_Min].Visible);
    EXPECT_FALSE(l.Places[BS_Close].Visible);

    const TToolbarLayout full = LayoutToolbar(1024, true);
    EXPECT_EQ(full.WideGap, 20);
    EXPECT_EQ(full.RowRight + 1, 929);
    EXPECT_EQ(full.Places[BS_Close].Left, 1024 - 30);
    EXPECT_EQ(full.Places[BS_Min].Left, 1024 - 30 - 8 - 25);
    EXPECT_EQ(full.Places[BS_Close].Width, 25);
}

// The band's own spacing makes the row 750, 783 and 981 pixels long, more
// than the narrow end of each band: there the gaps close up instead.
TEST(ToolbarLayout, TheRowAlwaysFitsAndMinimiseAndCloseNeverOverlapIt) {
    for (bool full : {false, true}) {
        for (int32_t width = 560; width <= 1400; ++width) {
            const TToolbarLayout l = LayoutToolbar(width, full);
            const std::string what = What(width, full);
            if (full) {
                const TBarPlace& min = l.Places[BS_Min];
                const TBarPlace& close = l.Places[BS_Close];
                ASSERT_TRUE(min.Visible && close.Visible) << what;
                ASSERT_LT(l.RowRight, min.Left) << what;
                ASSERT_LT(min.Right(), close.Left) << what;
                ASSERT_LE(close.Right(), width - 1) << what;
            } else {
                ASSERT_LE(l.RowRight, width - 1) << what;
            }
            // No two shown buttons overlap.
            for (int32_t s = 0; s < kBarSlots; ++s) {
                for (int32_t t = s + 1; t < kBarSlots; ++t) {
                    const TBarPlace& a = l.Places[static_cast<size_t>(s)];
                    const TBarPlace& b = l.Places[static_cast<size_t>(t)];
                    if (a.Visible && b.Visible) {
                        ASSERT_TRUE(a.Right() < b.Left || b.Right() < a.Left) << what << " slots " << s << ", " << t;
                    }
                }
            }
            // Every button of the row shows from 640 pixels on (680 in full screen).
            if (width < (full ? 680 : 640)) continue;
            for (int32_t s = 0; s < kBarSlots; ++s) {
                if (s != BS_Min && s != BS_Close) {
                    ASSERT_TRUE(l.Places[static_cast<size_t>(s)].Visible) << what << " slot " << s;
                }
            }
        }
    }
    // Where the band's gaps fit they are kept.
    EXPECT_EQ(LayoutToolbar(800, false).WideGap, 12);
    EXPECT_EQ(LayoutToolbar(1024, false).WideGap, 24);
    EXPECT_LT(LayoutToolbar(801, false).WideGap, 24);
    EXPECT_LT(LayoutToolbar(640, false).WideGap, 10);
}

TEST(ToolbarLayout, ClicksFindTheirButtonAndFullScreenClosesFromTheCorner) {
    const TToolbarLayout l = LayoutToolbar(1280, false);
    const TBarPlace& open = l.Places[BS_Open];
    EXPECT_EQ(ToolbarSlotAt(l, open.Left, open.Top), BS_Open);
    EXPECT_EQ(ToolbarSlotAt(l, open.Right(), open.Top + open.Height - 1), BS_Open);
    EXPECT_EQ(ToolbarSlotAt(l, open.Right() + 1, open.Top), -1) << "the gap";
    EXPECT_EQ(ToolbarSlotAt(l, open.Left, 0), -1) << "above the buttons";
    EXPECT_EQ(ToolbarSlotAt(l, 1279, 0), -1) << "no close button outside full screen";

    const TToolbarLayout f = LayoutToolbar(1280, true);
    EXPECT_EQ(ToolbarSlotAt(f, 1279, 0), BS_Close);
    EXPECT_EQ(ToolbarSlotAt(f, f.Places[BS_Close].Left, 30), BS_Close);
    EXPECT_EQ(ToolbarSlotAt(f, 1279, 31), -1);
    EXPECT_EQ(ToolbarSlotAt(f, f.Places[BS_Min].Left + 3, 10), BS_Min);
}

}  // namespace
}  // namespace px

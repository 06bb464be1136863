#pragma once
// The part of a floating window's record that engine code reads: its number,
// kind, content area on the field and scroll offsets. The game window's full
// window record carries these fields under the same names.
#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/box.h"

namespace px {

// Window numbers: the two sides, the four pockets, the thumbnail.
enum : uint8_t {
    MW_SIDE0 = 0,
    MW_SIDE1 = 1,
    MW_POCKET = 2,  // first of four
    MW_THUMB = 6,
};
constexpr int kFloatWinCount = 7;

// TFloatWin::Kind.
enum : uint8_t { WK_SIDE = 0, WK_POCKET = 1, WK_THUMB = 2, WK_GLASS = 3 };

struct TFloatWin {
    uint8_t Index = 0;  // window number; pieces name their window by it
    uint8_t Kind = WK_SIDE;
    TBox Client;        // content area in field coordinates (inclusive edges)
    int32_t ScrollX = 0;  // content scroll offset
    int32_t ScrollY = 0;
    int32_t ContentW = 0;  // content extent; 0 means the window does not scroll
    int32_t ContentH = 0;
    uint8_t Visible = 0;
    uint8_t Active = 0;  // this is the current window
};

// The seven windows as the field holds them, window i at index i, and the
// current one.
struct TFieldWindows {
    std::array<TFloatWin, kFloatWinCount> Wins{};
    int32_t CurWin = -1;  // index into Wins, -1 none

    TFieldWindows() {
        for (int i = 0; i < kFloatWinCount; ++i) {
            Wins[static_cast<size_t>(i)].Index = static_cast<uint8_t>(i);
            Wins[static_cast<size_t>(i)].Kind = i < MW_POCKET ? WK_SIDE : i < MW_THUMB ? WK_POCKET : WK_THUMB;
        }
    }
    bool HasCurrent() const { return CurWin >= 0 && CurWin < kFloatWinCount; }
    TFloatWin& Current() { return Wins[static_cast<size_t>(CurWin)]; }
    const TFloatWin& Current() const { return Wins[static_cast<size_t>(CurWin)]; }
};

}  // namespace px

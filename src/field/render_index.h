#pragma once
// Which pieces a small part of the field meets, without visiting them all.
// A redraw of a button's hover look or of the join star touches a few
// pieces of thousands; walking every piece to find them costs more than
// drawing them.
//
// For each window the pieces' boxes (in the window's content, widened by
// the border) are sorted into a grid of square cells; a cell lists, by
// place in the stacking order, every piece whose box meets it. The index
// remembers what it was made from and is used only while all of that still
// holds (Fresh): the pieces' places, sizes and windows, the stacking order
// and the border's reach. Checking that reads a few bytes per piece, far
// less than placing every piece in its window.
#include <cstdint>
#include <vector>

#include "engine/gamestate.h"
#include "imaging/box.h"

namespace px {

class TPieceIndex {
public:
    // Whether the index still tells the truth about game with a border
    // reaching reach pixels right and down.
    bool Fresh(const TGameState& game, int32_t reach) const;
    // Makes the index for game as it stands.
    void Build(const TGameState& game, int32_t reach);
    // Fresh, else Build: the index for game as it stands.
    void Refresh(const TGameState& game, int32_t reach) {
        if (!Fresh(game, reach)) Build(game, reach);
    }
    void Clear();

    // The places in game.GroupOrder, ascending and each once, of every
    // piece of window win whose widened box may meet box (content
    // coordinates of that window); never one that meets it left out.
    // Entries whose piece is not in win may come too.
    void Query(int32_t win, const TBox& box, std::vector<uint32_t>& out) const;

private:
    struct TKey {
        int32_t X = 0, Y = 0, W = 0, H = 0;
        uint8_t Win = 0;
        bool operator==(const TKey&) const = default;
    };
    struct TGrid {
        int64_t X0 = 0, Y0 = 0;  // the first cell's top-left
        int32_t Shift = 5;       // cells are 1 << Shift pixels square
        int32_t Cols = 0, Rows = 0;
        std::vector<uint32_t> Start;    // cell c's entries are Entries[Start[c] .. Start[c + 1])
        std::vector<uint32_t> Entries;  // places in the stacking order
        std::vector<uint32_t> Far;      // pieces too far out for the grid: always listed
    };
    static TKey KeyOf(const TPiece& p);

    bool built_ = false;
    int32_t reach_ = 0;
    std::vector<TKey> keys_;              // per piece
    struct THead {
        alignas(16) uint8_t Bytes[16];
    };
    std::vector<THead> heads_;            // per piece: its first 16 bytes as made
    std::vector<uint64_t> sizes_;         // per piece: RotW and RotH as made
    std::vector<TGroupOrderItem> order_;  // the stacking order
    std::vector<TGrid> grids_;            // per window
};

}  // namespace px

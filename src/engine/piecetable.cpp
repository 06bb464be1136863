#include "engine/piecetable.h"

#include <algorithm>

namespace px {

int32_t PieceCount(const TGameState& game) {
    const int32_t n = game.JigP.TotalTileNum;
    if (n <= 0) return 0;
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), game.Pieces.size()));
}

// The draw order only has to be ordered by group; within a group the pieces
// never overlap, so their order is free and index order is the cheapest to
// keep. Sorting (group, index) pairs gives exactly that and runs in
// n log n: the pick-up sorts twice and must stay well under a millisecond
// with thousands of pieces.
std::vector<TGroupOrderItem>& SortGroupOrder(TGameState& game, bool descending) {
    const int32_t n = PieceCount(game);
    auto& order = game.GroupOrder;
    if (order.size() < static_cast<size_t>(n)) order.resize(static_cast<size_t>(n));
    bool sorted = true;
    for (int32_t i = 0; i < n; ++i) {
        order[static_cast<size_t>(i)] = {game.Pieces[static_cast<size_t>(i)].Group, i};
        if (i > 0) {
            const int32_t a = order[static_cast<size_t>(i) - 1].Group;
            const int32_t b = order[static_cast<size_t>(i)].Group;
            if (descending ? a < b : a > b) sorted = false;
        }
    }
    if (sorted) return order;
    const auto first = order.begin();
    const auto last = order.begin() + n;
    if (descending) {
        std::sort(first, last, [](const TGroupOrderItem& a, const TGroupOrderItem& b) {
            return a.Group != b.Group ? a.Group > b.Group : a.Piece < b.Piece;
        });
    } else {
        std::sort(first, last, [](const TGroupOrderItem& a, const TGroupOrderItem& b) {
            return a.Group != b.Group ? a.Group < b.Group : a.Piece < b.Piece;
        });
    }
    return order;
}

TPieceRect GetPieceRectForRotation(const TJigParams& jig, const TPiece& p, int rot) {
    // The mask carries kMaskStrip extra columns and rows at its right and
    // bottom; a turn carries them along, hence the strip in the formulas.
    const int32_t maskW = jig.ImageW + kMaskStrip;
    const int32_t maskH = jig.ImageH + kMaskStrip;
    TPieceRect r;
    switch (rot & 3) {
        case 0:
            r = {p.SrcX, p.SrcY, p.SrcW, p.SrcH};
            break;
        case 1:  // turned mask: maskH wide, maskW high
            r.W = p.SrcH;
            r.H = p.SrcW;
            r.X = maskH - r.W - p.SrcY - kMaskStrip;
            r.Y = p.SrcX;
            break;
        case 2:
            r.W = p.SrcW;
            r.H = p.SrcH;
            r.X = maskW - r.W - p.SrcX - kMaskStrip;
            r.Y = maskH - r.H - p.SrcY - kMaskStrip;
            break;
        default:  // 3
            r.W = p.SrcH;
            r.H = p.SrcW;
            r.X = p.SrcY;
            r.Y = maskW - r.H - p.SrcX - kMaskStrip;
            break;
    }
    return r;
}

void ComputePieceSourceRect(const TJigParams& jig, TPiece& p) {
    const TPieceRect r = GetPieceRectForRotation(jig, p, p.Rot);
    p.RotX = r.X;
    p.RotY = r.Y;
    p.RotW = r.W;
    p.RotH = r.H;
}

}  // namespace px

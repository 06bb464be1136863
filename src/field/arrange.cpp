// Arrange, Gather, Tile and Cascade.
#include "field/arrange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/mathutil.h"
#include "field/floatwin.h"

namespace px {

namespace {

// Saturates a 64-bit coordinate to the int32 range, so a far grid cell (left + step * column) pins
// at the limit instead of wrapping to the other side.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool CurrentIsPocket(const TPlayField& field) { return field.HasCurrent() && field.Current().Kind == WK_POCKET; }

// The pocket layouts share this: hidden pockets holding a group are shown
// first. Returns the visible pockets in index order.
std::vector<int32_t> ShowFilledPockets(TPlayField& field, TCommandHost& host) {
    for (int32_t w = MW_POCKET; w < MW_POCKET + kPocketCount; ++w) {
        const TFloatWin& win = field.Wins[static_cast<size_t>(w)];
        if (win.PieceCount > 0 && !win.Visible) host.ShowPocket(w, true);
    }
    std::vector<int32_t> visible;
    for (int32_t w = MW_POCKET; w < MW_POCKET + kPocketCount; ++w)
        if (field.Wins[static_cast<size_t>(w)].Visible) visible.push_back(w);
    return visible;
}

// Sets the outer box, then SetWindowClientSize clamps the client to the pocket's limits and
// decides the bars again, so the final size can differ from width x height.
void PlacePocket(TPlayField& field, TCommandHost& host, int32_t w, int32_t x, int32_t y, int32_t width,
                 int32_t height) {
    TFloatWin& win = field.Wins[static_cast<size_t>(w)];
    BoxSetXYWH(win.Bounds, x, y, width, height);
    SetWindowClientSize(win, false, 0, 0);
    BringWindowToFront(field, w);
    host.SetCurrentWindow(w);
    host.UpdateWindowExtent(w);
}

void FinishPocketLayout(TGameState& game, TCommandHost& host) {
    // The whole field is marked dirty before the drag layer and field are redrawn, because several
    // pockets moved at once.
    game.Play.DirtyMode = TDirtyMode::All;
    host.RefreshDragLayer();
    host.RedrawField();
}

}  // namespace

// Example: 5 pieces in a square area give sqrt(5) = 2.24, so 2 columns and 2 rows; 4 < 5, and (3 x
// 2) <= (3 x 2), so the tie adds a column: 3 x 2.
TArrangeGrid ArrangeGridFor(int32_t n, int64_t aw, int64_t ah) {
    TArrangeGrid g;
    if (n <= 0) return g;
    // An area with no size (a window not laid out yet) would divide by 0;
    // it counts as square.
    const double w = aw > 0 && ah > 0 ? static_cast<double>(aw) : 1.0;
    const double h = aw > 0 && ah > 0 ? static_cast<double>(ah) : 1.0;
    // One piece in a tall, narrow area rounds the columns to 0: keep one,
    // so the placement always has a column to divide by.
    g.Cols = std::max(1, Round(std::sqrt(n * w / h)));
    g.Rows = std::max(1, Round(std::sqrt(n * h / w)));
    if (int64_t{g.Cols} * g.Rows < n) {
        // Only one column or row is added: whichever gives the smaller grid, a column when both
        // are equal.
        if (int64_t{g.Cols + 1} * g.Rows <= int64_t{g.Rows + 1} * g.Cols)
            ++g.Cols;
        else
            ++g.Rows;
    }
    return g;
}

bool ArrangeSelection(TGameState& game, TPlayField& field, TCommandHost& host, TRandom& rnd, bool& inAction) {
    const int32_t count = PieceCount(game);
    bool anySelected = false;
    for (int32_t i = 0; i < count; ++i) anySelected = anySelected || game.Pieces[static_cast<size_t>(i)].Selected;
    // Nothing is selected or another command runs: nothing changes and nothing is redrawn.
    if (!anySelected || inAction) return false;

    inAction = true;
    const bool pocket = CurrentIsPocket(field);
    // The area is read before anything moves; a width or height of 0 leaves the cells at full size
    // below.
    const int64_t aw = pocket ? field.FieldW : field.Wins[MW_SIDE0].ContentW;
    const int64_t ah = pocket ? field.FieldH : field.Wins[MW_SIDE0].ContentH;

    const std::vector<TGroupOrderItem>& order = SortGroupOrder(game);
    // With a frame piece the last index is the frame; -1 matches no piece.
    const int32_t frame = HasFramePiece(game.JigP) && count > 0 ? count - 1 : -1;
    const int32_t m = std::min(count, static_cast<int32_t>(order.size()));
    // The top-left comes from every selected piece, joined groups and the frame too, though only
    // lone pieces move.
    int64_t left = std::numeric_limits<int64_t>::max();
    int64_t top = std::numeric_limits<int64_t>::max();
    std::vector<int32_t> list;
    for (int32_t j = 0; j < m; ++j) {
        const int32_t i = order[static_cast<size_t>(j)].Piece;
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (!p.Selected) continue;
        left = std::min<int64_t>(left, p.X);
        top = std::min<int64_t>(top, p.Y);
        const int32_t g = order[static_cast<size_t>(j)].Group;
        // A piece counts as alone when neither neighbouring entry in the order carries its group.
        const bool alone = (j == 0 || order[static_cast<size_t>(j - 1)].Group != g) &&
                           (j == m - 1 || order[static_cast<size_t>(j + 1)].Group != g);
        if (alone && i != frame) list.push_back(i);
    }
    const int32_t n = static_cast<int32_t>(list.size());
    // Every selected piece was in a joined group or was the frame: the flag is released and false
    // returned without a redraw.
    if (n == 0) {
        inAction = false;
        return false;
    }

    // One draw per position, each swapping it with any position, so pieces land in random cells.
    for (int32_t j = 0; j < n; ++j)
        std::swap(list[static_cast<size_t>(j)], list[rnd.Random(static_cast<uint32_t>(n))]);

    const TArrangeGrid grid = ArrangeGridFor(n, aw, ah);
    // A cell is the mask size, the margin on both sides and 10 pixels of gap: MaskS 60 and Margin
    // 5 give 80.
    int64_t stepX = int64_t{game.JigP.MaskS} + 2 * int64_t{game.JigP.Margin} + 10;
    int64_t stepY = stepX;
    // The cells shrink to fit the area; an area with no size has nothing to
    // fit into, and the cells keep their size.
    if (aw > 0 && stepX * grid.Cols > aw) stepX = aw / grid.Cols;
    if (ah > 0 && stepY * grid.Rows > ah) stepY = ah / grid.Rows;
    for (int32_t k = 0; k < n; ++k) {
        TPiece& p = game.Pieces[static_cast<size_t>(list[static_cast<size_t>(k)])];
        // Pieces fill rows left to right: with 4 columns, k = 5 lands in column 1 of row 1.
        p.X = Clamp32(left + stepX * (k % grid.Cols));
        p.Y = Clamp32(top + stepY * (k / grid.Cols));
    }

    if (pocket) host.UpdateWindowExtent(field.CurWin);
    host.SetModified();
    inAction = false;
    game.Play.DirtyMode = TDirtyMode::All;
    host.RedrawField();
    return true;
}

// LargestGroupRun: j runs up to n itself so the last run is closed too. Groups 3,3,5,5,5,2 give
// runs (0,2), (2,3), (5,1), and the result {2,3}; the strict > keeps the first of equal runs. With
// count 0 the loop never runs and {-1, 0} comes back.
TGroupRun LargestGroupRun(const std::vector<TGroupOrderItem>& order, int32_t count) {
    TGroupRun best;
    const int32_t n = std::clamp(count, 0, static_cast<int32_t>(order.size()));
    int32_t start = 0;
    for (int32_t j = 1; j <= n; ++j) {
        if (j < n && order[static_cast<size_t>(j)].Group == order[static_cast<size_t>(start)].Group) continue;
        if (j - start > best.Length) best = {start, j - start};
        start = j;
    }
    return best;
}

void GatherAllPieces(TGameState& game, TPlayField& field, TCommandHost& host, bool& inAction) {
    if (inAction) return;
    // The flag is taken before anything changes, so a second Gather or Arrange started meanwhile
    // does nothing.
    inAction = true;
    const int32_t count = PieceCount(game);
    bool anySelected = false;
    for (int32_t i = 0; i < count; ++i) anySelected = anySelected || game.Pieces[static_cast<size_t>(i)].Selected;
    if (anySelected) DeselectAll(game, field, host);
    game.Play.DragState = TDragState::Idle;
    game.Play.HeldPiece = -1;

    // Every piece is moved to side 0 before the order is sorted.
    for (int32_t i = 0; i < count; ++i) game.Pieces[static_cast<size_t>(i)].Win = MW_SIDE0;
    const std::vector<TGroupOrderItem>& order = SortGroupOrder(game);

    if (game.Play.WeightPiece == -1) {
        const TGroupRun run = LargestGroupRun(order, count);
        // Half is integer division: 25 tiles need a run of 12. First >= 0 rules out an empty
        // order.
        if (run.First >= 0 && run.Length >= game.JigP.TotalTileNum / 2) {
            // The weight's own reordering puts the group at the bottom; the
            // weight is only borrowed for it.
            game.Play.WeightPiece = order[static_cast<size_t>(run.First)].Piece;
            MakeWeightGroupFirst(game);
            game.Play.WeightPiece = -1;
        }
    }

    field.CurWin = MW_SIDE0;
    // Each pocket is emptied, hidden and reported changed, so none shows a stale count.
    for (int32_t w = MW_POCKET; w < MW_POCKET + kPocketCount; ++w) {
        field.Wins[static_cast<size_t>(w)].PieceCount = 0;
        host.ShowPocket(w, false);
        host.PocketContentChanged(w);
    }
    host.ShowSide(MW_SIDE0);
    // Pieces left beyond side 0's content are pulled back into view.
    PullPiecesIntoWindow(game, field, host, MW_SIDE0, 1);
    inAction = false;
    game.Play.DirtyMode = TDirtyMode::All;
    host.RedrawField();
}

int32_t TilePockets(TGameState& game, TPlayField& field, TCommandHost& host) {
    const std::vector<int32_t> visible = ShowFilledPockets(field, host);
    const int32_t v = static_cast<int32_t>(visible.size());
    if (v == 0) return 0;
    // Example: a field 1200 x 900 and 3 pockets give pockets 300 wide at x 900, 300 high, at y 0,
    // 300 and 600.
    const int32_t w4 = field.FieldW / 4;
    const int32_t h = field.FieldH / v;
    for (int32_t k = 0; k < v; ++k) PlacePocket(field, host, visible[static_cast<size_t>(k)], field.FieldW - w4, k * h, w4, h);
    FinishPocketLayout(game, host);
    return v;
}

int32_t CascadePockets(TGameState& game, TPlayField& field, TCommandHost& host) {
    const std::vector<int32_t> visible = ShowFilledPockets(field, host);
    const int32_t v = static_cast<int32_t>(visible.size());
    if (v == 0) return 0;
    const int32_t w4 = field.FieldW / 4;
    // Example: a field 1200 x 900 and 3 pockets give x0 = 1200 - 300 - 60 = 840 and height 900 -
    // 102 = 798; pockets at (840,0), (870,34), (900,68), the last ending at the field's right
    // edge.
    const int32_t x0 = field.FieldW - w4 - 30 * (v - 1);
    const int32_t height = field.FieldH - 34 * v;
    for (int32_t k = 0; k < v; ++k)
        PlacePocket(field, host, visible[static_cast<size_t>(k)], x0 + 30 * k, 34 * k, w4, height);
    FinishPocketLayout(game, host);
    return v;
}

}  // namespace px

// The drop: snapping the held group onto fitting neighbours, joining the
// groups, clearing the seams in the join edges and the join star.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/piecetable.h"
#include "engine/piecetable_internal.h"
#include "imaging/dib.h"

namespace px {

namespace {

struct TPartner {
    int32_t Q = -1;
    int64_t Mx = 0;  // what P must move by to lie exactly in place with Q
    int64_t My = 0;
};

// The cut area's edges (right and bottom exclusive), in 64 bits: the level
// record of a saved game is not trusted to keep them small.
struct TCutArea {
    int64_t Left, Top, Right, Bottom;
};

bool IsBorderPiece(const TPiece& q, const TCutArea& a) {
    return q.SrcX == a.Left || q.SrcY == a.Top || int64_t{q.SrcX} + q.SrcW == a.Right ||
           int64_t{q.SrcY} + q.SrcH == a.Bottom;
}

// Where P's box must lie relative to Q's for them to fit, for turn rot.
void ExpectedOffset(const TPiece& p, const TPiece& q, int rot, int64_t& ex, int64_t& ey) {
    const int64_t pr = int64_t{p.SrcX} + p.SrcW, pb = int64_t{p.SrcY} + p.SrcH;
    const int64_t qr = int64_t{q.SrcX} + q.SrcW, qb = int64_t{q.SrcY} + q.SrcH;
    switch (rot) {
        case 0:
            ex = int64_t{p.SrcX} - q.SrcX;
            ey = int64_t{p.SrcY} - q.SrcY;
            break;
        case 1:
            ex = qb - pb;
            ey = int64_t{p.SrcX} - q.SrcX;
            break;
        case 2:
            ex = qr - pr;
            ey = qb - pb;
            break;
        default:
            ex = int64_t{p.SrcY} - q.SrcY;
            ey = qr - pr;
            break;
    }
}

// The star's centre on the edge of an outer piece that faces the frame.
void EdgePointFacingFrame(const TPiece& q, const TCutArea& a, int64_t& sx, int64_t& sy) {
    sx = int64_t{q.X} + q.RotW / 2;
    sy = int64_t{q.Y} + q.RotH / 2;
    if (q.SrcX == a.Left)
        sx = q.X;
    else if (int64_t{q.SrcX} + q.SrcW - 1 == a.Right - 1)
        sx = int64_t{q.X} + q.RotW - 1;
    if (q.SrcY == a.Top)
        sy = q.Y;
    else if (int64_t{q.SrcY} + q.SrcH - 1 == a.Bottom - 1)
        sy = int64_t{q.Y} + q.RotH - 1;
}

void ShowJoinStar(TGameState& game, const TPlayField& field, TEngineHost& host, int32_t pi, int32_t qi,
                  int32_t frame, const TCutArea& area) {
    const TPiece& p = game.Pieces[static_cast<size_t>(pi)];
    const TPiece& q = game.Pieces[static_cast<size_t>(qi)];
    int64_t sx, sy;
    if (pi == frame) {
        EdgePointFacingFrame(q, area, sx, sy);
    } else if (qi == frame) {
        EdgePointFacingFrame(p, area, sx, sy);
    } else {
        sx = ((int64_t{p.X} + p.RotW / 2) + (int64_t{q.X} + q.RotW / 2)) / 2;
        sy = ((int64_t{p.Y} + p.RotH / 2) + (int64_t{q.Y} + q.RotH / 2)) / 2;
    }
    if (p.Win >= kFloatWinCount) return;
    const TFloatWin& w = field.Wins[p.Win];
    TPlayState& play = game.Play;
    play.StarWin = p.Win;
    // Kept well inside 32 bits so the box's far edges cannot overflow.
    constexpr int64_t kFar = int64_t{1} << 30;
    play.StarX = static_cast<int32_t>(std::clamp<int64_t>(int64_t{w.Client.Left} - w.ScrollX + sx - 11, -kFar, kFar));
    play.StarY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{w.Client.Top} - w.ScrollY + sy - 11, -kFar, kFar));
    BoxSetXYWH(play.StarBox, play.StarX, play.StarY, 23, 23);
    if (field.GlassWin.Visible)
        BoxInclude(play.StarBox, field.GlassWin.Bounds.Left, field.GlassWin.Bounds.Top, field.GlassWin.Bounds.Right,
                   field.GlassWin.Bounds.Bottom);
    for (int32_t k = 0; k < play.StarFrameCount; ++k) {
        play.StarFrame = k;
        play.DirtyMode = TDirtyMode::StarBox;
        host.RedrawField();
        host.Sleep(18);
    }
    play.StarFrame = -1;
}

}  // namespace

void SnapDroppedGroup(TGameState& game, TPlayField& field, TEngineHost& host) {
    TPlayState& play = game.Play;
    const int32_t n = PieceCount(game);
    if (play.HeldPiece >= 0 && play.HeldPiece < n && field.HasCurrent()) {
        const TJigParams& jig = game.JigP;
        const int32_t G = game.Pieces[static_cast<size_t>(play.HeldPiece)].Group;
        const uint8_t R = game.Pieces[static_cast<size_t>(play.HeldPiece)].Rot;
        // Rounded to nearest, halves to even; in 64 bits, as StuckDist comes from files.
        const int64_t T = static_cast<int64_t>(std::nearbyint(static_cast<double>(jig.StuckDist) * field.Opts.StuckKoef / 10.0));
        const TCutArea area{jig.JigsL, jig.JigsT, int64_t{jig.ImageW} - jig.JigsL, int64_t{jig.ImageH} - jig.JigsT};
        const int32_t F = HasFramePiece(jig) ? n - 1 : -1;
        const uint8_t win = field.Current().Index;
        int32_t starP = -1, starQ = -1;

        for (int32_t i = 0; i < n; ++i) {
            const TPiece& p = game.Pieces[static_cast<size_t>(i)];
            if (p.Group != G || p.Rot != R) continue;
            TPartner found;
            auto qualifies = [&](const TPiece& q) { return q.Group != G && q.Rot == R && q.Win == win; };
            if (i == F) {
                const int64_t pox = int64_t{p.X} - p.SrcX, poy = int64_t{p.Y} - p.SrcY;
                for (int32_t j = 0; j < n - 1; ++j) {
                    const TPiece& q = game.Pieces[static_cast<size_t>(j)];
                    if (!qualifies(q) || !IsBorderPiece(q, area)) continue;
                    const int64_t qox = int64_t{q.X} - q.SrcX, qoy = int64_t{q.Y} - q.SrcY;
                    if (std::llabs(pox - qox) < T && std::llabs(poy - qoy) < T) {
                        found = {j, qox - pox, qoy - poy};
                        break;
                    }
                }
            } else {
                for (int k = 0; k < 8; ++k) {
                    const int32_t j = p.Nb[static_cast<size_t>(k)];
                    if (j < 0 || j >= n) continue;
                    const TPiece& q = game.Pieces[static_cast<size_t>(j)];
                    if (!qualifies(q)) continue;
                    // Ordinary pieces touch across a corner only through
                    // slots 5 and 7 when a picture piece sits there; the
                    // diagonal grid neighbours in 4 and 6 are not partners.
                    if (i < jig.TileNum && j < jig.TileNum && (k == NB_TOPLEFT || k == NB_BOTTOMRIGHT)) continue;
                    int64_t ex, ey;
                    ExpectedOffset(p, q, R & 3, ex, ey);
                    const int64_t ox = int64_t{p.X} - q.X, oy = int64_t{p.Y} - q.Y;
                    if (std::llabs(ox - ex) < T && std::llabs(oy - ey) < T) {
                        found = {j, ex - ox, ey - oy};
                        break;
                    }
                }
            }
            if (found.Q < 0) continue;

            const int32_t H = game.Pieces[static_cast<size_t>(found.Q)].Group;
            int32_t nG = 0, nH = 0;
            for (int32_t j = 0; j < n; ++j) {
                const int32_t g = game.Pieces[static_cast<size_t>(j)].Group;
                nG += g == G;
                nH += g == H;
            }
            const bool frameInG = F >= 0 && game.Pieces[static_cast<size_t>(F)].Group == G;
            const bool frameInH = F >= 0 && game.Pieces[static_cast<size_t>(F)].Group == H;
            // The smaller group moves onto the larger (the dragged one on a
            // tie); a group holding the frame never moves. The seams are
            // cleared against the groups as they were before the join, then
            // the pieces move and take the dragged group's id.
            const bool moveH = frameInG || (nH < nG && !frameInH);
            const int32_t mover = moveH ? H : G, stayer = moveH ? G : H;
            if (ToWoodStyle(field.Opts.Relief.WoodStyle) != TWoodStyle::None)
                for (int32_t j = 0; j < n; ++j)
                    if (game.Pieces[static_cast<size_t>(j)].Group == mover)
                        UpdateJoinEdges(game, field.Opts.Relief, j, stayer);
            const int64_t sgn = moveH ? -1 : 1;
            for (int32_t j = 0; j < n; ++j) {
                TPiece& q = game.Pieces[static_cast<size_t>(j)];
                if (q.Group == mover) detail::MoveBy(q, sgn * found.Mx, sgn * found.My);
            }
            for (int32_t j = 0; j < n; ++j) {
                TPiece& q = game.Pieces[static_cast<size_t>(j)];
                if (q.Group == H) q.Group = G;
            }
            starP = i;
            starQ = found.Q;
        }

        if (starP >= 0) {
            host.PlaySound("set.wav", kSoundFileName | kSoundNoWait | kSoundAsync);
            MakeWeightGroupFirst(game);
            SortGroupOrder(game);
            play.DirtyMode = TDirtyMode::All;
            host.RedrawField();
            if (field.Opts.ShowJoin) ShowJoinStar(game, field, host, starP, starQ, F, area);
        }
    }
    play.HeldPiece = -1;
    play.DragState = TDragState::Idle;
    CheckSolved(game, field, host);
    host.SetModified();
}

// --- Join edges ----------------------------------------------------------------

namespace {

bool UsableSlot(const TPiece& p) { return p.EdgeSlot >= 0 && p.EdgeSlot <= 9 && p.EdgeBits != 0; }

}  // namespace

void UpdateJoinEdges(TGameState& game, const TReliefOptions& opts, int32_t piece, int32_t other) {
    const int32_t n = PieceCount(game);
    if (ToWoodStyle(opts.WoodStyle) == TWoodStyle::None || piece < 0 || piece >= n) return;
    const TPiece& p = game.Pieces[static_cast<size_t>(piece)];
    if (!UsableSlot(p)) return;
    int32_t nbs[8];
    int nbCount = 0;
    for (int16_t j : p.Nb)
        if (j >= 0 && j < n && game.Pieces[static_cast<size_t>(j)].Group == other &&
            UsableSlot(game.Pieces[static_cast<size_t>(j)]))
            nbs[nbCount++] = j;
    if (nbCount == 0) return;
    const int rotations = game.JigP.Rotate ? 4 : 1;
    for (int r = 0; r < rotations; ++r) ApplyJoinRule(game, r, piece, nbs, nbCount);
}

}  // namespace px

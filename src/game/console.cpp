// The console's commands.
#include "game/console.h"

#include <optional>
#include <utility>

#include "engine/openjigsaw.h"
#include "engine/pieces.h"

namespace px {

namespace {

constexpr std::string_view kCmdGatherJigs = "cmd-gather-jigs";
constexpr std::string_view kCmdGatherFrame = "cmd-gather-frame";
constexpr std::string_view kCmdRecutJigsaw = "cmd-recut-jigsaw";

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The window the gathers put pieces into: the current side or pocket, or
// side 0 when the thumbnail, the magnifier or nothing is current.
uint8_t GatherWindow(const TPlayField& field) {
    if (field.CurWin >= 0 && field.CurWin < MW_POCKET + kPocketCount) return static_cast<uint8_t>(field.CurWin);
    return MW_SIDE0;
}

// What every command does first: no selection, nothing held.
void DropSelectionAndHold(TConsoleContext& ctx) {
    DeselectAll(ctx.Game, ctx.Field, ctx.Host);
    if (ctx.Game.Play.DragState == TDragState::Holding) {
        ctx.Game.Play.DragState = TDragState::Idle;
        ctx.Game.Play.HeldPiece = -1;
        ctx.Host.EndDragLayer();  // nothing follows the mouse any more
    }
}

// The checks and first steps every command shares. Returns the refusal, or
// nothing when the command may go on (InAction is then set).
std::optional<TConsoleResult> BeginCommand(TConsoleContext& ctx) {
    if (!ctx.Ready || ctx.Game.Pieces.empty()) return TConsoleResult::NotReady;
    if (ctx.InAction) return TConsoleResult::Busy;
    ctx.InAction = true;
    DropSelectionAndHold(ctx);
    return std::nullopt;
}

bool Usable(const TDib& dib) { return dib.Width > 0 && dib.Height > 0 && dib.Bits != nullptr; }

// Pieces moved between windows: the pockets recount their groups and
// refresh caption and content size.
void RefreshPockets(TConsoleContext& ctx) {
    for (int w = MW_POCKET; w < MW_POCKET + kPocketCount; ++w) ctx.Host.PocketContentChanged(w);
}

void FinishMove(TConsoleContext& ctx) {
    RefreshPockets(ctx);
    ctx.Host.SetModified();
    ctx.InAction = false;
    ctx.Game.Play.DirtyMode = TDirtyMode::All;
    ctx.Host.RedrawField();
}

void PutHome(TPiece& p, uint8_t win) {
    p.Win = win;
    p.X = p.RotX;
    p.Y = p.RotY;
}

}  // namespace

TConsoleInput ParseConsoleCommand(std::string_view typed) {
    while (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back())) typed.remove_suffix(1);
    TConsoleInput in;
    in.Text = std::string(typed);
    if (typed == kCmdGatherJigs)
        in.Command = TConsoleCommand::GatherJigs;
    else if (typed == kCmdGatherFrame)
        in.Command = TConsoleCommand::GatherFrame;
    else if (typed == kCmdRecutJigsaw)
        in.Command = TConsoleCommand::RecutJigsaw;
    else
        in.Message = "Unknown command: " + in.Text;
    return in;
}

TConsoleResult GatherJigs(TConsoleContext& ctx) {
    if (auto refused = BeginCommand(ctx)) return *refused;
    const uint8_t win = GatherWindow(ctx.Field);
    SortGroupOrder(ctx.Game);
    const int32_t n = PieceCount(ctx.Game);
    for (int32_t i = 0; i < n; ++i) PutHome(ctx.Game.Pieces[static_cast<size_t>(i)], win);
    FinishMove(ctx);
    return TConsoleResult::Done;
}

TConsoleResult GatherFrame(TConsoleContext& ctx) {
    if (auto refused = BeginCommand(ctx)) return *refused;
    const uint8_t win = GatherWindow(ctx.Field);
    const TJigParams& jig = ctx.Game.JigP;
    const int32_t n = PieceCount(ctx.Game);
    for (int32_t row = 0; row < jig.TilePY; ++row) {
        for (int32_t col = 0; col < jig.TilePX; ++col) {
            if (row != 0 && row != jig.TilePY - 1 && col != 0 && col != jig.TilePX - 1) continue;
            const int32_t i = GridPieceIndex(jig, row, col);
            if (i < n) PutHome(ctx.Game.Pieces[static_cast<size_t>(i)], win);
        }
    }
    FinishMove(ctx);
    return TConsoleResult::Done;
}

TConsoleResult RecutJigsaw(TConsoleContext& ctx) {
    TGameState& game = ctx.Game;
    if (!Usable(game.ImageSlots[IS_MASK])) return TConsoleResult::NotReady;
    // The cut steps the progress panel, which lets the window handle input:
    // nothing may stay in the hand to act on a table that is being replaced
    // under it, so a held group is let go first.
    if (auto refused = BeginCommand(ctx)) return *refused;
    TCommandHost& host = ctx.Host;
    const bool relief = HasReliefStyle(ctx.Relief.EmbossStyle, ctx.Relief.WoodStyle);
    host.ShowProgress("Prog_OpenJig", OpenProgressSteps(relief, game.JigP.Rotate != 0));

    // The new cut is made aside; the table copy carries every piece's
    // window, place, turn and selection through it.
    TGameState fresh;
    fresh.JigP = game.JigP;
    fresh.Pieces = game.Pieces;
    ctx.Rng.SetSeed(static_cast<uint32_t>(game.JigP.GameSeed));
    CutJigsaw(fresh, ctx.Rng, ctx.Cut, host);

    auto fail = [&](TConsoleResult why) {
        host.HideProgress();
        ctx.InAction = false;
        return why;
    };
    if (!Usable(fresh.ImageSlots[IS_MASK])) return fail(TConsoleResult::RecutFailed);
    // A cut that gives other pieces than the game has (its shape data went
    // missing since) cannot take over the places.
    const TJigParams& now = fresh.JigP;
    if (now.TileNum != game.JigP.TileNum || now.PicNum != game.JigP.PicNum ||
        now.TotalTileNum != game.JigP.TotalTileNum || PieceCount(fresh) != PieceCount(game))
        return fail(TConsoleResult::RecutOtherPieces);

    const int32_t n = PieceCount(fresh);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = fresh.Pieces[static_cast<size_t>(i)];
        const TPiece& old = game.Pieces[static_cast<size_t>(i)];
        p.X = old.X;
        p.Y = old.Y;
        p.Win = old.Win;
        p.Rot = old.Rot;
        p.Selected = old.Selected;
        p.Group = i;
        ComputePieceSourceRect(fresh.JigP, p);
    }
    // Turned pieces are read through the turn, so the mask alone is cut
    // again; the relief is built from it for every turn the level has.
    BuildReliefMaps(fresh, ctx.Relief, host);
    if (ctx.Relief.WoodWidth > 0) {
        const int rotations = now.Rotate ? 4 : 1;
        for (int r = 0; r < rotations; ++r)
            if (!fresh.ReliefMaps.HasBorder(r)) return fail(TConsoleResult::RecutFailed);
    }

    // Taken over: the mask, the relief and the table. The picture is the
    // same for any cut and stays.
    std::swap(game.ImageSlots[IS_MASK], fresh.ImageSlots[IS_MASK]);
    std::swap(game.ReliefMaps, fresh.ReliefMaps);
    game.Pieces.swap(fresh.Pieces);
    game.GroupOrder.swap(fresh.GroupOrder);
    game.JigP = fresh.JigP;
    // The weighted group is always group 0.
    if (game.Play.WeightPiece >= 0)
        MakeWeightGroupFirst(game);
    else
        SortGroupOrder(game);

    host.HideProgress();
    FinishMove(ctx);
    return TConsoleResult::Done;
}

std::string ConsoleResultMessage(TConsoleResult result) {
    switch (result) {
    case TConsoleResult::Done:
    case TConsoleResult::UnknownCommand: break;
    case TConsoleResult::NotReady: return "The command needs an open game.";
    case TConsoleResult::Busy: return "Another command is still running. Try again when it has finished.";
    case TConsoleResult::RecutFailed:
        return "The jigsaw could not be cut again: there is not enough memory. The game is as it was.";
    case TConsoleResult::RecutOtherPieces:
        return "The jigsaw could not be cut again: the cut no longer gives this game's pieces (is the shape data "
               "file missing?). The game is as it was.";
    }
    return {};
}

TConsoleResult RunConsoleCommand(const TConsoleInput& input, TConsoleContext& ctx) {
    switch (input.Command) {
    case TConsoleCommand::GatherJigs: return GatherJigs(ctx);
    case TConsoleCommand::GatherFrame: return GatherFrame(ctx);
    case TConsoleCommand::RecutJigsaw: return RecutJigsaw(ctx);
    case TConsoleCommand::Unknown: break;
    }
    return TConsoleResult::UnknownCommand;
}

}  // namespace px

// The game session's file flows: starting a game from a jigsaw or a saved
// game, saving it and the autosave's decision.
#include "game/session.h"

#include <algorithm>

#include "engine/piecetable.h"
#include "engine/savegame_file.h"
#include "field/field_extent.h"
#include "game/fileflow.h"
#include "game/pocket_texts.h"
#include "library/dirview_draw.h"

namespace px {

namespace {

// A 24-bit copy of a picture of 24 or 32 bits.
void CopyPicture(const TDib& src, TOwnedDib& dst) {
    // dst is emptied first, so a source with no size or no bits leaves it empty.
    dst = TOwnedDib();
    if (src.Width <= 0 || src.Height <= 0 || !src.Bits) return;
    if (!DibCreate24(dst.Dib, src.Width, src.Height) && dst.Dib.Width != src.Width) return;
    DibCopyRect(dst.Dib, 0, 0, src.Width, src.Height, src, 0, 0);
}

}  // namespace

TFieldScene TGameSession::Scene() {
    // With no game the scene reads NoGame_, so the drawing always has a state to read.
    TGameState& game = Game ? *Game : NoGame_;
    return TFieldScene{game, Field, Render, Loaded()};
}

void TGameSession::ApplyPlayOptions() {
    Field.Opts.StuckKoef = Settings.Opts.iStuckKoef;
    Field.Opts.ShowJoin = Settings.bShowJoin;
    Render.WoodColor = Settings.Opts.WoodColor;
}

bool TGameSession::ResizeField(int32_t w, int32_t h, bool rescale, TEngineHost& host) {
    // The old size is taken before it is overwritten, because the follow step compares against it.
    const int32_t oldW = Field.FieldW, oldH = Field.FieldH;
    FieldW = w;
    FieldH = h;
    Field.FieldW = FieldW;
    Field.FieldH = FieldH;
    // Each window from MW_SIDE0 to MW_SIDE1 gets the field's full bounds, with a client area of
    // the field less its frame.
    for (int32_t i = MW_SIDE0; i <= MW_SIDE1; ++i) {
        TFloatWin& win = Field.Wins[static_cast<size_t>(i)];
        BoxSetXYWH(win.Bounds, 0, 0, FieldW, FieldH);
        SetWindowClientSize(win, true, FieldW - win.FrameW, FieldH - win.FrameH);
    }
    bool followed = false;
    // A call with an unchanged size, or with no game, still lays out the windows and the buffers
    // but moves no piece.
    if (Loaded() && (oldW != FieldW || oldH != FieldH)) {
        // The room for pieces follows the field, so the new space can hold
        // pieces and nothing is left beyond a smaller one.
        const TDib& picture = Game->ImageSlots[IS_PIC];
        FollowFieldSize(*Game, Field, host, picture.Width, picture.Height, oldW, oldH, rescale);
        followed = true;
    }
    KeepWindowsInField(Field);
    TFieldScene scene = Scene();
    SizeFieldBuffers(scene);
    DirtyMode = TDirtyMode::All;
    return followed;
}

// ---- Starting a game -------------------------------------------------------------------

TOpenResult TGameSession::OpenJigsaw(TOpenRequest request, const TDib& sideThumb, const TBkgSource& bkg,
                                     TEngineHost& host) {
    // The field size and the relief styles in the request are overwritten from the session's
    // settings.
    ApplyPlayOptions();
    request.FieldW = FieldW;
    request.FieldH = FieldH;
    request.Relief.EmbossStyle = Settings.Opts.EmbossStyle;
    request.Relief.WoodStyle = Settings.Opts.WoodStyle;
    request.Cut.ShapeDataPath = Paths.sDatFile;
    TOpenedJigsaw opened;
    const TOpenResult r = px::OpenJigsaw(request, Rng, host, opened);
    // At this return nothing but the play options has changed.
    if (!r.Ok()) return r;
    Field.Opts.Relief = request.Relief;
    // The relief is stored only after a successful open, with the wood width derived from the
    // style.
    Field.Opts.Relief.WoodWidth = WoodWidthFor(request.Relief.WoodStyle);
    StartJigsaw(opened, request.Path, sideThumb);
    BeginPlay(MW_SIDE0, bkg);
    return r;
}

TLoadError TGameSession::LoadGame(const std::string& path, const TBkgSource& bkg, TEngineHost& host) {
    ApplyPlayOptions();
    TReliefOptions relief;
    relief.EmbossStyle = Settings.Opts.EmbossStyle;
    relief.WoodStyle = Settings.Opts.WoodStyle;
    TLoadedGame loaded;
    const TLoadError error = LoadSavedGame(path, relief, loaded, host);
    if (error != TLoadError::None) return error;
    StartSavedGame(loaded, path);
    // The pieces are placed in their windows before the side to show is chosen from them.
    PullPiecesIntoAllWindows(*Game, Field, host);
    // A game whose pieces all lie on one side shows that side.
    int32_t side = MW_SIDE0;
    const int32_t n = PieceCount(*Game);
    if (n > 0) {
        const uint8_t win = Game->Pieces[0].Win;
        // Only the first n entries of Pieces are checked; mixed windows, or a shared window beyond
        // MW_SIDE1, keep MW_SIDE0.
        const bool oneWindow = std::all_of(Game->Pieces.begin(), Game->Pieces.begin() + n,
                                           [win](const TPiece& p) { return p.Win == win; });
        if (oneWindow && win <= MW_SIDE1) side = win;
    }
    BeginPlay(side, bkg);
    return error;
}

void TGameSession::StartJigsaw(TOpenedJigsaw& opened, const std::string& path, const TDib& sideThumb) {
    // A new game starts with the pockets closed; the thumbnail and the
    // magnifier stay open, moved to the top left.
    const bool thumbShown = Field.Wins[MW_THUMB].Visible != 0;
    const bool glassShown = Field.GlassWin.Visible != 0;
    for (int32_t k = 0; k < kPocketCount; ++k) {
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        if (pocket.Visible) SetWindowVisible(Field, MW_POCKET + k, false);
    }
    // Replacing the unique_ptr destroys the previous game.
    Game = std::make_unique<TGameState>(std::move(opened.Game));
    Game->Play.WeightPiece = -1;
    Paths.sJig = path;
    Paths.sJigName = opened.JigName;
    // A fresh jigsaw has no saved-game path, so sSolve is cleared.
    Paths.sSolve.clear();
    Paths.bJigLoaded = true;

    // Game must already be set here, because SetGamePictures reads its picture.
    SetGamePictures(std::move(opened.InfoText), sideThumb, opened.SideExtentW, opened.SideExtentH);
    const TPocketTexts texts = PocketTexts(Lang);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        const int32_t win = MW_POCKET + k;
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(win)];
        pocket.PieceCount = 0;
        UpdatePocketCaption(pocket, texts);
        px::UpdateWindowExtent(*Game, Field, win);
    }
    ReshowThumbAndGlass(thumbShown, glassShown);
}

void TGameSession::StartSavedGame(TLoadedGame& loaded, const std::string& path) {
    const bool thumbShown = Field.Wins[MW_THUMB].Visible != 0;
    const bool glassShown = Field.GlassWin.Visible != 0;
    // The loaded game replaces the running one only after loading succeeded.
    Game = std::make_unique<TGameState>(std::move(loaded.Game));
    Paths.sSaveJigName = loaded.Header.JigName;
    Paths.sJig = loaded.Header.JigName;
    Paths.sJigName = loaded.Header.JigName;
    Paths.sSolve = path;
    Paths.bJigLoaded = true;
    Settings.Bkg = loaded.Bkg;
    Settings.PlaySettings = loaded.PlaySettings;
    Field.Opts.Relief = loaded.Relief;

    TDib thumb;
    DibInit(thumb);
    // With no thumbnail in the header, thumb stays empty and so does ThumbPic.
    if (loaded.Header.Thumbnail) DibAttach(loaded.Header.Thumbnail.get(), thumb);
    const TDib& picture = Game->ImageSlots[IS_PIC];
    SetGamePictures(std::move(loaded.InfoText), thumb, picture.Width, picture.Height);
    const TPocketTexts texts = PocketTexts(Lang);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        const int32_t win = MW_POCKET + k;
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(win)];
        const TPocketState& saved = loaded.Pockets[static_cast<size_t>(k)];
        pocket.MaxW = Field.SideExtentW;
        pocket.MaxH = Field.SideExtentH;
        UpdateWindowSizeLimits(pocket);
        pocket.PieceCount = 0;
        // Each pocket is hidden first and shown again only when the saved state says so, whatever
        // it showed before.
        SetWindowVisible(Field, win, false);
        UpdatePocketCaption(pocket, texts);
        if (saved.Visible) SetWindowVisible(Field, win, true);
        // The saved edges are restored, then the client area is laid out from them.
        BoxSetLTRB(pocket.Bounds, saved.Left, saved.Top, saved.Right, saved.Bottom);
        SetWindowClientSize(pocket, false, 0, 0);
        // The scroll offsets are restored only when the save holds them.
        if (saved.HasScroll()) {
            pocket.ScrollX = saved.ScrollX;
            pocket.ScrollY = saved.ScrollY;
        }
        px::UpdateWindowExtent(*Game, Field, win);
        UpdatePocketCount(Game.get(), pocket, texts);
    }
    ReshowThumbAndGlass(thumbShown, glassShown);
    // Saved positions may lie outside a field of a different size, so the windows are pulled back
    // inside.
    KeepWindowsInField(Field);
}

void TGameSession::ReshowThumbAndGlass(bool thumbShown, bool glassShown) {
    // Whatever the game opened, the thumbnail and the magnifier that were
    // open come back at the top left, the thumbnail in front.
    if (thumbShown) {
        // Only the position moves, to (0, 0); the width and height stay.
        BoxSetXYWH(Field.Wins[MW_THUMB].Bounds, 0, 0, Field.Wins[MW_THUMB].Bounds.Width,
                   Field.Wins[MW_THUMB].Bounds.Height);
        LayoutWindow(Field.Wins[MW_THUMB]);
        SetWindowVisible(Field, MW_THUMB, true);
        // Only the thumbnail is brought to the front; the magnifier keeps its stacking place.
        BringWindowToFront(Field, MW_THUMB);
    }
    if (glassShown) {
        BoxSetXYWH(Field.GlassWin.Bounds, 0, 0, Field.GlassWin.Bounds.Width, Field.GlassWin.Bounds.Height);
        LayoutWindow(Field.GlassWin);
        SetWindowVisible(Field, MW_GLASS, true);
    }
}

void TGameSession::SetGamePictures(std::vector<uint8_t> info, const TDib& thumb, int32_t extentW, int32_t extentH) {
    InfoText = std::move(info);
    // ThumbPic holds the thumbnail as a 24-bit copy.
    CopyPicture(thumb, ThumbPic);
    const TDib& picture = Game->ImageSlots[IS_PIC];
    SetSideWindowsExtent(Field, extentW, extentH);
    px::SetupThumbnailWindow(Field, picture.Width, picture.Height, Render.ThumbDib.Dib);
}

void TGameSession::BeginPlay(int32_t side, const TBkgSource& bkg) {
    SortGroupOrder(*Game);
    const TDib& picture = Game->ImageSlots[IS_PIC];
    TFloatWin& thumb = Field.Wins[MW_THUMB];
    // The thumbnail is drawn at its window's current client size, which SetGamePictures laid out
    // before.
    DrawThumbnailPicture(picture, Render.ThumbDib.Dib, thumb.Client.Width, thumb.Client.Height);
    for (int32_t k = 0; k < kPocketCount; ++k) {
        TFloatWin& pocket = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        // Pocket limits follow the side extents that SetGamePictures set.
        pocket.MaxW = Field.SideExtentW;
        pocket.MaxH = Field.SideExtentH;
        UpdateWindowSizeLimits(pocket);
    }
    TFieldScene scene = Scene();
    px::ShowSide(scene, side);
    ApplyWindowBkgs(bkg);

    TPlayState& play = Game->Play;
    // Nothing is held or dragged, no rubber band is drawn and the game counts as unsolved.
    play.HeldPiece = -1;
    play.DragState = TDragState::Idle;
    play.bSelectionHeld = 0;
    BoxClear(play.RubberBand);
    play.bSolved = 0;
    EndDragLayer(scene);
    Render.WeightFollowsMouse = false;
    Render.Weight.Placing = 0;  // a weight being placed when another game opens is not carried over
    DirtyMode = TDirtyMode::All;
    // A freshly started game does not count as changed, so the autosave does not fire on it.
    Settings.AutoSave.bModified = 0;
    Settings.AutoSave.bAutoModified = 0;
}

// ---- Saving ----------------------------------------------------------------------------

bool TGameSession::SaveGame(const std::string& path, bool autoSave, TEngineHost& host) {
    if (!Game) return false;
    TSaveContext ctx;
    ctx.JigName = Paths.sJigName;
    ctx.Bkg = Settings.Bkg;
    ctx.PlaySettings = Settings.PlaySettings;
    // Only the first kSavedPockets pockets are written.
    for (int32_t k = 0; k < kSavedPockets; ++k) {
        const TFloatWin& w = Field.Wins[static_cast<size_t>(MW_POCKET + k)];
        TPocketState& p = ctx.Pockets[static_cast<size_t>(k)];
        p.Visible = w.Visible;
        p.Left = w.Bounds.Left;
        p.Top = w.Bounds.Top;
        p.Right = w.Bounds.Right;
        p.Bottom = w.Bounds.Bottom;
        p.ScrollX = w.ScrollX;
        p.ScrollY = w.ScrollY;
    }
    // The pointer refers to ThumbPic and is read during the call.
    ctx.Thumbnail = &ThumbPic.Dib;
    ctx.InfoText = InfoText;
    TSaveRequest request;
    request.Path = path;
    request.AutoSavePath = Paths.sAutoSave;
    request.Auto = autoSave;
    // The flags are copied back after the call, so whatever the saver leaves in them becomes the
    // session's state.
    TSaveFlags flags{Settings.AutoSave.bModified != 0, Settings.AutoSave.bAutoModified != 0};
    // The autosave timer waits while this is set; the progress panel lets
    // its ticks through meanwhile.
    bSaving = true;
    const TSaveOutcome out = px::SaveGame(*Game, ctx, request, flags, host, DiskFileSystem());
    bSaving = false;
    Settings.AutoSave.bModified = flags.bModified;
    Settings.AutoSave.bAutoModified = flags.bAutoModified;
    return out.Ok();
}

void TGameSession::SetModified() {
    // AutoSaveDue reads bAutoModified.
    Settings.AutoSave.bModified = 1;
    Settings.AutoSave.bAutoModified = 1;
}

bool TGameSession::AutoSaveDue(int64_t nowMs, bool inAction, bool busy) {
    TAutoSaveTick t;
    t.JigLoaded = Loaded();
    t.Enabled = Settings.AutoSave.bEnabled != 0;
    t.AutoModified = Settings.AutoSave.bAutoModified != 0;
    t.InAction = inAction;
    t.Busy = busy;
    t.Saving = bSaving;
    t.NowMs = nowMs;
    t.LastSaveMs = AutoSaveLastMs;
    // The interval comes from the minutes setting.
    t.IntervalMs = AutoSaveIntervalMs(Settings.AutoSave.iIntervalMin);
    if (DecideAutoSave(t) != TAutoSaveStep::Save) return false;
    // The time is moved on only when the decision is Save.
    AutoSaveLastMs = t.NowMs;
    return true;
}

// ---- The windows' backgrounds ---------------------------------------------------------

void TGameSession::SetWindowBkg(int32_t i, int32_t value, const TBkgSource& source) {
    px::SetWindowBkg(Field, Settings.Bkg, BkgTex, source, i, value);
    SyncBkgTexture();
    DirtyMode = TDirtyMode::All;
}

void TGameSession::ApplyWindowBkgs(const TBkgSource& source) {
    px::ApplyWindowBkgs(Field, Settings.Bkg, BkgTex, source);
    SyncBkgTexture();
    DirtyMode = TDirtyMode::All;
}

bool TGameSession::LoadBkgTexture(int32_t code, const TBkgSource& source) {
    // The texture is synced even when loading fails, so the drawing always shows what BkgTex
    // holds.
    const bool ok = px::LoadBkgTexture(BkgTex, code, source);
    SyncBkgTexture();
    return ok;
}

void TGameSession::SyncBkgTexture() {
    // The drawing holds its own copy, so the texture it paints never
    // changes under it between two redraws.
    if (BkgTex.Code == 0)
        Render.BkgTexture = TOwnedDib();
    else
        Render.BkgTexture = BkgTex.Pic;
}

}  // namespace px

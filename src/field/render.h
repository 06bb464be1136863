#pragma once
// Field drawing: everything the player sees on the play field is composed
// by our own code into one 24-bit back buffer (the canvas widget only shows
// it). This is how a piece becomes pixels, how windows and pieces are
// stacked, the drag layer that keeps dragging cheap, the one redraw entry
// point, the magnifier's picture, the join star and the rubber-band tint.
//
// No toolkit here: a test composes a whole field and compares bytes.
//
// Coordinates are field pixels; every TBox has inclusive Right and Bottom.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gamestate.h"
#include "engine/piecepixels.h"
#include "engine/piecetable.h"
#include "field/floatwin.h"
#include "field/render_cache.h"
#include "field/render_index.h"
#include "field/render_pool.h"
#include "field/weight.h"
#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

// ---- The per-pixel rule ------------------------------------------------------

// The highest border step a relief map can hold (a 3-bit field).
constexpr int32_t kMaxBorderStep = 7;

// How pieces look, from the player's settings, with the border's step
// tables worked out once.
struct TPieceStyle {
    uint8_t EmbossStyle = 0;  // TEmbossStyle::None, else the picture is lit by the emboss shade
    uint8_t WoodStyle = 0;    // a TWoodStyle; the drawers index their tables by it
    int32_t WoodWidth = 0;    // steps of the border
    // Wood: the colour of step k, blue, green, red (k = 1 is WoodColor).
    std::array<std::array<uint8_t, 3>, kMaxBorderStep + 1> WoodShade{};
    // Shadows: step k keeps ShadowKeep[k] / 256 of what lies below.
    std::array<uint16_t, kMaxBorderStep + 1> ShadowKeep{};

    // How far the border reaches right and down of a piece; 0 without one.
    int32_t BorderReach() const { return ToWoodStyle(WoodStyle) != TWoodStyle::None ? WoodWidth : 0; }
    bool operator==(const TPieceStyle&) const = default;
};
// woodColor is 0x00BBGGRR. A border of one step is the colour itself (wood)
// or a darkening by half (shadows); further steps fade out.
TPieceStyle MakePieceStyle(uint8_t embossStyle, uint8_t woodStyle, int32_t woodWidth, TColor woodColor);

// The rule for n pixels of one row: row holds what the piece has there
// (TPiecePixels::ReadRow), dst the field's pixels, blue-green-red. A piece
// pixel takes the picture, lit by the shade when embossing, inverted when
// the piece is selected; a border step paints wood or darkens what is below;
// anything else stays. The solved-picture save draws with this same rule.
void DrawPieceRow(uint8_t* dst, const TPieceRow& row, int32_t n, const TPieceStyle& style, bool selected);

// Draws the w x h block at (srcX, srcY) of the piece's turned picture to
// (x, y) of dst, nothing outside clip or dst, by the rule of DrawPieceRow
// but straight from the piece, with no row in between. With cached (the
// piece's entry in the field's TPieceCache, used only by the AVX2 drawer)
// its own pixels are read from there.
void DrawPiecePixels(const TPiecePixels& piece, bool selected, const TDib& dst, const TBox& clip, int32_t srcX,
                     int32_t srcY, int32_t w, int32_t h, int32_t x, int32_t y, const TPieceStyle& style,
                     const TCachedPiece* cached = nullptr);

// A carried piece made ready to draw when the drag starts, for one look
// (selected or not, emboss, border): every drag frame draws it again from
// these runs without reading the piece. A row is a list of runs of the
// pixels it touches: a solid run (picture or wood) is copied as it stands,
// a shadow run darkens what lies below; clear pixels have no run.
struct TCarriedRun {
    int32_t X = 0, Len = 0;  // pixels from the box's left edge
    uint32_t At = 0;         // first byte in Solid, or first factor in Keep
    bool Shadow = false;
};
struct TCarriedPiece {
    uint8_t Rot = 0;
    int32_t W = 0, H = 0;  // the box read, border included
    bool Selected = false;
    TPieceStyle Style;                // the look the runs were made for
    std::vector<uint32_t> RowRuns;    // row j's runs are Runs[RowRuns[j] .. RowRuns[j + 1])
    std::vector<TCarriedRun> Runs;
    std::vector<uint8_t> Solid;       // blue, green, red per pixel
    std::vector<uint16_t> Keep;       // a factor (of 256) per byte below
};
// Starts c as a w x h box of runs for the look (style, selected).
void BeginCarriedPiece(TCarriedPiece& c, int32_t w, int32_t h, const TPieceStyle& style, bool selected);
// Adds the next row of c, w pixels as read by TPiecePixels::ReadRow, drawn
// by the rule of DrawPieceRow.
void AddCarriedRow(TCarriedPiece& c, const TPieceRow& row);
// Draws a carried piece with its box's top-left at (x, y), nothing outside
// clip or dst: the same pixels DrawPieceRow gives for each of its rows.
void DrawCarriedPiece(const TCarriedPiece& c, const TDib& dst, const TBox& clip, int32_t x, int32_t y);

// ---- What the field drawing keeps --------------------------------------------

struct TFieldRender {
    TOwnedDib BackBuffer;  // the field as shown, FieldW x FieldH
    TOwnedDib DragBuffer;  // the still part of the field while something moves
    TBox MovingBox;        // what moves during a drag (content coordinates for pieces)
    TDragLayerMode DragMode = TDragLayerMode::None;  // the last RedrawDragLayer mode while its layer is current
    TBox DragShown;        // where the moving part was last drawn on the field
    TBox Pending;          // field area changed since the last redraw, not yet shown
    uint8_t VisibleSide = 0;
    bool WeightFollowsMouse = false;  // the weight icon is being placed
    TWeightState Weight;              // where the icon hangs while it follows the mouse
    TOwnedDib WeightIcon;
    TColor WoodColor = 0x3A6A9A;      // 0x00BBGGRR
    TWinSkins Skins;
    TOwnedDib StarDib;      // five 23 x 23 frames at x = frame x 24; white is see-through
    TOwnedDib ThumbDib;     // the thumbnail picture, drawn 1:1 into the thumbnail window
    TOwnedDib BkgTexture;   // the background texture at field size, or empty
    int32_t LensW = 0;      // the client size GlassMaskBmp was built for
    int32_t LensH = 0;
    // The carried pieces while a group or the selection is dragged, and
    // where each piece's entry is (-1 none).
    std::vector<TCarriedPiece> Carried;
    std::vector<int32_t> CarriedAt;
    // The threads a whole redraw shares its bands with, started by the
    // first one and kept with the field.
    std::unique_ptr<TRenderPool> Pool;
    // Which pieces a part of the field meets, for the redraws of a part
    // (made again whenever the pieces moved since).
    TPieceIndex Index;
    // The pieces' own pixels kept ready to draw (AVX2 only).
    TPieceCache Pieces;
};

// Everything a redraw reads and writes. Game may hold no jigsaw
// (JigLoaded false): then only the windows are drawn.
struct TFieldScene {
    TGameState& Game;
    TPlayField& Field;
    TFieldRender& Render;
    bool JigLoaded = false;
};

// Makes both buffers FieldW x FieldH (when they differ) and fills the back
// buffer with grey; false when memory runs out.
bool SizeFieldBuffers(TFieldScene& s);
TBox FieldBox(const TFieldScene& s);
TPieceStyle SceneStyle(const TFieldScene& s);

// ---- Pieces and composition ----------------------------------------------------

// Whether any of piece i (its box widened by ww) shows within clip in
// window win.
bool PieceShows(const TGameState& game, const TBox& clip, const TFloatWin& win, int32_t i, int32_t ww);
// Places piece i in its window and draws it, nothing outside the window's
// client or clip; the frame piece is drawn as its four bars.
void DrawPiece(TFieldScene& s, const TDib& dst, const TBox& clip, const TFloatWin& win, int32_t i,
               const TPieceStyle& style);
// Asks for what DrawPiece with the same arguments reads and writes to be
// brought into the caches: drawing pieces one after another, the next one's
// memory comes while this one is drawn. Draws nothing; false when DrawPiece
// would draw nothing either.
bool PrefetchPiece(TFieldScene& s, const TDib& dst, const TBox& clip, const TFloatWin& win, int32_t i,
                   const TPieceStyle& style);

// Composition modes.
enum : int {
    CF_ALL = 0,          // everything
    CF_STILL = 1,        // all but the held group and the selection
    CF_MOVING = 2,       // only the held group and the selection
    CF_OTHER_WINS = 3,   // every window but the current one
    CF_CUR_WIN = 4,      // only the current window
    CF_NO_TINT = 5,      // everything, without the rubber-band tint
    CF_TINT = 6,         // the rubber-band tint only
    CF_DRAG_COPY = 100,  // the drag buffer's clip area, copied
};
void ComposeField(TFieldScene& s, const TDib& target, const TBox& clip, int mode);
// The same, the clip cut into bands of rows composed side by side by the
// field's drawing threads (s.Render.Pool, started here the first time):
// the same bytes, sooner. For the large compositions.
void ComposeFieldInBands(TFieldScene& s, const TDib& target, const TBox& clip, int mode);

// Lightens the rubber band in the back buffer, inside clip.
void RubberBandTint(TFieldScene& s, const TBox& clip);

// ---- Redraw and the drag layer ----------------------------------------------------

// Redraws what Game.Play.DirtyMode asks for (the whole field, the star box or
// what the drag code drew: the area MoveDragLayer marked, else the whole field),
// clears it, draws the star and the magnifier on top and returns the field
// area to show (empty: nothing).
TBox RedrawField(TFieldScene& s);
// Recomposes one area of the field (a button's hover look, say) and returns
// the area to show; the magnifier's box comes with it when it is shown.
TBox RedrawFieldBox(TFieldScene& s, const TBox& box);

// Prepares the drag buffer for a drag of what mode says moves; None
// prepares nothing.
void RedrawDragLayer(TFieldScene& s, TDragLayerMode mode);
// Rebuilds the layer for the held pieces while a group is held, else for
// the weight icon while it follows the mouse.
void RefreshDragLayer(TFieldScene& s);
// After the moving part moved: restores the still field where it was, draws
// it where it is now and marks that area for the next RedrawField
// (TDirtyMode::DragLayer).
// Moving pieces into another window rebuilds the layer instead.
void MoveDragLayer(TFieldScene& s, bool windowChanged);
// The drag is over: the next redraw composes normally.
void EndDragLayer(TFieldScene& s);

// ---- The join star -------------------------------------------------------------------

constexpr int32_t kStarSize = 23;
constexpr int32_t kStarFrames = 5;
// Draws the star's frames into StarDib.
void InitStar(TFieldRender& r);
// The star sequence: frame per step, -1 none.
constexpr std::array<int32_t, 6> kStarSequence = {0, 1, 2, 3, 4, -1};
void DrawStar(TFieldScene& s);

// ---- The magnifier -------------------------------------------------------------------

// Whether (x, y) lies in the lens of the shown magnifier; with map, (x, y)
// becomes the field point the lens shows there.
bool GlassMapPoint(const TFieldWindows& field, int32_t& x, int32_t& y, bool map);
// The lens mask for a w x h client: 0 outside the ellipse, 255 inside, the
// rim light over the upper left and dark over the lower right. The lens
// radii become half the size. DrawGlass builds it again whenever the
// client's size differs from the one it was built for.
void BuildLensMask(TFieldWindows& field, TFieldRender& r, int32_t w, int32_t h);
// Paints the magnifier onto the back buffer: the field it shows read
// first, then its frame, then the lens through the mask.
void DrawGlass(TFieldScene& s);

// ---- Windows on the field --------------------------------------------------------------

// Pulls the magnifier and every shown captioned window back into the field.
void KeepWindowsInField(TPlayField& field);
// Makes side 0 or 1 the shown and current window; a held group and the
// selection come along. The menus read VisibleSide.
void ShowSide(TFieldScene& s, int32_t side);
// A window's content size from the pieces it holds, within its maximum.
void UpdateWindowExtent(TGameState& game, TPlayField& field, int32_t win);
// A pocket's pieces changed: its group count and content size follow (its
// caption, a language text, is the caller's).
void RefreshPocketContent(TGameState& game, TPlayField& field, int32_t win);

// The room a fitted picture may take, from the screen's work area.
struct TScreenRoom {
    int32_t WorkW = 0, WorkH = 0;   // the work area
    int32_t FrameW = 0, FrameH = 0; // the window frame's thickness
    int32_t CaptionH = 0;
    int32_t ToolbarH = 0;
};
// FitW, FitH of jig: the picture scaled down to the room when it does not fit.
void FitPictureToScreen(TJigParams& jig, const TScreenRoom& room);

}  // namespace px

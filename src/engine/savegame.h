#pragma once
// Saved games (".sv8"): everything needed to resume a game without cutting
// again. The file is a header (magic, seed, the offset of the play state,
// the jigsaw's name, the level record), four sections (thumbnail, picture,
// piece-colour mask, info text; engine/section.h) and the play state
// (backgrounds, mouse bindings, the whole piece table, the pockets and the
// weighted piece). The play state has a fixed length for a given game, so a
// later save of the same game rewrites only that part of the file.
//
// Every saved game we read is untrusted: each value is checked before it
// is used, and a file that fails any check is refused as a whole, with a
// TLoadError the caller can show. Loading builds a new game that the caller
// swaps in only on success.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/piecegrid.h"
#include "engine/relief.h"
#include "imaging/dib.h"
#include "imaging/helpers.h"

namespace px {

class TSaveFileSystem;  // engine/savegame_file.h

// ---- Format constants ---------------------------------------------------------

inline constexpr std::string_view SavedGameMagic = "PARSLV7.2";  // 9 bytes, no NUL
inline constexpr size_t kSavedGameMagicSize = 9;

// True when the first nine bytes are the magic (fewer bytes: false).
bool IsSavedGameMagic(std::span<const uint8_t> bytes);

// Offsets of the fixed header fields.
inline constexpr size_t kSaveSeedOffset = 9;
inline constexpr size_t kSaveStateOffsetOffset = 13;
inline constexpr size_t kSaveNameLenOffset = 17;
inline constexpr size_t kSaveNameOffset = 21;
// The name field holds at most 260 Windows-1252 characters and its NUL.
inline constexpr int32_t kSaveMaxNameLen = 261;

// Section keys; none of a saved game's sections turns its key.
inline constexpr uint8_t kSaveThumbnailKey = 0x2E;
inline constexpr uint8_t kSavePictureKey = 0x4F;
inline constexpr uint8_t kSaveMaskKey = 0xA6;
inline constexpr uint8_t kSaveInfoKey = 0x0D;

// The file name of the autosave file in the saved-games folder.
inline constexpr std::string_view kAutoSaveFileName = "autosaved.sv8";

// ---- Play-state records ----------------------------------------------------------

// The window backgrounds. A background is a colour 0x00BBGGRR or a texture
// code 10 to 17.
struct TBkgBlock {
    std::array<int32_t, 2> Copied{};  // carried along with the block, never used
    int32_t lBkg = 0x989898;          // the field behind the windows
    std::array<int32_t, 6> WinBkg{0x989898, 0x989898, 0x989898, 0x989898, 0x989898, 0x989898};
    friend bool operator==(const TBkgBlock&, const TBkgBlock&) = default;
};
inline constexpr size_t kBkgBlockSize = 36;

// The mouse bindings. Buttons: 0 left, 1 right, 2 middle; modifiers: bit 1
// Shift, 2 Alt, 4 Ctrl.
struct TPlaySettings {
    uint8_t RotCW_Button = 1;
    uint8_t RotCW_Shift = 4;
    uint8_t RotCCW_Button = 0;
    uint8_t RotCCW_Shift = 4;
    uint8_t MoveOW_Button = 1;
    uint8_t MoveOW_Shift = 0;
    uint8_t bSingleWin = 0;
    uint8_t bClickToDrag = 0;
    friend bool operator==(const TPlaySettings&, const TPlaySettings&) = default;
};
inline constexpr size_t kPlaySettingsSize = 8;

// One pocket window as a saved game keeps it.
struct TPocketState {
    // Always written as 0. A file with another value here carries no scroll
    // offsets: the pocket keeps its own.
    uint8_t Reserved = 0;
    uint8_t Visible = 0;
    int32_t Left = 0;  // the window's outer bounds, field coordinates, inclusive
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;

    bool HasScroll() const { return Reserved == 0; }
    friend bool operator==(const TPocketState&, const TPocketState&) = default;
};
inline constexpr size_t kPocketStateSize = 26;  // packed
inline constexpr int kSavedPockets = 4;         // window indices 2 to 5

// The trailer after the pockets: a mark, the weighted piece, zeros.
inline constexpr int32_t kSaveTrailerMark = 56010;
inline constexpr size_t kSaveTrailerSize = 264;

// Coordinates a file may give a piece or a pocket: far beyond any screen,
// far below where sums of them could overflow.
inline constexpr int32_t kSaveMaxCoord = 1 << 24;

void WriteBkgBlock(const TBkgBlock& bkg, uint8_t* out /* kBkgBlockSize */);
// Invalid when a background is neither a colour nor a texture code.
TRecordRead ReadBkgBlock(const uint8_t* in, size_t n, TBkgBlock& bkg);
void WritePlaySettings(const TPlaySettings& s, uint8_t* out /* kPlaySettingsSize */);
// Invalid for a button beyond the middle one, modifiers beyond the three
// bits or a flag other than 0 and 1.
TRecordRead ReadPlaySettings(const uint8_t* in, size_t n, TPlaySettings& s);
void WritePocketState(const TPocketState& p, uint8_t* out /* kPocketStateSize */);
// Invalid for a visibility other than 0 and 1, bounds that are turned
// round or beyond kSaveMaxCoord, or scroll offsets beyond it; a negative
// scroll offset is read as 0.
TRecordRead ReadPocketState(const uint8_t* in, size_t n, TPocketState& p);

// ---- The jigsaw's name ------------------------------------------------------------

// UTF-8 to Windows-1252: each character the code page cannot hold (and each
// byte that is not valid UTF-8, and NUL) becomes one '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Back to UTF-8: Cp1252ToUtf8 (imaging/helpers.h).
// The name as the file stores it: Windows-1252, shortened to 260 bytes.
std::string EncodeSaveName(std::string_view utf8);

// ---- Saving -------------------------------------------------------------------------

// What a save takes besides the game state: the records the game window
// owns.
struct TSaveContext {
    std::string JigName;  // sJigName, UTF-8
    TBkgBlock Bkg;
    TPlaySettings PlaySettings;
    std::array<TPocketState, kSavedPockets> Pockets{};
    // The stored thumbnail, saved as a BMP (24 or 32 bits). Needed for a
    // whole save: the browser cannot list a saved game without it.
    const TDib* Thumbnail = nullptr;
    // The info memo's lines as its text file holds them.
    std::vector<uint8_t> InfoText;
};

// The changed-game flags of the autosave record.
struct TSaveFlags {
    bool bModified = false;      // changed since the last save
    bool bAutoModified = false;  // changed since the last autosave
};

enum class TSaveError : uint8_t {
    None = 0,
    NotSameGame,     // in place: the file holds another game (or is no saved game)
    BadGame,         // the game cannot be written: no picture, no mask, a table shorter than its count
    NoThumbnail,     // a whole save without a thumbnail picture
    OpenFailed,      // the file or the temporary file could not be opened or made (a
                     // read-only target is refused here)
    ReadFailed,
    WriteFailed,
    SyncFailed,
    RenameFailed,
    TooLarge,        // a section does not fit its Int32 size field
};

const char* SaveErrorText(TSaveError error);

// The play state: Bkg, PlaySettings, TotalTileNum piece records, the four
// pockets and the trailer with game.Play.WeightPiece. Appended to out.
void WritePlayState(const TGameState& game, const TSaveContext& ctx, std::vector<uint8_t>& out);
// Its length for a game of n pieces.
constexpr int64_t PlayStateSize(int32_t n) {
    return int64_t{kBkgBlockSize} + int64_t{kPlaySettingsSize} + int64_t{n} * int64_t{kPieceSize} +
           int64_t{kSavedPockets} * int64_t{kPocketStateSize} + int64_t{kSaveTrailerSize};
}

// Rewrites the play state of the saved game at path in place. Only a file
// holding this very game is touched: the same seed, name and level record,
// its state offset where the sections end and its length exactly that of
// the play state after it. Anything else gives NotSameGame and the file
// stays as it was. Nothing before the state offset is rewritten. A write
// that fails part-way puts the replaced bytes back, so a failure leaves the
// old file as it was whenever the disk takes them again.
TSaveError UpdatePlayState(const TGameState& game, const TSaveContext& ctx,
                           const std::filesystem::path& path, TSaveFileSystem& fs);

struct TSaveRequest {
    std::filesystem::path Path;
    bool Auto = false;  // an autosave rather than a save the player asked for
    // The autosave file. A manual save to another file refreshes it (in
    // place when it holds this game, else as a copy of the new file);
    // empty: there is none.
    std::filesystem::path AutoSavePath;
};

struct TSaveOutcome {
    TSaveError Error = TSaveError::None;
    bool InPlace = false;  // only the play state was rewritten
    // A manual save's refresh of the autosave file; None also when there was
    // nothing to refresh.
    TSaveError AutoSaveError = TSaveError::None;
    bool Ok() const { return Error == TSaveError::None; }
};

// Saves the game to request.Path: in place when the file holds this game,
// else as a whole new file written beside the target, flushed and renamed
// over it, so a failed save keeps the old file and leaves no temporary file.
// Success clears bAutoModified (unless a manual save could not refresh the
// autosave file) and, for a manual save, bModified, except when a whole new
// autosave file is written: a game kept only in a file that a later autosave
// replaces still counts as unsaved. A failure leaves both flags as they were, is shown through the
// host and returned. Shows and steps the host's progress panel.
//
// When the in-place rewrite fails part-way and the whole write fails too,
// the old play state is put back: a failed save leaves the old file (or,
// with the whole write done, the new one), never part of each; should even
// that be refused, the message says the file may hold part of the save.
//
// The in-place rewrite is not flushed to the disk: it is what every autosave
// of a running game does, and it must stay cheap.
TSaveOutcome SaveGame(const TGameState& game, const TSaveContext& ctx, const TSaveRequest& request,
                      TSaveFlags& flags, TEngineHost& host, TSaveFileSystem& fs);

// ---- Reading ----------------------------------------------------------------------

enum class TLoadError : uint8_t {
    None = 0,
    NotFound,
    OpenFailed,
    ReadFailed,
    BadMagic,          // not a saved game (never shown to the player)
    Truncated,         // the file ends inside the header
    BadName,           // name length outside 1..261, or no NUL in it
    BadLevel,          // the level record cannot be played, or disagrees with the header
    BadSection,        // a section's size is negative or beyond the file
    BadThumbnail,      // the thumbnail is no BMP picture
    BadPicture,        // the picture is no BMP or not the level's size
    BadMask,           // the mask is no BMP or smaller than the picture
    BadStateOffset,    // the play state does not start where the sections end
    BadStateLength,    // the play state's length does not fit the piece count
    BadBackground,
    BadPlaySettings,
    BadPiece,          // window, turn, neighbour, source box or position out of range
    BadPocket,
    BadTrailer,        // a trailer without its mark
    BadWeightPiece,
    OutOfMemory,
    NotEnoughMemory,   // the game would need more memory than the system has free
};

const char* LoadErrorText(TLoadError error);

// What the browser shows of a saved game, and what loading starts from.
struct TSavedGameHeader {
    int32_t StateOffset = 0;
    std::string JigName;  // UTF-8
    // The level record, with SideNum 1, JigSide 0, ThumbEnd[0] the end of
    // the thumbnail section and ThumbEnd[1] 0.
    TJigParams JigP;
    std::unique_ptr<TBitmap> Thumbnail;  // 24-bit
};

// Called once the thumbnail has told its width and height, before anything
// is made for it: a caller that reads many files at once may wait there
// until it has the memory to spare.
using TThumbnailGate = std::function<void(int64_t width, int64_t height)>;

// Reads and checks the header and the thumbnail.
[[nodiscard]] TLoadError ReadSavedGameHeader(const std::filesystem::path& path, TSavedGameHeader& out,
                                             const TThumbnailGate& gate = {});

// A loaded game, ready to be swapped in.
struct TLoadedGame {
    // JigP, the piece table (with room for one more record, group ids dense,
    // turned boxes computed), the draw order, the pictures, masks and relief
    // maps, and Play.WeightPiece.
    TGameState Game;
    TSavedGameHeader Header;
    std::vector<uint8_t> InfoText;
    TBkgBlock Bkg;
    TPlaySettings PlaySettings;
    std::array<TPocketState, kSavedPockets> Pockets{};
    TReliefOptions Relief;  // as the relief build left them (WoodWidth set)
};

// The progress panel's length for a load with these choices.
int32_t LoadProgressSteps(bool relief, bool rotate);

// Loads the whole saved game into out, which is changed only on success:
// reads and checks everything, turns the pictures for a rotating level and
// builds the relief for the player's options. The header, the info text and
// the play state are checked, and the game's memory compared with what the
// host reports free, before the pictures are decoded. Shows the host's progress
// panel ("Prog_OpenJig") and hides it in every case; every failure but
// BadMagic is shown through the host.
[[nodiscard]] TLoadError LoadSavedGame(const std::filesystem::path& path, const TReliefOptions& relief,
                                       TLoadedGame& out, TEngineHost& host);

}  // namespace px

#pragma once
// Opening a jigsaw file: from the chosen file and level to a cut, spread
// puzzle ready to play. The result is a new game state; the caller swaps it
// in only when the open succeeds, so a failed open keeps the running game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/jigsawfile.h"
#include "engine/memcheck.h"
#include "engine/random.h"
#include "engine/relief.h"

namespace px {

// What the open needs from the browser and the window.
struct TOpenRequest {
    std::filesystem::path Path;
    // The level as chosen in the browser (its CurJigP): grid, level choices,
    // side, and the picture's size from the header with its fitted size.
    TJigParams Level;
    // The text of the browser's seed box when it is shown and not empty.
    std::optional<std::string> SeedText;
    // The play field's size: the sides are at least this large.
    int32_t FieldW = 0;
    int32_t FieldH = 0;
    TReliefOptions Relief;
    TCutResources Cut;
};

enum class TOpenError : uint8_t {
    None,
    File,          // the jigsaw file could not be read: see FileError
    BadPicture,    // the picture does not decode
    PictureSize,   // the decoded picture is not the size the header gave
    BadLevel,      // the level does not fit the picture or has too many pieces
    OutOfMemory,   // a bitmap could not be made
    NotEnoughMemory,  // the game would need more memory than the system has free: see Memory
};

struct TOpenedJigsaw {
    TGameState Game;
    std::vector<uint8_t> Thumbnail;  // the chosen side's thumbnail, encoded
    std::vector<uint8_t> InfoText;   // the chosen side's info text as stored
    int32_t SideExtentW = 0;         // content extent of both sides
    int32_t SideExtentH = 0;
    std::string JigName;             // the file name without folder and extension
    TCutFailure CutFailure;          // a cut that went wrong is still playable
};

struct TOpenResult {
    TOpenError Error = TOpenError::None;
    TJigsawError FileError = TJigsawError::None;
    // What the game would need and what the system had free, worked out
    // before anything large was made (MemoryShortageText words a refusal).
    TMemoryCheck Memory;
    bool Ok() const { return Error == TOpenError::None; }
};

// The size the browser shows for a picture: the picture itself when it fits
// the available area, else scaled down to it keeping its proportions.
void FitPictureSize(int32_t imageW, int32_t imageH, int32_t availW, int32_t availH, int32_t& fitW,
                    int32_t& fitH);

// Reads the seed box: a decimal 32-bit integer, optionally signed.
std::optional<int32_t> ParseSeed(const std::string& text);

// The progress panel's length for an open with these choices.
int32_t OpenProgressSteps(bool relief, bool rotate);

// Frees the slots of turned pictures and masks: turned pieces are read
// through the turn. With rotation on it still takes its six steps of the
// progress panel, which OpenProgressSteps and LoadProgressSteps count.
void PrepareRotatedImages(TGameState& game, TEngineHost& host);

// Opens the file, cuts it and lays out the pieces on the first side. Before
// the picture is decoded, the size its own header announces must be the
// jigsaw header's and the game must fit in the memory the host reports
// free. The
// generator takes the seed from the seed box when it holds a number; the
// cut then starts from the generator's state, recorded in GameSeed.
// `opened` is written only when the open succeeds.
TOpenResult OpenJigsaw(const TOpenRequest& request, TRandom& rng, TEngineHost& host, TOpenedJigsaw& opened);

}  // namespace px

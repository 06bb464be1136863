#pragma once
// The solved picture: once a jigsaw is solved the player may keep it as a
// bitmap file, the picture put together from its pieces exactly as the
// field draws them (emboss, wood or shadow border, selection), with a
// two-line caption strip below saying what was assembled and when.
//
//   +--------------------------------+   1 black pixel all round the picture
//   |  the pieces at their homes     |   W x H
//   +--------------------------------+
//   | info text                      |   white band, 24 high
//   | Assembled from 120 pieces  date|   white band, 24 high
//   +--------------------------------+   (W + 2) x (H + 52) in all
//
// The main window asks for the file (".bmp", opening in the pictures
// folder with SuggestedSolvedImageName) and calls SaveSolvedImage.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "field/render.h"

namespace px {

// The caption strip's height under the picture, and the black edge's.
inline constexpr int32_t kSolvedStripH = 52;
inline constexpr int32_t kSolvedEdge = 1;

// What the caption says beyond the game itself.
struct TSolvedCaption {
    // The jigsaw's information text, one entry per line, as the info box
    // holds it. Drawn in full Unicode: no character is lost to a code page.
    std::vector<std::string> InfoLines;
    // Today in the user's short date format (ShortDateText).
    std::string DateText;
};

// The first caption line: every information line with more than blanks,
// kept as it stands and followed by three spaces; "Unknown image" when
// there is none.
std::string SolvedInfoLine(const std::vector<std::string>& infoLines);

// A date as the user's locale writes it short.
std::string ShortDateText(std::time_t t);

// The file name the save dialog offers: the jigsaw's name with ".bmp". A
// name from a saved game is untrusted, so path separators and control
// characters become "_" and the offer never leaves the dialog's folder.
std::string SuggestedSolvedImageName(const std::string& jigName);

// The folder the save dialog opens in, ending with "/": the pictures
// folder; when it does not exist (a fresh account, a removed folder), the
// program's folder where it is writable, else the documents folder.
std::string SolvedImageFolder(const std::string& picturesDir, const std::string& progDir, const std::string& docsDir);

enum class TSolvedImageResult : uint8_t {
    Written,
    NotSolved,    // the puzzle is not solved yet: nothing is made or written
    NoPicture,    // no jigsaw in play, or its picture is missing
    NoMemory,     // the bitmap could not be made (shown to the player)
    WriteFailed,  // the file could not be written (shown; an old file stays)
};

// Draws the solved picture with its caption into out (made 24-bit,
// (W + 2) x (H + 52) for the W x H picture). The game must be solved.
TSolvedImageResult DrawSolvedImage(const TGameState& game, const TPieceStyle& style, const TSolvedCaption& caption,
                                   TOwnedDib& out);

// Draws the solved picture and writes it to path as a BMP file through a
// temporary file renamed over the target, so a failed write keeps what was
// there. Failures the player should hear of are shown through the error
// display (ShowErrorMessage).
TSolvedImageResult SaveSolvedImage(const std::string& path, const TGameState& game, const TPieceStyle& style,
                                   const TSolvedCaption& caption);

}  // namespace px

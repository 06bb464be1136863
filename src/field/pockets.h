#pragma once
// The four pockets: their group counts and captions, and where an empty
// pocket opens (their content size is the field drawing's job). Plain
// functions over the field's windows; the main window refreshes its menu
// ticks and toolbar buttons after them.
#include <cstdint>
#include <string>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "imaging/box.h"

namespace px {

// The words the pockets and the thumbnail are captioned with, in the
// language in use. PocketCaption is a format of two numbers, the pocket's
// number 1..4 and its group count ("Pocket %d (%d)").
struct TPocketTexts {
    std::string PocketCaption;
    std::string ThumbnailCaption;
};

void UpdatePocketCaption(TFloatWin& pocket, const TPocketTexts& texts);
// The thumbnail window's caption, which the language gives like the pockets'.
void UpdateThumbnailCaption(TFloatWin& thumb, const TPocketTexts& texts);
// Recounts the groups the pocket holds (a joined group counts once; no game
// means none) and re-captions it.
void UpdatePocketCount(TGameState* game, TFloatWin& pocket, const TPocketTexts& texts);

// Where an empty pocket opens, a quarter of the field in size: at the top
// right when no other pocket is shown, else 40 pixels left of and below the
// lowest-left of the shown ones, kept inside the field. Outer bounds.
TBox PlaceEmptyPocket(const TFieldWindows& field, int32_t win, int32_t fieldW, int32_t fieldH);

// Shows or hides a pocket; a shown one comes to the front, and an empty one
// is re-captioned and placed (PlaceEmptyPocket). The caller redraws.
void ShowPocket(TFieldWindows& field, TGameState* game, int32_t win, bool show, int32_t fieldW, int32_t fieldH,
                const TPocketTexts& texts);

}  // namespace px

#pragma once
// The four pockets: their group counts and captions, and where an empty
// pocket opens (their content size is the field drawing's job). Plain
// functions over the field's windows; the main window refreshes its menu
// ticks and toolbar buttons after them.
#include <cstdint>

#include "engine/floatwin_record.h"
#include "engine/gamestate.h"
#include "imaging/box.h"

namespace px {

class TLanguage;

// "Pocket %d (%d)": the pocket number 1..4 and its group count.
void UpdatePocketCaption(TFloatWin& pocket, const TLanguage& lang);
// The thumbnail window's caption, which the language gives like the pockets'.
void UpdateThumbnailCaption(TFloatWin& thumb, const TLanguage& lang);
// Recounts the groups the pocket holds (a joined group counts once; no game
// means none) and re-captions it.
void UpdatePocketCount(TGameState* game, TFloatWin& pocket, const TLanguage& lang);

// Where an empty pocket opens, a quarter of the field in size: at the top
// right when no other pocket is shown, else 40 pixels left of and below the
// lowest-left of the shown ones, kept inside the field. Outer bounds.
TBox PlaceEmptyPocket(const TFieldWindows& field, int32_t win, int32_t fieldW, int32_t fieldH);

// Shows or hides a pocket; a shown one comes to the front, and an empty one
// is re-captioned and placed (PlaceEmptyPocket). The caller redraws.
void ShowPocket(TFieldWindows& field, TGameState* game, int32_t win, bool show, int32_t fieldW, int32_t fieldH,
                const TLanguage& lang);

}  // namespace px

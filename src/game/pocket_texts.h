#pragma once
// The pockets' and the thumbnail's caption words, read from the language.
#include "field/pockets.h"
#include "settings/lang.h"

namespace px {

inline TPocketTexts PocketTexts(const TLanguage& lang) {
    return {lang.GetLangText("Pocket", "PocketCaption"), lang.GetLangText("Thumbnail", "FormCaption")};
}

}  // namespace px

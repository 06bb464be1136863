#pragma once
// Everything our content tool writes into data/, as bytes in memory, so the
// tests can compare the committed files with a fresh rendering.
#include <string>
#include <vector>

#include "tools/art_pictures.h"
#include "tools/art_textures.h"

namespace px::art {

struct TContentFile {
    std::string Path;  // relative to data/, "/" separated
    std::vector<uint8_t> Bytes;
};

inline constexpr int32_t kThumbW = 240;  // the browser's preview size
inline constexpr int32_t kThumbH = 180;

// "bkg-pics/<name>-1600.jpg" and "bkg-pics/<name>-but.jpg".
std::vector<TContentFile> BuildTextureFiles(const TTextureDesign& design);
// "set.wav" and "win.wav".
std::vector<TContentFile> BuildSoundFiles();
// "jigsaws/<file name>": the packed ".pz6".
TContentFile BuildJigsawFile(const TPictureDesign& design);
// "distjiglist.txt": the jigsaws the game copies into the player's jigsaw
// folder, one file name per line. The build puts them beside the game's
// executable, where the list names them.
TContentFile BuildDistJigList();

}  // namespace px::art

/*
 * Turns the texture, sound and picture designs into finished data files held in memory. Each
 * builder renders or synthesises its content, encodes it (JPEG at a fixed quality, WAV, or a
 * jigsaw packed by WriteJigsaw into a string stream) and pairs the bytes with a path relative to
 * data/. The builders share no state and can be called in any order.
 */
#include "tools/art_content.h"

#include <sstream>
#include <stdexcept>

#include "tools/art_sounds.h"
#include "tools/jigsawpack.h"

namespace px::art {

std::vector<TContentFile> BuildTextureFiles(const TTextureDesign& design) {
    const TCanvas texture = RenderTexture(design);
    const std::string stem = std::string("bkg-pics/") + design.Name;
    return {{stem + "-1600.jpg", EncodeJpeg(texture, 85)}, {stem + "-but.jpg", EncodeJpeg(TextureButton(texture), 92)}};
}

std::vector<TContentFile> BuildSoundFiles() {
    return {{"set.wav", EncodeWav(SynthJoinClick())}, {"win.wav", EncodeWav(SynthWinChime())}};
}

TContentFile BuildJigsawFile(const TPictureDesign& design) {
    const TCanvas picture = RenderPicture(design);
    TPackJob job;
    job.ImageW = picture.W();
    job.ImageH = picture.H();
    job.Code = "PX";
    TPackSide side;
    side.Thumbnail = EncodeJpeg(Reduce(picture, kThumbW, kThumbH), 90);
    const std::string info = design.Info;
    side.InfoText.assign(info.begin(), info.end());
    side.Picture = EncodeJpeg(picture, 85);
    job.Sides.push_back(std::move(side));
    std::ostringstream out;
    const TPackError e = WriteJigsaw(out, ".pz6", job);
    // A packing error becomes an exception carrying the pack error's text, so the caller gets
    // either the whole packed file or nothing.
    if (e != TPackError::None) throw std::runtime_error(PackErrorText(e));
    const std::string bytes = out.str();
    return {std::string("jigsaws/") + design.FileName, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

TContentFile BuildDistJigList() {
    std::string text;
    // One file name per line in the order PictureDesigns returns them, with a newline after the
    // last name as well.
    for (const TPictureDesign& d : PictureDesigns()) text += std::string(d.FileName) + "\n";
    return {"distjiglist.txt", std::vector<uint8_t>(text.begin(), text.end())};
}

}  // namespace px::art

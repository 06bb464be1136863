// The preview of the file selected in the open/save dialog.
#include "library/dirview_preview.h"

#include <filesystem>
#include <system_error>

#include "engine/jigsawfile.h"
#include "imaging/picture.h"
#include "engine/openjigsaw.h"
#include "engine/savegame.h"
#include "library/dirview_draw.h"
#include "library/dirview_rules.h"
#include "library/dirview_thumbs.h"

namespace px {

namespace {

bool DrawSide(TPreview& p, int side, const TBitmap* bitmap, const TDib* overlay, TColor background) {
    TDib picture;
    if (!bitmap) return false;
    DibAttach(const_cast<TBitmap*>(bitmap), picture);  // its result tells the alpha, not success
    if (picture.Width <= 0) return false;
    DrawImageFit(p.Shown[side].Dib, kPreviewW, kPreviewH, overlay, &p.SideThumbs[side].Dib, background, true,
                 picture);
    return p.Shown[side].Dib.Width > 0 && p.SideThumbs[side].Dib.Width > 0;
}

bool PreviewJigsaw(const TPreviewInput& in, TPreview& p) {
    TJigsawPreview header;
    if (ReadJigsawHeader(in.Path, header) != TJigsawError::None) return false;
    p.Level = in.DefJigP;
    ApplyJigsawHeader(header, in.SecondSide, p.Level);
    FitPictureSize(p.Level.ImageW, p.Level.ImageH, in.FitAreaW, in.FitAreaH, p.Level.FitW, p.Level.FitH);
    p.SideNum = header.Header.SideCount;
    for (int side = 0; side < p.SideNum && side < 2; ++side) {
        // Decoded at full size, for the game to keep, and on the dialog's
        // own thread: a thumbnail that would take more than the list's
        // workers may hold together is refused as they refuse it.
        if (DecodeMemoryNeed(header.Thumbnails[side]) > kThumbMemoryBudget) return false;
        if (!DrawSide(p, side, DecodePicture(header.Thumbnails[side]).get(), nullptr, in.Background))
            return false;
    }
    p.Kind = TPreviewKind::Jigsaw;
    return true;
}

bool PreviewSavedGame(const TPreviewInput& in, TPreview& p) {
    TSavedGameHeader header;
    if (ReadSavedGameHeader(in.Path, header) != TLoadError::None) return false;
    p.Level = header.JigP;
    p.SideNum = 1;
    if (!DrawSide(p, 0, header.Thumbnail.get(), in.SaveIcon, in.Background)) return false;
    p.Kind = TPreviewKind::SavedGame;
    return true;
}

}  // namespace

TPreview PreviewFile(const TPreviewInput& in) {
    TPreview p;
    std::error_code ec;
    p.Exists = !in.Path.empty() && std::filesystem::is_regular_file(in.Path, ec);
    if (!p.Exists) return p;
    if (IsSavedGameName(in.Path))
        p.Readable = PreviewSavedGame(in, p);
    else if (IsJigsawName(in.Path))
        p.Readable = PreviewJigsaw(in, p);
    if (!p.Readable) {
        TPreview bad;
        bad.Exists = true;
        return bad;
    }
    const size_t sep = in.Path.rfind('/');
    p.Caption = StemOf(sep == std::string::npos ? in.Path : in.Path.substr(sep + 1));
    return p;
}

}  // namespace px

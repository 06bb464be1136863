#include "engine/openjigsaw.h"

#include <charconv>
#include <memory>

#include "engine/piecetable.h"
#include "imaging/draw.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"

namespace px {

namespace {

// The decoded picture as a 24-bit record that owns its pixels.
bool DecodePicture(const std::vector<uint8_t>& bytes, TDib& dib) {
    std::unique_ptr<TBitmap> bitmap = px::DecodePicture(bytes);
    if (!bitmap) return false;
    DibAttach(bitmap.release(), dib);
    dib.OwnsBitmap = true;
    return dib.Width > 0;
}

std::string FileStem(const std::filesystem::path& path) { return path.stem().string(); }

// What can be told before the picture is decoded: the size its own header
// announces must be the jigsaw header's (a picture of another size would be
// cut outside its grid), and the game must fit in the free memory.
TOpenError CheckBeforeDecoding(const TOpenRequest& request, const TJigsawSide& side, TEngineHost& host,
                               TMemoryCheck& memory) {
    int64_t w = 0, h = 0;
    if (!ReadPictureSize(side.Picture, w, h) || w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        return TOpenError::BadPicture;
    if (w != side.Header.ImageW || h != side.Header.ImageH) return TOpenError::PictureSize;
    TJigParams jig = request.Level;
    jig.ImageW = side.Header.ImageW;
    jig.ImageH = side.Header.ImageH;
    memory.Needed = 0;
    if (jig.FitToScreen && jig.FitW > 0 && jig.FitH > 0 && (jig.FitW != jig.ImageW || jig.FitH != jig.ImageH)) {
        // The picture is decoded at its own size, then fitted.
        memory.Needed += Bitmap24Bytes(jig.ImageW, jig.ImageH);
        jig.ImageW = jig.FitW;
        jig.ImageH = jig.FitH;
    }
    memory.Needed += GameMemoryNeed(jig, request.Relief);
    memory.Available = host.AvailableMemory();
    return memory.Fits() ? TOpenError::None : TOpenError::NotEnoughMemory;
}

}  // namespace

void FitPictureSize(int32_t imageW, int32_t imageH, int32_t availW, int32_t availH, int32_t& fitW,
                    int32_t& fitH) {
    fitW = imageW;
    fitH = imageH;
    // A picture with no size, or no room at all, has nothing to fit.
    if (imageW < 1 || imageH < 1 || availW < 1 || availH < 1) return;
    if (imageW <= availW && imageH <= availH) return;
    if (static_cast<double>(availW) / availH > static_cast<double>(imageW) / imageH) {
        fitH = availH;
        fitW = static_cast<int32_t>(int64_t{availH} * imageW / imageH);
    } else {
        fitW = availW;
        fitH = static_cast<int32_t>(int64_t{availW} * imageH / imageW);
    }
    fitW = std::max(fitW, 1);
    fitH = std::max(fitH, 1);
}

std::optional<int32_t> ParseSeed(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc{} || end != last || first == last) return std::nullopt;
    return value;
}

int32_t OpenProgressSteps(bool relief, bool rotate) {
    if (relief) return rotate ? 26 : 17;
    return rotate ? 22 : 16;
}

void PrepareRotatedImages(TGameState& game, TEngineHost& host) {
    TImageSlots& slots = game.ImageSlots;
    for (int i = 0; i < 3; ++i) {
        DibFree(slots[IS_PICROT + i]);
        DibFree(slots[IS_MASKROT + i]);
    }
    if (!game.JigP.Rotate) return;
    // Turned pieces are read through the turn from the picture and the mask
    // (piecepixels.h); no turned copies are made. The progress panel keeps
    // its steps, so an open shows the same bar.
    for (int i = 0; i < 6; ++i) host.StepProgress();
}

TOpenResult OpenJigsaw(const TOpenRequest& request, TRandom& rng, TEngineHost& host, TOpenedJigsaw& opened) {
    // Everything is built aside and handed over only at the end, so the
    // caller's game survives any failure, even when it passes that game in.
    TOpenedJigsaw out;
    TOpenResult result;
    const TJigsawType type = GetJigsawFileType(request.Path);
    if (type == TJigsawType::None) {
        result.Error = TOpenError::File;
        result.FileError = TJigsawError::NotAJigsaw;
        return result;
    }
    const bool hasRelief = HasReliefStyle(request.Relief.EmbossStyle, request.Relief.WoodStyle);
    host.ShowProgress("Prog_OpenJig", OpenProgressSteps(hasRelief, request.Level.Rotate != 0));
    auto fail = [&](TOpenError error) {
        host.HideProgress();
        result.Error = error;
        return result;
    };

    TGameState& game = out.Game;
    TJigParams& jig = game.JigP;
    jig = request.Level;

    TJigsawSide side;
    result.FileError = ReadJigsawSide(request.Path, jig.JigSide, side);
    if (result.FileError != TJigsawError::None) return fail(TOpenError::File);
    if (TOpenError e = CheckBeforeDecoding(request, side, host, result.Memory); e != TOpenError::None) return fail(e);
    out.Thumbnail = std::move(side.Thumbnail);
    out.InfoText = std::move(side.InfoText);

    host.StepProgress();
    TDib& work = game.ImageSlots[WorkDib];
    if (!DecodePicture(side.Picture, work)) return fail(TOpenError::BadPicture);
    side.Picture = {};
    // The level was worked out from the header's size: a picture of another
    // size would be cut outside its grid.
    if (work.Width != side.Header.ImageW || work.Height != side.Header.ImageH) return fail(TOpenError::PictureSize);
    jig.ImageW = work.Width;
    jig.ImageH = work.Height;

    if (jig.FitToScreen && jig.FitW > 0 && jig.FitH > 0 && (jig.FitW != jig.ImageW || jig.FitH != jig.ImageH)) {
        TDib fitted{};
        DibCreate24(fitted, jig.FitW, jig.FitH);
        if (fitted.Width == 0) return fail(TOpenError::OutOfMemory);
        DibResize(fitted, work);
        DibFree(work);
        work = fitted;
        jig.ImageW = jig.FitW;
        jig.ImageH = jig.FitH;
    }
    if (CheckJigParams(jig) != TJigCheck::Ok) return fail(TOpenError::BadLevel);

    out.SideExtentW = std::max(request.FieldW, jig.ImageW);
    out.SideExtentH = std::max(request.FieldH, jig.ImageH);
    host.StepProgress();
    host.StepProgress();

    if (request.SeedText) {
        if (const auto seed = ParseSeed(*request.SeedText)) {
            jig.GameSeed = *seed;
            rng.SetSeed(static_cast<uint32_t>(*seed));
        } else {
            jig.GameSeed = static_cast<int32_t>(rng.Seed());
        }
    } else {
        jig.GameSeed = static_cast<int32_t>(rng.Seed());
    }

    // The working copy becomes the picture itself: it already has the
    // picture's size and 24 bits.
    game.ImageSlots[IS_PIC] = work;
    DibInit(work);

    if (!AllocPieceTable(game, jig.TotalTileNum + 1)) return fail(TOpenError::BadLevel);
    host.StepProgress();
    out.CutFailure = CutJigsaw(game, rng, request.Cut, host);
    if (game.ImageSlots[IS_MASK].Width == 0) return fail(TOpenError::OutOfMemory);
    PrepareRotatedImages(game, host);

    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.Group = i;
        p.Win = MW_SIDE0;
        p.Rot = jig.Rotate ? static_cast<uint8_t>(rng.Random(4)) : 0;
        p.Selected = 0;
        ComputePieceSourceRect(jig, p);
    }

    TPlayField field;
    field.FieldW = request.FieldW;
    field.FieldH = request.FieldH;
    field.SideExtentW = out.SideExtentW;
    field.SideExtentH = out.SideExtentH;
    SpreadPieces(game, field, rng, MW_SIDE0, jig.SpreadOut != 0);
    if (HasFramePiece(jig) && n > 0) {
        TPiece& frame = game.Pieces[static_cast<size_t>(n - 1)];
        frame.X = (out.SideExtentW - jig.ImageW) / 2;
        frame.Y = (out.SideExtentH - jig.ImageH) / 2;
        frame.Rot = 0;
        ComputePieceSourceRect(jig, frame);
    }

    TReliefOptions relief = request.Relief;
    BuildReliefMaps(game, relief, host);
    host.HideProgress();
    out.JigName = FileStem(request.Path);
    opened = std::move(out);
    return result;
}

}  // namespace px

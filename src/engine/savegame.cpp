#include "engine/savegame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#include "engine/jigsawfile.h"
#include "engine/memcheck.h"
#include "engine/openjigsaw.h"
#include "engine/piecegrid_bytes.h"
#include "engine/piecetable.h"
#include "engine/savegame_file.h"
#include "engine/savegame_internal.h"
#include "engine/section.h"

namespace px {

namespace fs = std::filesystem;
using namespace recordbytes;
using savegame::PutBmpSection;
using savegame::ReadBmpSection;
using savegame::TWriter;

namespace {

// The fixed fields, the longest name and the level record: every byte a
// header can have before its first section.
constexpr size_t kMaxHeaderSize = kSaveNameOffset + kSaveMaxNameLen + kJigParamsSize;

// ---- The header --------------------------------------------------------------------

struct THeaderFields {
    int32_t GameSeed = 0;
    int32_t StateOffset = 0;
    std::string Name;  // Windows-1252, up to its NUL
    TJigParams JigP;
    int64_t End = 0;  // offset of the first section
};

// Parses the header from the file's first bytes (all of them when the file
// is shorter than the longest header). The level record must be one we can
// play and agree with the header's seed.
TLoadError ParseHeader(std::span<const uint8_t> b, THeaderFields& h) {
    if (b.size() < kSavedGameMagicSize) return TLoadError::Truncated;
    if (!IsSavedGameMagic(b)) return TLoadError::BadMagic;
    if (b.size() < kSaveNameOffset) return TLoadError::Truncated;
    h.GameSeed = GetI32LE(b.data() + kSaveSeedOffset);
    h.StateOffset = GetI32LE(b.data() + kSaveStateOffsetOffset);
    const int32_t nameLen = GetI32LE(b.data() + kSaveNameLenOffset);
    if (nameLen < 1 || nameLen > kSaveMaxNameLen) return TLoadError::BadName;
    const size_t recordAt = kSaveNameOffset + static_cast<size_t>(nameLen);
    if (b.size() < recordAt + kJigParamsSize) return TLoadError::Truncated;
    const auto* name = reinterpret_cast<const char*>(b.data() + kSaveNameOffset);
    const size_t len = std::find(name, name + nameLen, '\0') - name;
    if (len == static_cast<size_t>(nameLen)) return TLoadError::BadName;
    h.Name.assign(name, len);
    if (ReadJigParams(b.data() + recordAt, kJigParamsSize, h.JigP) != TRecordRead::Ok) return TLoadError::Truncated;
    const TJigParams& j = h.JigP;
    // Beyond the level check: the picture must be one we can hold (its
    // turned copies, the mask and the relief maps sit beside it), and the
    // flags must be flags.
    const bool pictureOk = j.ImageW <= kJigsawMaxImageSide && j.ImageH <= kJigsawMaxImageSide &&
                           int64_t{j.ImageW} * j.ImageH <= kJigsawMaxImagePixels;
    if (CheckJigParams(j) != TJigCheck::Ok || !pictureOk || j.Rotate > 1 || j.SpreadOut > 1 || j.FitToScreen > 1 ||
        j.GameSeed != h.GameSeed)
        return TLoadError::BadLevel;
    h.End = static_cast<int64_t>(recordAt + kJigParamsSize);
    return TLoadError::None;
}

// The level fields that make a game what it is; the side and thumbnail
// fields say where the pictures came from and change with every load.
TJigParams GameLevel(TJigParams j) {
    j.SideNum = 0;
    j.JigSide = 0;
    j.ThumbEnd = {};
    return j;
}

TLoadError FromSection(TSectionError e) {
    switch (e) {
        case TSectionError::None: return TLoadError::None;
        case TSectionError::ReadFailed: return TLoadError::ReadFailed;
        default: return TLoadError::BadSection;
    }
}

TLoadError ReadHeaderAndThumbnail(std::istream& in, int64_t fileSize, TSavedGameHeader& out,
                                  const TThumbnailGate& gate = {}) {
    uint8_t buf[kMaxHeaderSize];
    in.read(reinterpret_cast<char*>(buf), sizeof buf);
    if (in.bad()) return TLoadError::ReadFailed;
    const auto got = static_cast<size_t>(in.gcount());
    THeaderFields h;
    if (TLoadError e = ParseHeader(std::span<const uint8_t>(buf, got), h); e != TLoadError::None) return e;
    in.clear();
    in.seekg(h.End);
    TDib thumb;
    bool gated = false;
    auto thumbSize = [&](int64_t w, int64_t h) {
        const bool ok = w >= 1 && h >= 1 && w <= kMaxThumbnailSide && h <= kMaxThumbnailSide;
        if (ok && gate && !gated) {
            gated = true;
            gate(w, h);
        }
        return ok;
    };
    if (TLoadError e = ReadBmpSection(in, fileSize, kSaveThumbnailKey, thumbSize, TLoadError::BadThumbnail, thumb);
        e != TLoadError::None) {
        DibFree(thumb);
        return e;
    }
    // The bitmap passes from the record to the header.
    std::unique_ptr<TBitmap> bmp(thumb.Bitmap);
    DibInit(thumb);
    const int64_t thumbEnd = in.tellg();
    if (thumbEnd < 0 || thumbEnd > std::numeric_limits<int32_t>::max()) return TLoadError::BadSection;

    out.StateOffset = h.StateOffset;
    out.JigName = Cp1252ToUtf8(h.Name);
    out.JigP = h.JigP;
    out.JigP.SideNum = 1;
    out.JigP.JigSide = 0;
    // One thumbnail, and the offsets of the jigsaw file it came from mean
    // nothing here.
    out.JigP.ThumbEnd = {static_cast<int32_t>(thumbEnd), 0};
    out.Thumbnail = std::move(bmp);
    return TLoadError::None;
}

bool InCoordRange(int32_t v) { return v >= -kSaveMaxCoord && v <= kSaveMaxCoord; }

// What a piece record may hold beyond what ReadPiece checks: a turn only in
// a game that turns, a selection flag, a position on the field and a source
// box inside the picture, so that every turned box lies inside its mask.
bool PieceFits(const TPiece& p, const TJigParams& j) {
    if (p.Rot != 0 && j.Rotate == 0) return false;
    if (p.Selected > 1 || !InCoordRange(p.X) || !InCoordRange(p.Y)) return false;
    if (p.SrcX < 0 || p.SrcY < 0 || p.SrcW < 0 || p.SrcH < 0) return false;
    return int64_t{p.SrcX} + p.SrcW <= j.ImageW && int64_t{p.SrcY} + p.SrcH <= j.ImageH;
}

// Parses the play state (its length already checked) into the new game.
TLoadError ParsePlayState(std::span<const uint8_t> b, TLoadedGame& g) {
    TGameState& game = g.Game;
    const TJigParams& j = game.JigP;
    const int32_t n = j.TotalTileNum;
    const uint8_t* p = b.data();
    if (ReadBkgBlock(p, kBkgBlockSize, g.Bkg) != TRecordRead::Ok) return TLoadError::BadBackground;
    p += kBkgBlockSize;
    if (ReadPlaySettings(p, kPlaySettingsSize, g.PlaySettings) != TRecordRead::Ok) return TLoadError::BadPlaySettings;
    p += kPlaySettingsSize;
    // Room for one more record, as a cut leaves the table, within the cap.
    if (!AllocPieceTable(game, std::min(n + 1, kMaxPieces + 1))) return TLoadError::BadLevel;
    for (int32_t i = 0; i < n; ++i, p += kPieceSize) {
        TPiece& piece = game.Pieces[static_cast<size_t>(i)];
        if (ReadPiece(p, kPieceSize, n, piece) != TRecordRead::Ok || !PieceFits(piece, j)) return TLoadError::BadPiece;
        // Derived from the source box and the turn; never taken from the file.
        ComputePieceSourceRect(j, piece);
    }
    for (TPocketState& pocket : g.Pockets) {
        if (ReadPocketState(p, kPocketStateSize, pocket) != TRecordRead::Ok) return TLoadError::BadPocket;
        p += kPocketStateSize;
    }
    game.Play.WeightPiece = -1;
    if (static_cast<size_t>(b.data() + b.size() - p) >= kSaveTrailerSize) {
        if (GetI32LE(p) != kSaveTrailerMark) return TLoadError::BadTrailer;
        const int32_t weight = GetI32LE(p + 4);
        if (weight < -1 || weight >= n) return TLoadError::BadWeightPiece;
        game.Play.WeightPiece = weight;
    }
    CompactGroupIds(game);
    SortGroupOrder(game);
    return TLoadError::None;
}

// Everything after the pictures, read before them: the info text, where the
// play state starts and the play state itself, so a damaged file is refused
// before its pictures are decoded and turned. The picture sections are
// stepped over by their sizes; the stream is put back at the first of them.
TLoadError ReadInfoAndPlayState(std::istream& in, int64_t fileSize, TLoadedGame& g) {
    const int64_t pictures = in.tellg();
    if (pictures < 0) return TLoadError::ReadFailed;
    for (int i = 0; i < 2; ++i)  // the picture and the mask
        if (TLoadError e = FromSection(SkipSection(in)); e != TLoadError::None) return e;
    TSectionSpan info;
    if (TLoadError e = FromSection(ReadSectionToMemory(in, kSaveInfoKey, false, g.InfoText, &info));
        e != TLoadError::None)
        return e;
    if (info.End != g.Header.StateOffset) return TLoadError::BadStateOffset;

    // The play state runs to the end of the file: with the trailer or
    // without it, nothing else.
    const int64_t stateSize = PlayStateSize(g.Game.JigP.TotalTileNum);
    const int64_t left = fileSize - info.End;
    if (left != stateSize && left != stateSize - static_cast<int64_t>(kSaveTrailerSize))
        return TLoadError::BadStateLength;
    std::vector<uint8_t> state(static_cast<size_t>(left));
    in.read(reinterpret_cast<char*>(state.data()), static_cast<std::streamsize>(left));
    if (in.gcount() != left) return in.bad() ? TLoadError::ReadFailed : TLoadError::BadStateLength;
    if (TLoadError e = ParsePlayState(state, g); e != TLoadError::None) return e;
    in.clear();
    in.seekg(pictures);
    return in ? TLoadError::None : TLoadError::ReadFailed;
}

TLoadError LoadInto(std::istream& in, int64_t fileSize, TLoadedGame& g, TEngineHost& host, TMemoryCheck& memory) {
    if (TLoadError e = ReadHeaderAndThumbnail(in, fileSize, g.Header); e != TLoadError::None) return e;
    TGameState& game = g.Game;
    game.JigP = g.Header.JigP;
    const TJigParams& j = game.JigP;
    if (TLoadError e = ReadInfoAndPlayState(in, fileSize, g); e != TLoadError::None) return e;
    memory = {GameMemoryNeed(j, g.Relief), host.AvailableMemory()};
    if (!memory.Fits()) return TLoadError::NotEnoughMemory;
    const bool hasRelief = HasReliefStyle(g.Relief.EmbossStyle, g.Relief.WoodStyle);
    host.ShowProgress("Prog_OpenJig", LoadProgressSteps(hasRelief, j.Rotate != 0));

    // The picture: exactly the level's size.
    auto pictureSize = [&](int64_t w, int64_t h) { return w == j.ImageW && h == j.ImageH; };
    if (TLoadError e = ReadBmpSection(in, fileSize, kSavePictureKey, pictureSize, TLoadError::BadPicture,
                                      game.ImageSlots[IS_PIC]);
        e != TLoadError::None)
        return e;
    host.StepProgress();

    // The mask: the picture's size plus the strips; a mask saved without
    // the strips gets them added, black.
    const int32_t maskW = j.ImageW + kMaskStrip, maskH = j.ImageH + kMaskStrip;
    auto maskSize = [&](int64_t w, int64_t h) {
        return (w == maskW && h == maskH) || (w == j.ImageW && h == j.ImageH);
    };
    TDib& mask = game.ImageSlots[IS_MASK];
    if (TLoadError e = ReadBmpSection(in, fileSize, kSaveMaskKey, maskSize, TLoadError::BadMask, mask);
        e != TLoadError::None)
        return e;
    host.StepProgress();
    if (mask.Width != maskW) {
        TDib padded;
        DibCreate24(padded, maskW, maskH);
        if (padded.Width != maskW) return TLoadError::OutOfMemory;
        DibCopyRect(padded, 0, 0, j.ImageW, j.ImageH, mask, 0, 0);
        DibFree(mask);
        mask = padded;
    }
    host.StepProgress();
    // The relief is built afresh for the player's options.
    ResetMaskRelief(mask);
    host.StepProgress();
    PrepareRotatedImages(game, host);
    host.StepProgress();
    BuildReliefMaps(game, g.Relief, host);
    return TLoadError::None;
}

// ---- Writing -----------------------------------------------------------------------

bool GameWritable(const TGameState& game) {
    const TJigParams& j = game.JigP;
    return j.TotalTileNum >= 1 && game.Pieces.size() >= static_cast<size_t>(j.TotalTileNum) &&
           game.ImageSlots[IS_PIC].Width > 0 && game.ImageSlots[IS_MASK].Width > 0;
}

// One section without key rotation; the payload is coded in place.
TSaveError PutSection(TWriter& w, std::vector<uint8_t>& payload, uint8_t key) {
    if (payload.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return TSaveError::TooLarge;
    TSectionCodec(key, false).Apply(payload);
    uint8_t size[4];
    PutI32LE(size, static_cast<int32_t>(payload.size()));
    return w.Put(size) && w.Put(payload) ? TSaveError::None : TSaveError::WriteFailed;
}

struct TSaveFailure {
    TSaveError Error = TSaveError::None;
    int Errno = 0;
};

TSaveFailure WriteWholeFile(TSaveFile& file, const TGameState& game, const TSaveContext& ctx, TEngineHost& host) {
    TWriter w(file);
    const std::string name = EncodeSaveName(ctx.JigName);
    uint8_t head[kMaxHeaderSize];
    std::memcpy(head, SavedGameMagic.data(), kSavedGameMagicSize);
    PutI32LE(head + kSaveSeedOffset, game.JigP.GameSeed);
    PutI32LE(head + kSaveStateOffsetOffset, 0);  // filled in once the sections are written
    PutI32LE(head + kSaveNameLenOffset, static_cast<int32_t>(name.size() + 1));
    std::memcpy(head + kSaveNameOffset, name.data(), name.size());
    head[kSaveNameOffset + name.size()] = 0;
    WriteJigParams(game.JigP, head + kSaveNameOffset + name.size() + 1);
    w.Put(std::span<const uint8_t>(head, kSaveNameOffset + name.size() + 1 + kJigParamsSize));

    const std::pair<const TDib*, uint8_t> pictures[] = {
        {ctx.Thumbnail, kSaveThumbnailKey},
        {&game.ImageSlots[IS_PIC], kSavePictureKey},
        {&game.ImageSlots[IS_MASK], kSaveMaskKey},
    };
    for (const auto& [dib, key] : pictures) {
        if (TSaveError e = PutBmpSection(w, *dib, key); e != TSaveError::None) return {e, w.Error()};
        host.StepProgress();
    }
    std::vector<uint8_t> info = ctx.InfoText;
    if (TSaveError e = PutSection(w, info, kSaveInfoKey); e != TSaveError::None) return {e, w.Error()};

    const int64_t stateOffset = w.Pos();
    if (stateOffset > std::numeric_limits<int32_t>::max()) return {TSaveError::TooLarge, 0};
    uint8_t offset[4];
    PutI32LE(offset, static_cast<int32_t>(stateOffset));
    if (w.Error() == 0) {
        if (int e = file.WriteAt(kSaveStateOffsetOffset, offset); e != 0) return {TSaveError::WriteFailed, e};
    }
    std::vector<uint8_t> state;
    WritePlayState(game, ctx, state);
    if (!w.Put(state)) return {TSaveError::WriteFailed, w.Error()};
    host.StepProgress();
    if (int e = file.Sync(); e != 0) return {TSaveError::SyncFailed, e};
    if (int e = file.Close(); e != 0) return {TSaveError::WriteFailed, e};
    return {};
}

// Puts a new file in place of target: written into a temporary file beside
// it, flushed and renamed over it. On failure the temporary file is gone
// and target is as it was.
template <class Fill>
TSaveFailure ReplaceFile(TSaveFileSystem& fs, const fs::path& target, Fill fill) {
    fs::path temp;
    int err = 0;
    std::unique_ptr<TSaveFile> file = fs.CreateTemp(target, temp, err);
    if (!file) return {TSaveError::OpenFailed, err};
    TSaveFailure f = fill(*file);
    file->Close();
    file.reset();
    if (f.Error == TSaveError::None) {
        if (int e = fs.Rename(temp, target); e != 0) f = {TSaveError::RenameFailed, e};
    }
    if (f.Error != TSaveError::None) {
        fs.Remove(temp);
        return f;
    }
    fs.SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return {};
}

// The autosave file as a copy of a saved game just written.
TSaveError CopySavedGame(TSaveFileSystem& fs, const fs::path& from, const fs::path& to) {
    int err = 0;
    std::unique_ptr<TSaveFile> src = fs.OpenForRead(from, err);
    if (!src) return TSaveError::OpenFailed;
    int64_t size = 0;
    if (src->Size(size) != 0) return TSaveError::ReadFailed;
    return ReplaceFile(fs, to, [&](TSaveFile& dst) -> TSaveFailure {
               std::vector<uint8_t> buf(std::min<int64_t>(size, int64_t{4} << 20));
               for (int64_t at = 0; at < size;) {
                   const auto n = static_cast<size_t>(std::min<int64_t>(size - at, static_cast<int64_t>(buf.size())));
                   if (int e = src->ReadAt(at, std::span(buf.data(), n)); e != 0) return {TSaveError::ReadFailed, e};
                   if (int e = dst.WriteAt(at, std::span(buf.data(), n)); e != 0) return {TSaveError::WriteFailed, e};
                   at += static_cast<int64_t>(n);
               }
               if (int e = dst.Sync(); e != 0) return {TSaveError::SyncFailed, e};
               if (int e = dst.Close(); e != 0) return {TSaveError::WriteFailed, e};
               return {};
           })
        .Error;
}

std::string SaveMessage(const fs::path& path, const TSaveFailure& f) {
    std::string text = "Cannot save the game to \"" + path.string() + "\": " + SaveErrorText(f.Error);
    if (f.Errno > 0) text += " (" + std::generic_category().message(f.Errno) + ")";
    return text;
}

// The play state an in-place rewrite replaced, while it is not back in a
// file whose rewrite failed part-way.
struct TPlayStateUndo {
    int64_t Offset = 0;
    std::vector<uint8_t> Old;
    bool Pending = false;  // the file holds part of the new state
};

// Writes the replaced state back; true when the file is whole again.
bool PutBackPlayState(TSaveFile& file, TPlayStateUndo& undo) {
    if (file.WriteAt(undo.Offset, undo.Old) == 0) undo.Pending = false;
    return !undo.Pending;
}

bool PutBackPlayState(TSaveFileSystem& fs, const fs::path& path, TPlayStateUndo& undo) {
    if (!undo.Pending) return true;
    int err = 0;
    std::unique_ptr<TSaveFile> file = fs.OpenForUpdate(path, err);
    return file && PutBackPlayState(*file, undo) && file->Close() == 0;
}

// UpdatePlayState, leaving in `undo` what a failed rewrite could not put
// back at once, so that the caller can try again once its other way of
// saving has failed too (and freed what it took of the disk).
TSaveError RewritePlayState(const TGameState& game, const TSaveContext& ctx, const fs::path& path,
                            TSaveFileSystem& fs, TPlayStateUndo& undo) {
    if (!GameWritable(game)) return TSaveError::BadGame;
    int err = 0;
    std::unique_ptr<TSaveFile> file = fs.OpenForUpdate(path, err);
    if (!file) return err == ENOENT ? TSaveError::NotSameGame : TSaveError::OpenFailed;
    int64_t size = 0;
    if (file->Size(size) != 0) return TSaveError::ReadFailed;
    uint8_t buf[kMaxHeaderSize];
    const size_t n = static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(sizeof buf)));
    if (file->ReadAt(0, std::span(buf, n)) != 0) return TSaveError::ReadFailed;
    THeaderFields h;
    if (ParseHeader(std::span<const uint8_t>(buf, n), h) != TLoadError::None) return TSaveError::NotSameGame;
    // The very game: seed, name and level alike.
    if (h.GameSeed != game.JigP.GameSeed || h.Name != EncodeSaveName(ctx.JigName) ||
        GameLevel(h.JigP) != GameLevel(game.JigP))
        return TSaveError::NotSameGame;
    // The state offset must be where the four sections end, and the play
    // state must run from there to the end of the file.
    int64_t pos = h.End;
    for (int i = 0; i < 4; ++i) {
        uint8_t b[4];
        if (pos + 4 > size || file->ReadAt(pos, b) != 0) return TSaveError::NotSameGame;
        const int32_t sectionSize = GetI32LE(b);
        if (sectionSize < 0) return TSaveError::NotSameGame;
        pos += 4 + int64_t{sectionSize};
    }
    if (pos != h.StateOffset || size - pos != PlayStateSize(game.JigP.TotalTileNum)) return TSaveError::NotSameGame;

    // A write that fails part-way leaves some pieces at their new place and
    // some at the old, in a file that still loads: the replaced bytes are
    // kept to be written back.
    undo.Offset = pos;
    undo.Old.resize(static_cast<size_t>(size - pos));
    if (file->ReadAt(pos, undo.Old) != 0) return TSaveError::ReadFailed;
    std::vector<uint8_t> state;
    WritePlayState(game, ctx, state);
    if (int e = file->WriteAt(pos, state); e != 0) {
        undo.Pending = true;
        PutBackPlayState(*file, undo);
        return TSaveError::WriteFailed;
    }
    if (int e = file->Close(); e != 0) return TSaveError::WriteFailed;
    return TSaveError::None;
}

}  // namespace

const char* SaveErrorText(TSaveError error) {
    switch (error) {
        case TSaveError::None: return "no error";
        case TSaveError::NotSameGame: return "the file holds another game";
        case TSaveError::BadGame: return "the game has no picture, mask or pieces to save";
        case TSaveError::NoThumbnail: return "the game has no thumbnail picture";
        case TSaveError::OpenFailed: return "the file could not be created or opened";
        case TSaveError::ReadFailed: return "the file could not be read";
        case TSaveError::WriteFailed: return "the file could not be written";
        case TSaveError::SyncFailed: return "the file could not be flushed to the disk";
        case TSaveError::RenameFailed: return "the new file could not replace the old one";
        case TSaveError::TooLarge: return "the game is too large for the file format";
    }
    return "unknown error";
}

const char* LoadErrorText(TLoadError error) {
    switch (error) {
        case TLoadError::None: return "no error";
        case TLoadError::NotFound: return "the file does not exist";
        case TLoadError::OpenFailed: return "the file could not be opened";
        case TLoadError::ReadFailed: return "the file could not be read";
        case TLoadError::BadMagic: return "the file is not a saved game";
        case TLoadError::Truncated: return "the file ends inside its header";
        case TLoadError::BadName: return "the jigsaw's name is damaged";
        case TLoadError::BadLevel: return "the level record is damaged";
        case TLoadError::BadSection: return "a section is damaged or cut off";
        case TLoadError::BadThumbnail: return "the thumbnail is not a BMP picture";
        case TLoadError::BadPicture: return "the picture is damaged or not the level's size";
        case TLoadError::BadMask: return "the piece mask is damaged or not the picture's size";
        case TLoadError::BadStateOffset: return "the play state is not where the header says";
        case TLoadError::BadStateLength: return "the play state does not fit the number of pieces";
        case TLoadError::BadBackground: return "a window background is damaged";
        case TLoadError::BadPlaySettings: return "the mouse bindings are damaged";
        case TLoadError::BadPiece: return "a piece record is damaged";
        case TLoadError::BadPocket: return "a pocket record is damaged";
        case TLoadError::BadTrailer: return "the end of the file is damaged";
        case TLoadError::BadWeightPiece: return "the weighted piece does not exist";
        case TLoadError::OutOfMemory: return "there is not enough memory";
        case TLoadError::NotEnoughMemory: return "the game needs more memory than is free";
    }
    return "unknown error";
}

TSaveError UpdatePlayState(const TGameState& game, const TSaveContext& ctx, const fs::path& path,
                           TSaveFileSystem& fs) {
    TPlayStateUndo undo;
    const TSaveError e = RewritePlayState(game, ctx, path, fs, undo);
    PutBackPlayState(fs, path, undo);
    return e;
}

TSaveOutcome SaveGame(const TGameState& game, const TSaveContext& ctx, const TSaveRequest& request,
                      TSaveFlags& flags, TEngineHost& host, TSaveFileSystem& fs) {
    TSaveOutcome out;
    host.ShowProgress(request.Auto ? "Prog_AutoSaveSolve" : "Prog_SaveSolve", 1);
    TPlayStateUndo undo;
    if (RewritePlayState(game, ctx, request.Path, fs, undo) == TSaveError::None) {
        out.InPlace = true;
        host.StepProgress();
    } else {
        host.ShowProgress("Prog_SaveSolve", 4);
        TSaveFailure f;
        if (!GameWritable(game))
            f = {TSaveError::BadGame, 0};
        else if (ctx.Thumbnail == nullptr || ctx.Thumbnail->Width <= 0)
            f = {TSaveError::NoThumbnail, 0};
        else
            f = ReplaceFile(fs, request.Path, [&](TSaveFile& file) { return WriteWholeFile(file, game, ctx, host); });
        if (f.Error != TSaveError::None) {
            host.HideProgress();
            std::string text = SaveMessage(request.Path, f);
            // The whole write, failed too, has given back what it took of
            // the disk: one more try at putting the old state back.
            if (!PutBackPlayState(fs, request.Path, undo))
                text += "\nThe file could not be put back as it was and may hold only part of this save.";
            host.ShowMessage(text, kMsgIconError);
            out.Error = f.Error;
            return out;
        }
    }

    // A manual save to another file refreshes the autosave file, so that
    // what resumes after a crash is never older than what was saved.
    const bool toAutoSave = request.Auto || (!request.AutoSavePath.empty() && fs.SameFile(request.Path, request.AutoSavePath));
    if (!toAutoSave && !request.AutoSavePath.empty()) {
        out.AutoSaveError = UpdatePlayState(game, ctx, request.AutoSavePath, fs);
        if (out.AutoSaveError != TSaveError::None)
            out.AutoSaveError = CopySavedGame(fs, request.Path, request.AutoSavePath);
    }
    host.HideProgress();
    if (out.AutoSaveError == TSaveError::None) flags.bAutoModified = false;
    // A manual save rewritten in place is saved whatever file it went to.
    if (!request.Auto && (out.InPlace || !toAutoSave)) flags.bModified = false;
    return out;
}

TLoadError ReadSavedGameHeader(const fs::path& path, TSavedGameHeader& out, const TThumbnailGate& gate) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return TLoadError::NotFound;
    const std::uintmax_t size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return TLoadError::OpenFailed;
    TSavedGameHeader h;
    if (TLoadError e = ReadHeaderAndThumbnail(in, static_cast<int64_t>(size), h, gate); e != TLoadError::None)
        return e;
    out = std::move(h);
    return TLoadError::None;
}

int32_t LoadProgressSteps(bool relief, bool rotate) {
    // Picture, mask read, mask placed, relief reset and the last step; six
    // for the turns (PrepareRotatedImages); one relief step per turn.
    return 5 + (rotate ? 6 : 0) + (relief ? (rotate ? 4 : 1) : 0);
}

TLoadError LoadSavedGame(const fs::path& path, const TReliefOptions& relief, TLoadedGame& out, TEngineHost& host) {
    TLoadError e = TLoadError::OpenFailed;
    TMemoryCheck memory;
    std::error_code ec;
    std::ifstream in;
    if (!fs::is_regular_file(path, ec)) {
        e = TLoadError::NotFound;
    } else if (const std::uintmax_t size = fs::file_size(path, ec); !ec) {
        in.open(path, std::ios::binary);
        if (in) {
            // Built aside and moved in whole: a failure leaves out as it was.
            auto g = std::make_unique<TLoadedGame>();
            g->Relief = relief;
            try {
                e = LoadInto(in, static_cast<int64_t>(size), *g, host, memory);
            } catch (const std::bad_alloc&) {
                e = TLoadError::OutOfMemory;
            }
            if (e == TLoadError::None) out = std::move(*g);
        }
    }
    host.HideProgress();
    if (e == TLoadError::NotEnoughMemory)
        host.ShowMessage("Cannot open the saved game \"" + path.string() + "\": " + MemoryShortageText(memory), kMsgIconError);
    else if (e != TLoadError::None && e != TLoadError::BadMagic)
        host.ShowMessage("Cannot open the saved game \"" + path.string() + "\": " + LoadErrorText(e), kMsgIconError);
    return e;
}

}  // namespace px

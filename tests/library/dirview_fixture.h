#pragma once
// Folders of jigsaw files for the open/save dialog's tests, packed by our
// own jigsaw packer: each file's thumbnail is one flat colour, so a test can
// tell from a list picture which file it came from.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecetable.h"
#include "engine/random.h"
#include "engine/savegame.h"
#include "engine/savegame_file.h"
#include "imaging/draw.h"
#include "support/levels.h"
#include "imaging/picture.h"
#include "library/dirview_parvex.h"
#include "settings/lang.h"
#include "support/tempdir.h"
#include "tools/jigsawpack.h"

namespace px {

// The colour of fixture file i (0x00BBGGRR), distinct for the first few
// hundred.
inline TColor FixtureColor(int i) { return MakeColor((i * 37 + 20) % 256, (i * 91 + 60) % 256, (i * 13 + 100) % 256); }

inline std::vector<uint8_t> FlatBmp(int32_t w, int32_t h, TColor color) {
    TDib dib;
    DibInit(dib);
    DibCreate24(dib, w, h);
    DibFillRect(dib, 0, 0, w, h, color);
    std::vector<uint8_t> bytes = EncodeBmp(dib);
    DibFree(dib);
    return bytes;
}

// A jigsaw whose thumbnail is thumbW x thumbH of one colour and whose
// header announces an imageW x imageH picture (the picture itself is tiny:
// the dialog never decodes it). A second side, when asked for (a ".glt"
// file), has the colour's complement.
inline bool WriteFixtureJigsaw(const std::filesystem::path& path, TColor color, int32_t thumbW = 60,
                               int32_t thumbH = 45, int32_t imageW = 640, int32_t imageH = 480, int sides = 1) {
    TPackJob job;
    job.ImageW = imageW;
    job.ImageH = imageH;
    job.Code = "t";
    for (int side = 0; side < sides; ++side) {
        const TColor c = side == 0 ? color : (~color & 0xFFFFFF);
        job.Sides.push_back({FlatBmp(thumbW, thumbH, c), {'h', 'i'}, FlatBmp(8, 6, c)});
    }
    return PackJigsawFile(path, job) == TPackError::None;
}

inline std::string FixtureName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.pz6", i);
    return name;
}

// The index of a fixture name ("f007.pz6" -> 7).
inline int FixtureIndex(const std::string& name) { return std::stoi(name.substr(1, 3)); }

// A real saved game of a small classic cut whose thumbnail is 60 x 45 of
// one colour, or `picture` when given.
inline bool WriteFixtureSavedGame(const std::filesystem::path& path, TColor thumbColor,
                                  const TDib* picture = nullptr) {
    TGameState game;
    TJigParams& jig = game.JigP;
    jig.SideNum = 1;
    if (!testlevels::ApplyLevel(jig, 200, 150, kLadderRungs - 1, 0, 0)) return false;
    game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum) + 1, TPiece{});
    TRandom rng(7);
    jig.GameSeed = 7;
    TCutResources res;
    res.ShapeDataPath = std::string(PARVEX_DATA_DIR) + "/pic_parvex.dat";
    if (CutJigsaw(game, rng, res, SilentHost()).Failed) return false;
    TDib& pic = game.ImageSlots[IS_PIC];
    DibCreate24(pic, 200, 150);
    DibFillRect(pic, 0, 0, 200, 150, thumbColor);
    for (int32_t i = 0; i < jig.TotalTileNum; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.Group = i;
        ComputePieceSourceRect(jig, p);
    }
    SortGroupOrder(game);
    TDib thumb;
    DibInit(thumb);
    DibCreate24(thumb, 60, 45);
    DibFillRect(thumb, 0, 0, 60, 45, thumbColor);
    TSaveContext ctx;
    ctx.JigName = "Fixture";
    ctx.Thumbnail = picture ? picture : &thumb;
    TSaveFlags flags{true, true};
    const TSaveRequest req{path, false, {}};
    const bool ok = SaveGame(game, ctx, req, flags, SilentHost(), DiskFileSystem()).Ok();
    DibFree(thumb);
    return ok;
}

// The English language file of the source tree.
inline const TLanguage& EnglishLanguage() {
    static TLanguage lang = [] {
        TLanguage l;
        l.LoadLanguage(std::string(PARVEX_DATA_DIR) + "/language/english.lng");
        return l;
    }();
    return lang;
}

// Lets the dialog's timer run until every thumbnail is in, at most `ms`.
inline bool DrainThumbnails(TF_DirView& dlg, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        dlg.TakeThumbnails();
        if (dlg.ThumbnailsDone()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

// A dialog over a folder of its own, its message boxes answered by the test.
struct TDialogFixture {
    TTempDir Dir{"px-dirview"};
    TF_DirView Dlg{EnglishLanguage(), THomeFolders{}};
    std::vector<std::string> Messages;
    bool Answer = true;

    TDialogFixture() {
        Dlg.SetHooks({[this](const std::string& text, TDirAsk) {
                          Messages.push_back(text);
                          return Answer;
                      },
                      {},
                      {}});
    }
    std::string Folder() const { return Dir.Path().string() + "/"; }
    void Jigsaws(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(WriteFixtureJigsaw(Dir / FixtureName(i), FixtureColor(i)));
    }
    void Touch(const std::string& name) { std::ofstream(Dir / name) << "x"; }
    // "game.sv8": a real saved game (see WriteFixtureSavedGame).
    void SavedGame() { ASSERT_TRUE(WriteFixtureSavedGame(Dir / "game.sv8", 0x2080C0)); }
    TDirViewRequest Request(int32_t mode) const {
        TDirViewRequest r;
        r.Mode = mode;
        r.DefaultDir = Folder();
        r.DefJigP.Level = 5;
        r.DefJigP.ShapeStyle = 1;
        r.FitAreaW = 1200;
        r.FitAreaH = 900;
        return r;
    }
    // Open mode with the name box naming a file of the folder.
    TDirViewRequest Opening(const std::string& name) const {
        TDirViewRequest r = Request(kDirOpen);
        r.FileName = name;
        return r;
    }
};

}  // namespace px

#pragma once
// Folders of jigsaw files for the open/save dialog's tests, packed by our
// own jigsaw packer: each file's thumbnail is one flat colour, so a test can
// tell from a list picture which file it came from.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/draw.h"
#include "imaging/picture.h"
#include "library/dirview_parvex.h"
#include "settings/lang.h"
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

// A one-sided jigsaw whose thumbnail is thumbW x thumbH of one colour and
// whose header announces a 640 x 480 picture (the picture itself is tiny:
// the dialog never decodes it).
inline bool WriteFixtureJigsaw(const std::filesystem::path& path, TColor color, int32_t thumbW = 60,
                               int32_t thumbH = 45) {
    TPackJob job;
    job.ImageW = 640;
    job.ImageH = 480;
    job.Code = "t";
    job.Sides.push_back({FlatBmp(thumbW, thumbH, color), {'h', 'i'}, FlatBmp(8, 6, color)});
    return PackJigsawFile(path, job) == TPackError::None;
}

inline std::string FixtureName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.pz6", i);
    return name;
}

// The index of a fixture name ("f007.pz6" -> 7).
inline int FixtureIndex(const std::string& name) { return std::stoi(name.substr(1, 3)); }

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

}  // namespace px

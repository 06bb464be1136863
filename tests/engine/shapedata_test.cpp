// The shape data file: our committed file against its tool, the outlines it
// draws, and the files the loader refuses or takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/cutterlines.h"
#include "engine/shapedata.h"
#include "imaging/draw.h"
#include "makeshapes_art.h"
#include "makeshapes_emf.h"
#include "platform/metafile_test_support.h"
#include "support/levels.h"

namespace px {
namespace {

// Any colour other than white will do here. The flood fill paints the outside of the outline with
// it, so a gap in the outline would let this colour reach the box's middle.
constexpr TColor kOutside = 0x00FF00;

// A file that cannot be opened reads as an empty vector, which the committed-file test takes to
// mean the file is missing.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes v little-endian into b[at..at+3]; for example, -1 becomes FF FF FF FF and 41 becomes 29
// 00 00 00. There is no bounds check, so the four bytes must already exist.
void Set32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Reads back what Set32 writes. The top byte is widened to unsigned before its 24-bit shift, so a
// byte of 0x80 or more does not overflow int.
int32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Byte offset of directory entry i. Within an entry, the cases below read the picture offset at
// +0, its size at +4, the width at +8 and the height at +12.
size_t Entry(int i) { return static_cast<size_t>(kShapeDirectoryOffset + i * kShapeEntrySize); }

// Each test gets its own temporary folder, named from the process id and the test name, and
// TearDown deletes it with everything written there.
class ShapeDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("px-shapedata-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Calls with the same name overwrite one file. The temporary ofstream is closed at the end of
    // the statement, so the bytes are on disk before the path is returned.
    std::filesystem::path Write(const std::vector<uint8_t>& bytes, const std::string& name = "pic_parvex.dat") {
        const auto p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    std::filesystem::path dir_;
};

// Answers every message with kIdOk and keeps each text and its flags in order, so tests can check
// exactly what the loader showed.
class RecordingHost : public TEngineHost {
public:
    int32_t ShowMessage(const std::string& text, int32_t flags) override {
        Shown.push_back(text);
        Flags.push_back(flags);
        return kIdOk;
    }
    std::vector<std::string> Shown;
    std::vector<int32_t> Flags;
};

// ---- our file --------------------------------------------------------------

TEST(ShapeDataTool, CommittedFileIsWhatTheToolWrites) {
    const auto committed = ReadAll(PARVEX_SHAPE_DATA_FILE);
    ASSERT_FALSE(committed.empty()) << "missing " << PARVEX_SHAPE_DATA_FILE;
    // The comparison is made with == inside EXPECT_TRUE, so a mismatch prints the hint below
    // rather than both whole byte vectors.
    EXPECT_TRUE(BuildShapeDataFile() == committed)
        << "data/pic_parvex.dat is stale: run make-shapes data/pic_parvex.dat from the source folder";
}

TEST(ShapeDataTool, CommittedFileLoadsWithEveryDesign) {
    TShapeData table;
    const TShapeLoadResult r = LoadShapeData(PARVEX_SHAPE_DATA_FILE, table);
    ASSERT_TRUE(r.Ok()) << r.Detail;
    const auto& designs = ShapeDesigns();
    ASSERT_GE(table.Count(), 12);
    // The file must hold one entry per design, in the same order, and each entry's nominal size
    // must equal its design's.
    ASSERT_EQ(table.Count(), static_cast<int32_t>(designs.size()));
    for (int32_t k = 0; k < table.Count(); ++k) {
        EXPECT_EQ(table.Width(k), designs[k].Width) << designs[k].Name;
        EXPECT_EQ(table.Height(k), designs[k].Height) << designs[k].Name;
    }
}

// Drawn as the cut draws it, into boxes from the smallest a cut makes to
// twice the nominal size, plain and mirrored both ways, every shape is a
// closed outline in the cut colour around a white middle: a fill from outside
// the box does not reach the middle. Nothing lands outside the box.
TEST(ShapeDataTool, EveryShapeIsAClosedOutlineAtEverySizeAndFlip) {
    TShapeData table;
    ASSERT_TRUE(LoadShapeData(PARVEX_SHAPE_DATA_FILE, table).Ok());
    for (int32_t k = 0; k < table.Count(); ++k) {
        const std::string name = ShapeDesigns()[k].Name;
        // From the smallest box a cut makes, through the nominal size and two odd, non-square
        // sizes, to twice the nominal size.
        const struct {
            int32_t w, h;
        } sizes[] = {{24, 24},
                     {table.Width(k), table.Height(k)},
                     {37, 29},
                     {29, 41},
                     {2 * table.Width(k), 2 * table.Height(k)}};
        for (const auto& s : sizes) {
            // Bits 0 and 1 of flip are passed as the two mirror flags, so 0 to 3 covers no
            // mirroring, each mirror alone, and both.
            for (int flip = 0; flip < 4; ++flip) {
                const std::string what = name + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " flip " +
                                         std::to_string(flip);
                TDib d{};
                // A 3-pixel white margin on every side lets a stray pixel outside the box show up,
                // and gives the flood fill a start point at (0,0) that lies outside the outline.
                DibCreate24(d, s.w + 6, s.h + 6);
                DibFillRect(d, 0, 0, d.Width, d.Height, kWhite);
                const TRect r{3, 3, 3 + s.w, 3 + s.h};
                ASSERT_TRUE(table.Draw(k, d, r, flip & 1, flip & 2)) << what;
                // Starts inverted (left at the width, right at -1), so the first cut-colour pixel
                // sets all four edges. Right and Bottom then hold the last pixel, inclusive.
                TRect drawn{d.Width, d.Height, -1, -1};
                for (int32_t y = 0; y < d.Height; ++y)
                    for (int32_t x = 0; x < d.Width; ++x) {
                        const TColor c = DibGetPixel(d, x, y);
                        const bool inBox = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                        EXPECT_TRUE(c == kWhite || (inBox && c == kCutColour)) << what << " at " << x << "," << y;
                        if (c != kCutColour) continue;
                        drawn = {std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x),
                                 std::max(drawn.Bottom, y)};
                    }
                // The outline fills most of its box.
                EXPECT_GE(4 * (drawn.Right - drawn.Left + 1), 3 * s.w) << what;
                // Because the edges are inclusive, the span is Right - Left + 1. For a 24-pixel
                // box, each check needs a span of at least 18 pixels.
                EXPECT_GE(4 * (drawn.Bottom - drawn.Top + 1), 3 * s.h) << what;
                TRect bounds;
                DibFloodFill(d, 0, 0, kOutside, false, bounds);
                // For a 37x29 box, the pixel tested is (3 + 18, 3 + 14) = (21, 17). It stays white
                // only if the outline kept the fill out.
                EXPECT_EQ(DibGetPixel(d, r.Left + s.w / 2, r.Top + s.h / 2), kWhite) << what;
                DibFree(d);
            }
        }
    }
}

// ---- files refused whole ---------------------------------------------------

// A shape file of the pictures, picture i with the nominal size 40 + i by
// 50 + i.
std::vector<uint8_t> FileOf(const std::vector<std::vector<uint8_t>>& pictures) {
    // Layout: eight magic bytes, the count at byte 8, a zero-filled directory, then the pictures
    // in order. Picture 2, for example, gets the nominal size 42 by 52.
    const int n = static_cast<int>(pictures.size());
    std::vector<uint8_t> f(kShapeDataMagic, kShapeDataMagic + 8);
    f.resize(static_cast<size_t>(kShapeDirectoryOffset + n * kShapeEntrySize), 0);
    Set32(f, 8, n);
    for (int i = 0; i < n; ++i) {
        const auto& pic = pictures[static_cast<size_t>(i)];
        // The offset is the file's length before the picture is appended, so each entry points at
        // its own copy and the pictures follow one another with no gaps.
        Set32(f, Entry(i), static_cast<int32_t>(f.size()));
        Set32(f, Entry(i) + 4, static_cast<int32_t>(pic.size()));
        Set32(f, Entry(i) + 8, 40 + i);
        Set32(f, Entry(i) + 12, 50 + i);
        f.insert(f.end(), pic.begin(), pic.end());
    }
    return f;
}

// A valid file of n pictures for the cases below to spoil.
std::vector<uint8_t> Pictures(int n) {
    // A 100x100 triangle drawn with a cut-colour pen: the smallest picture the loader accepts,
    // repeated n times.
    TEmfWriter w(100, 100);
    w.CreatePen(1, emr::PenSolid, 1, kCutColour);
    w.Select(1);
    w.Poly(emr::Polygon16, {{10, 10}, {90, 10}, {50, 90}});
    return FileOf(std::vector<std::vector<uint8_t>>(static_cast<size_t>(n), w.Finish()));
}

TEST_F(ShapeDataFile, MalformedFilesAreRefusedWhole) {
    const auto valid = Pictures(3);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Copies the valid file and overwrites one 32-bit field, so each case spoils exactly one
    // thing.
    auto patched = [&](const char* name, size_t at, int32_t v) {
        auto b = valid;
        Set32(b, at, v);
        cases.push_back({name, b});
    };
    auto text = [&](const char* name, const char* magic) {
        auto b = valid;
        std::memcpy(b.data(), magic, 8);
        cases.push_back({name, b});
    };
    cases.push_back({"empty file", {}});
    cases.push_back({"magic alone", {valid.begin(), valid.begin() + 8}});
    // The magic must match byte for byte, so case, the trailing blank and the version digits all
    // count.
    text("lower-case magic", "px61dat ");
    text("magic without its blank", "PX61DAT\0");
    text("other version", "PX60DAT ");
    patched("count -1", 8, -1);
    patched("count 41", 8, 41);
    // A complete, consistent directory of 41 entries is still refused, so 41 is over the limit
    // itself. The test further down shows that 40 loads.
    cases.push_back({"41 whole entries", Pictures(41)});
    patched("count of a huge directory", 8, 0x7FFFFFFF);
    // The file ends 20 bytes into entry 2, in the middle of the directory.
    cases.push_back({"directory cut short", {valid.begin(), valid.begin() + static_cast<long>(Entry(2)) + 20}});
    patched("negative offset", Entry(1), -4);
    patched("offset past the end", Entry(1), static_cast<int32_t>(valid.size()) + 1);
    // Entry 2's picture is the last in the file, so one more byte of size runs it exactly one byte
    // past the end.
    patched("picture running past the end", Entry(2) + 4, Get32(valid, Entry(2) + 4) + 1);
    patched("negative size", Entry(0) + 4, -1);
    // This offset plus any of these picture sizes is larger than the biggest int32.
    patched("offset and size overflowing 32 bits", Entry(0), 0x7FFFFFF0);
    patched("zero width", Entry(1) + 8, 0);
    patched("zero height", Entry(2) + 12, 0);
    patched("negative width", Entry(0) + 8, -40);
    patched("width beyond any mask", Entry(0) + 8, 40000);

    // Each case loads a good file first, so a count of 0 afterwards shows that a refused file also
    // empties what the table held before.
    for (const Case& c : cases) {
        TShapeData table;
        ASSERT_TRUE(LoadShapeData(Write(valid), table).Ok());
        ASSERT_EQ(table.Count(), 3);
        RecordingHost host;
        const TShapeLoadResult r = LoadShapeData(Write(c.bytes), table, host);
        EXPECT_EQ(r.Error, ShapeDataError::InvalidFile) << c.name << ": " << r.Detail;
        EXPECT_EQ(table.Count(), 0) << c.name;
        // One message, with the same text for every kind of damage.
        EXPECT_EQ(host.Shown, std::vector<std::string>{"Invalid DAT file!"}) << c.name;
        EXPECT_EQ(host.Flags, std::vector<int32_t>{kMsgIconWarning}) << c.name;  // the exclamation mark
    }
}

TEST_F(ShapeDataFile, MissingFileLeavesAnEmptyTable) {
    TShapeData table;
    ASSERT_TRUE(LoadShapeData(Write(Pictures(3)), table).Ok());
    RecordingHost host;
    // A missing file also clears the table, and its message names the file.
    const TShapeLoadResult r = LoadShapeData(dir_ / "absent.dat", table, host);
    EXPECT_EQ(r.Error, ShapeDataError::CannotOpen);
    EXPECT_EQ(table.Count(), 0);
    ASSERT_EQ(host.Shown.size(), 1u);
    EXPECT_NE(host.Shown[0].find("absent.dat"), std::string::npos);
}

// ---- pictures that fail, and what is allowed --------------------------------

// A picture that does not play ends the load there; those before it stay
// usable and the count says how many.
TEST_F(ShapeDataFile, BadPictureKeepsThoseBeforeIt) {
    auto f = Pictures(3);
    f[static_cast<size_t>(Get32(f, Entry(2))) + 40] = 'X';  // spoil the third picture's signature
    TShapeData table;
    RecordingHost host;
    const TShapeLoadResult r = LoadShapeData(Write(f), table, host);
    // A bad picture reports BadPicture with its entry index, not InvalidFile, and entries 0 and 1
    // stay loaded with their own sizes (41 is 40 + 1).
    EXPECT_EQ(r.Error, ShapeDataError::BadPicture);
    EXPECT_EQ(r.EntryIndex, 2);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Width(1), 41);
    EXPECT_EQ(host.Shown.size(), 1u);
    // An index at or past Count() draws nothing and returns false.
    EXPECT_FALSE(table.Draw(2, TDib{}, {0, 0, 10, 10}, false, false));
}

TEST_F(ShapeDataFile, ZeroSizedPictureIsABadPicture) {
    auto f = Pictures(3);
    // A picture with no bytes is judged as a picture, not as a broken directory, so even entry 0
    // leaves a count of 0.
    Set32(f, Entry(0) + 4, 0);
    TShapeData table;
    const TShapeLoadResult r = LoadShapeData(Write(f), table);
    EXPECT_EQ(r.Error, ShapeDataError::BadPicture);
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(ShapeDataFile, ReservedBytesSharedPicturesAFullAndAnEmptyDirectoryAreFine) {
    auto f = Pictures(3);
    for (int i = 0; i < 3; ++i)
        for (int b = 16; b < 32; ++b) f[Entry(i) + static_cast<size_t>(b)] = static_cast<uint8_t>(0xA0 + b);
    // Only the offset is shared; the size is unchanged because every picture here has the same
    // bytes, and the width and height stay entry 2's own.
    Set32(f, Entry(2), Get32(f, Entry(0)));  // entries 0 and 2 share their bytes
    TShapeData table;
    ASSERT_TRUE(LoadShapeData(Write(f), table).Ok());
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Width(2), 42);
    EXPECT_EQ(table.Height(2), 52);

    // 40 entries is the largest count that loads.
    ASSERT_TRUE(LoadShapeData(Write(Pictures(40)), table).Ok());
    EXPECT_EQ(table.Count(), 40);

    auto empty = f;
    // A count of 0 with directory and picture bytes still following it is a valid, empty file, and
    // no message is shown.
    Set32(empty, 8, 0);
    RecordingHost host;
    const TShapeLoadResult r = LoadShapeData(Write(empty), table, host);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(table.Count(), 0);  // the cut then has no picture to choose from
    EXPECT_TRUE(host.Shown.empty());
}

// ---- pictures as vector editors write them ---------------------------------

// An enhanced metafile the way an editor exports one: a comment, an
// anisotropic window over finer logical units, a saved state, the outline
// as a path of Beziers drawn by a pen from ExtCreatePen, then the state
// restored and the objects freed.
std::vector<uint8_t> EditorEmf() {
    // A window of 20000 logical units over a viewport of 1000 gives 20 units per pixel. The circle
    // centred at 10000 with radius 8000 becomes radius 400 around 500, and the pen width of 20
    // becomes one pixel.
    TEmfWriter w(1000, 1000);
    w.Record(emr::Comment, {4, 0x2B464D45u});
    w.Record(emr::SetMapMode, {emr::MapAnisotropic});
    w.Record(emr::SetWindowOrgEx, {0, 0});
    w.Record(emr::SetWindowExtEx, {20000, 20000});
    w.Record(emr::SetViewportOrgEx, {0, 0});
    w.Record(emr::SetViewportExtEx, {1000, 1000});
    w.Record(emr::SaveDC, {});
    w.Record(emr::SetBkMode, {1});
    w.Record(emr::SetMiterLimit, {4});
    w.Record(emr::ExtCreatePen, {1, 0, 0, 0, 0, emr::PenGeometric | emr::PenSolid, 20, emr::BrushSolid,
                                 static_cast<uint32_t>(kCutColour), 0, 0});
    w.Select(1);
    w.CreateBrush(2, emr::BrushSolid, kWhite);
    w.Select(2);
    w.Record(emr::BeginPath, {});
    w.MoveTo({18000, 10000});
    // Four Bezier segments of three points each. The control offset 4418 is about 0.5523 times the
    // radius of 8000, which makes each quarter close to a circular arc.
    w.Poly(emr::PolyBezierTo16, {{18000, 14418}, {14418, 18000}, {10000, 18000}, {5582, 18000}, {2000, 14418},
                                 {2000, 10000}, {2000, 5582}, {5582, 2000}, {10000, 2000}, {14418, 2000},
                                 {18000, 5582}, {18000, 10000}});
    w.Record(emr::CloseFigure, {});
    w.Record(emr::EndPath, {});
    w.PathCall(emr::StrokeAndFillPath);
    w.Record(emr::RestoreDC, {static_cast<uint32_t>(-1)});
    // A stock pen is selected before the two objects are deleted.
    w.Select(emr::StockObjectFlag | emr::BlackPen);
    w.Delete(1);
    w.Delete(2);
    return w.Finish();
}

// A placeable Windows metafile the way an editor exports one: window and
// map mode, a pen and a hollow brush, a rounded outline inside a saved
// state.
std::vector<uint8_t> EditorWmf() {
    mftest::TWmfWriter w(0, 0, 2000, 1600, 1440);
    w.Record(wmf::SetWindowOrg, {0, 0});
    w.Record(wmf::SetWindowExt, {1600, 2000});
    w.Record(wmf::SetMapMode, {emr::MapAnisotropic});
    w.Record(wmf::SetBkMode, {1});
    w.Record(wmf::SaveDC, {});
    w.Pen(emr::PenSolid, kCutColour);
    // A null brush leaves the rounded rectangle unfilled, so only its outline marks the shape.
    w.Brush(emr::BrushNull, 0);
    // WMF objects take table slots in the order they are created, so 0 is the pen and 1 the brush.
    w.Record(wmf::SelectObject, {0});
    w.Record(wmf::SelectObject, {1});
    w.Record(wmf::RoundRect, {400, 400, 1500, 1900, 100, 100});
    w.Record(wmf::RestoreDC, {-1});
    w.Record(wmf::DeleteObject, {0});
    w.Record(wmf::DeleteObject, {1});
    return w.Finish();
}

// Both load, and a cut with them gives every picture piece pixels of its
// own and leaves no outline pixel behind.
TEST_F(ShapeDataFile, EditorExportsLoadAndCut) {
    TShapeData table;
    const auto path = Write(FileOf({EditorEmf(), EditorWmf()}));
    const TShapeLoadResult r = LoadShapeData(path, table);
    ASSERT_TRUE(r.Ok()) << r.Detail;
    ASSERT_EQ(table.Count(), 2);

    // Three seeds give three different cuts of the same level, which places both pictures.
    for (uint32_t seed : {3u, 4u, 5u}) {
        TGameState game;
        TJigParams& jig = game.JigP;
        ASSERT_TRUE(testlevels::ApplyLevel(jig, 300, 300, 10, 3, 0));
        game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum) + 1, TPiece{});
        TCutResources res;
        res.ShapeDataPath = path;
        TRandom rng(seed);
        EXPECT_FALSE(CutJigsaw(game, rng, res, SilentHost()).Failed) << "seed " << seed;
        ASSERT_EQ(jig.PicNum, 4);
        const TDib& m = game.ImageSlots[IS_MASK];
        // The mask value that marks pixels belonging to a picture piece.
        const TColor pictureColour = 128 | kPictureMaskId << 16;
        for (int32_t k = 0; k < jig.PicNum; ++k) {
            // Picture pieces follow the TileNum ordinary tiles in Pieces, which is why the vector
            // is sized from TotalTileNum.
            const TPiece& p = game.Pieces[static_cast<size_t>(jig.TileNum + k)];
            int32_t pixels = 0;
            for (int32_t y = p.SrcY; y < p.SrcY + p.SrcH; ++y)
                for (int32_t x = p.SrcX; x < p.SrcX + p.SrcW; ++x) pixels += DibGetPixel(m, x, y) == pictureColour;
            // Most of the box: the outlines are round and fill it.
            EXPECT_GT(2 * pixels, p.SrcW * p.SrcH) << "seed " << seed << " picture piece " << k;
        }
        // No outline pixel in the cut colour may survive in the mask after the cut.
        for (int32_t y = 0; y < jig.ImageH; ++y)
            for (int32_t x = 0; x < jig.ImageW; ++x) ASSERT_NE(DibGetPixel(m, x, y), kCutColour) << x << "," << y;
    }
}

// A picture that plays but draws no closed outline in the cut colour would
// give its pieces no pixels: it is refused like a bad entry.
TEST_F(ShapeDataFile, PictureWithoutAClosedCutColourOutlineIsRefused) {
    // Each damaged picture follows a good one, so the error must name entry 1 and the count must
    // keep the good entry.
    const struct {
        const char* name;
        std::function<void(TEmfWriter&)> draw;
    } cases[] = {
        {"an outline in black", [](TEmfWriter& w) { w.Poly(emr::Polygon16, {{10, 10}, {90, 10}, {50, 90}}); }},
        {"an open outline",
         [](TEmfWriter& w) {
             w.CreatePen(1, emr::PenSolid, 1, kCutColour);
             w.Select(1);
             w.Poly(emr::Polyline16, {{10, 10}, {90, 10}, {50, 90}});
         }},
        {"an outline with no inside",
         [](TEmfWriter& w) {
             w.CreatePen(1, emr::PenSolid, 1, kCutColour);
             w.Select(1);
             w.Poly(emr::Polygon16, {{10, 10}, {90, 90}});
         }},
        {"an outline beside the frame",
         [](TEmfWriter& w) {
             w.CreatePen(1, emr::PenSolid, 1, kCutColour);
             w.Select(1);
             // The triangle lies wholly at negative x, outside the 100x100 frame, so nothing of it
             // lands in the box.
             w.Poly(emr::Polygon16, {{-90, 10}, {-10, 10}, {-50, 90}});
         }},
        {"nothing at all", [](TEmfWriter& w) { w.CreatePen(1, emr::PenSolid, 1, kCutColour); }},
    };
    for (const auto& c : cases) {
        TEmfWriter w(100, 100);
        c.draw(w);
        TEmfWriter good(100, 100);
        good.CreatePen(1, emr::PenSolid, 1, kCutColour);
        good.Select(1);
        good.Poly(emr::Polygon16, {{10, 10}, {90, 10}, {50, 90}});
        TShapeData table;
        RecordingHost host;
        const TShapeLoadResult r = LoadShapeData(Write(FileOf({good.Finish(), w.Finish()})), table, host);
        EXPECT_EQ(r.Error, ShapeDataError::BadPicture) << c.name;
        EXPECT_EQ(r.EntryIndex, 1) << c.name;
        EXPECT_NE(r.Detail.find("closed outline"), std::string::npos) << c.name << ": " << r.Detail;
        EXPECT_EQ(table.Count(), 1) << c.name;
        EXPECT_EQ(host.Shown.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace px

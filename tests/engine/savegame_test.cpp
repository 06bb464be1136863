#include "engine/savegame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/piecegrid_bytes.h"
#include "engine/piecetable.h"
#include "support/hostile_pictures.h"
#include "support/levels.h"
#include "support/vmpeak.h"
#include "engine/memcheck.h"
#include "engine/savegame_file.h"
#include "engine/section.h"
#include "imaging/picture.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using recordbytes::GetI32LE;
using recordbytes::PutI32LE;

// ---- Fixture: a small game made by the real cut ---------------------------------

constexpr int32_t kW = 200;
constexpr int32_t kH = 150;

struct TGameSpec {
    int32_t Seed = 4242;
    int32_t Level = 9;
    uint8_t Border = 2;  // with the frame piece
    uint8_t Shape = 0;
};

TGameState MakeGame(const TGameSpec& spec = {}) {
    TGameState game;
    TJigParams& jig = game.JigP;
    jig.Rotate = 1;
    jig.SideNum = 1;
    jig.ThumbEnd = {77, 0};
    EXPECT_TRUE(testlevels::ApplyLevel(jig, kW, kH, spec.Level, spec.Shape, spec.Border));
    game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum) + 1, TPiece{});
    TRandom rng(static_cast<uint32_t>(spec.Seed));
    jig.GameSeed = spec.Seed;
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    EXPECT_FALSE(CutJigsaw(game, rng, res, SilentHost()).Failed);

    TDib& pic = game.ImageSlots[IS_PIC];
    DibCreate24(pic, kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            DibSetPixel(pic, x, y, static_cast<TColor>((x * 7) ^ (y * 13) ^ (x * y)) & 0xFFFFFF);

    // Play fields as a game in progress has them: turned pieces in every
    // window, two joined pieces, a selection.
    const int32_t n = jig.TotalTileNum;
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.Group = i;
        p.Win = static_cast<uint8_t>(i % kPieceWindows);
        p.Rot = static_cast<uint8_t>(i % 4);
        p.Selected = i % 5 == 0;
        ComputePieceSourceRect(jig, p);
        p.X = 10 + 7 * i;
        p.Y = 20 + 3 * i;
    }
    game.Pieces[1].Group = 0;
    game.Play.WeightPiece = 2;
    SortGroupOrder(game);
    return game;
}

TSaveContext MakeContext(const TDib& thumb) {
    TSaveContext ctx;
    ctx.JigName = "Caf\xC3\xA9 at dawn \xE2\x82\xAC";  // "Café at dawn €"
    ctx.Bkg.lBkg = 0x102030;
    ctx.Bkg.Copied = {7, -9};
    ctx.Bkg.WinBkg = {0x989898, 12, 0xFFFFFF, 0, 17, 0x00ABCDEF};
    ctx.PlaySettings = {1, 0, 1, 4, 0, 4, 1, 1};
    ctx.Pockets[0] = {0, 1, 100, 50, 399, 349, 0, 12};
    ctx.Pockets[1] = {0, 0, -10000, -10000, -10000, -10000, 0, 0};
    ctx.Pockets[2] = {0, 1, 5, 6, 7, 8, 30, 0};
    ctx.Pockets[3] = {0, 0, 0, 0, 0, 0, 0, 0};
    ctx.Thumbnail = &thumb;
    const std::string info = "A quiet harbour.\r\nSecond line.\r\n";
    ctx.InfoText.assign(info.begin(), info.end());
    return ctx;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<uint8_t> PieceBytes(const TGameState& g) {
    std::vector<uint8_t> out(static_cast<size_t>(g.JigP.TotalTileNum) * kPieceSize);
    for (int32_t i = 0; i < g.JigP.TotalTileNum; ++i)
        WritePiece(g.Pieces[static_cast<size_t>(i)], out.data() + static_cast<size_t>(i) * kPieceSize);
    return out;
}

// The same without EdgeSlot and EdgeBits, which the relief build sets.
std::vector<uint8_t> PieceBytesWithoutEdges(const TGameState& g) {
    std::vector<uint8_t> out = PieceBytes(g);
    for (size_t at = 0; at < out.size(); at += kPieceSize) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 64), 8, 0);
    return out;
}

bool SamePixels(const TDib& a, const TDib& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.BytesPerPixel != b.BytesPerPixel) return false;
    for (int32_t y = 0; y < a.Height; ++y)
        if (std::memcmp(DibScanLine(a, y), DibScanLine(b, y), static_cast<size_t>(a.Width) * a.BytesPerPixel) != 0)
            return false;
    return true;
}

// The blue bytes of two masks, the pieces' ids, are equal.
bool SameIds(const TDib& a, const TDib& b) {
    if (a.Width != b.Width || a.Height != b.Height) return false;
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (DibPixelPtr(a, x, y)[0] != DibPixelPtr(b, x, y)[0]) return false;
    return true;
}

// Where the fields of a saved game's bytes lie.
struct TLayout {
    int32_t NameLen;
    size_t Record;
    int32_t StateOffset;
    size_t Piece(int32_t i) const { return static_cast<size_t>(StateOffset) + 44 + static_cast<size_t>(i) * kPieceSize; }
};
TLayout LayoutOf(const std::vector<uint8_t>& b) {
    TLayout l;
    l.NameLen = GetI32LE(b.data() + 17);
    l.Record = 21 + static_cast<size_t>(l.NameLen);
    l.StateOffset = GetI32LE(b.data() + 13);
    return l;
}

struct TRecordingHost : TEngineHost {
    std::vector<std::string> Messages;
    int Steps = 0;
    bool PanelShown = false;
    int32_t ShowMessage(const std::string& text, int32_t) override {
        Messages.push_back(text);
        return kIdOk;
    }
    void StepProgress() override { ++Steps; }
    void ShowProgress(const std::string&, int32_t) override { PanelShown = true; }
    void HideProgress() override { PanelShown = false; }
};

class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("parvex-savegame-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        DibCreate24(thumb_, 20, 15);
        for (int32_t x = 0; x < 20; ++x) DibSetPixel(thumb_, x, x % 15, 0x3366CC);
    }
    void TearDown() override {
        DibFree(thumb_);
        fs::remove_all(dir_);
    }
    fs::path Path(const std::string& name) const { return dir_ / name; }
    std::vector<fs::path> FilesIn() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename());
        return files;
    }
    TSaveOutcome Save(const TGameState& game, const TSaveContext& ctx, const fs::path& path, bool autoSave = false,
                      const fs::path& autoSavePath = {}, TSaveFileSystem* fsys = nullptr) {
        TSaveRequest req{path, autoSave, autoSavePath};
        return SaveGame(game, ctx, req, flags_, host_, fsys ? *fsys : DiskFileSystem());
    }

    fs::path dir_;
    TDib thumb_;
    TSaveFlags flags_{true, true};
    TRecordingHost host_;
};

// ---- Round trip -------------------------------------------------------------------

TEST_F(SaveGameTest, SaveThenLoadGivesTheSameGame) {
    const TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(game, ctx, Path("a.sv8")).Ok()) << (host_.Messages.empty() ? "" : host_.Messages[0]);
    EXPECT_FALSE(flags_.bModified);
    EXPECT_FALSE(flags_.bAutoModified);

    TLoadedGame loaded;
    TRecordingHost host;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), TReliefOptions{1, 1}, loaded, host), TLoadError::None);
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(host.Steps, LoadProgressSteps(true, true));
    EXPECT_FALSE(host.PanelShown);
    // The relief is made for the player's options, in every turn.
    EXPECT_EQ(loaded.Relief.WoodWidth, 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(loaded.Game.ReliefMaps.HasBorder(i));
    for (int i = 1; i < 4; ++i) EXPECT_NE(loaded.Game.ReliefMaps.ShadePlane(i), nullptr);

    const TGameState& g = loaded.Game;
    TJigParams expect = game.JigP;
    expect.SideNum = 1;
    expect.JigSide = 0;
    expect.ThumbEnd = {g.JigP.ThumbEnd[0], 0};
    EXPECT_EQ(g.JigP, expect);
    EXPECT_GT(g.JigP.ThumbEnd[0], 21 + 120);
    EXPECT_EQ(PieceBytesWithoutEdges(g), PieceBytesWithoutEdges(game));
    EXPECT_EQ(g.Play.WeightPiece, 2);
    EXPECT_TRUE(SamePixels(g.ImageSlots[IS_PIC], game.ImageSlots[IS_PIC]));
    // The mask comes back with its ids; its shades are made anew.
    EXPECT_TRUE(SameIds(g.ImageSlots[IS_MASK], game.ImageSlots[IS_MASK]));
    // The draw order is rebuilt: ascending by group, every piece once.
    ASSERT_GE(g.GroupOrder.size(), static_cast<size_t>(g.JigP.TotalTileNum));
    for (int32_t i = 1; i < g.JigP.TotalTileNum; ++i)
        EXPECT_LE(g.GroupOrder[static_cast<size_t>(i) - 1].Group, g.GroupOrder[static_cast<size_t>(i)].Group);

    EXPECT_EQ(loaded.Header.JigName, ctx.JigName);
    EXPECT_EQ(loaded.Bkg, ctx.Bkg);
    EXPECT_EQ(loaded.PlaySettings, ctx.PlaySettings);
    EXPECT_EQ(loaded.Pockets, ctx.Pockets);
    EXPECT_EQ(loaded.InfoText, ctx.InfoText);
    ASSERT_TRUE(loaded.Header.Thumbnail);
    EXPECT_EQ(loaded.Header.Thumbnail->Width, 20);
    EXPECT_EQ(loaded.Header.Thumbnail->Height, 15);

    // The browser's header reader agrees with the loader.
    TSavedGameHeader header;
    ASSERT_EQ(ReadSavedGameHeader(Path("a.sv8"), header), TLoadError::None);
    EXPECT_EQ(header.JigP, g.JigP);
    EXPECT_EQ(header.JigName, ctx.JigName);
    EXPECT_EQ(header.StateOffset, LayoutOf(ReadAll(Path("a.sv8"))).StateOffset);
}

TEST_F(SaveGameTest, FileLayoutAndByteIdenticalWholeSaves) {
    const TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(game, ctx, Path("one.sv8")).Ok());
    ASSERT_TRUE(Save(game, ctx, Path("two.sv8")).Ok());
    const std::vector<uint8_t> one = ReadAll(Path("one.sv8"));
    EXPECT_EQ(one, ReadAll(Path("two.sv8")));

    ASSERT_GT(one.size(), 200u);
    EXPECT_EQ(std::string(one.begin(), one.begin() + 9), "PARSLV7.2");
    EXPECT_EQ(GetI32LE(one.data() + 9), game.JigP.GameSeed);
    const TLayout l = LayoutOf(one);
    // "Café at dawn €" in Windows-1252 with its NUL.
    const std::string name = "Caf\xE9 at dawn \x80";
    ASSERT_EQ(l.NameLen, static_cast<int32_t>(name.size() + 1));
    EXPECT_EQ(std::string(one.begin() + 21, one.begin() + 21 + l.NameLen), name + '\0');
    uint8_t record[kJigParamsSize];
    WriteJigParams(game.JigP, record);
    EXPECT_EQ(0, std::memcmp(one.data() + l.Record, record, kJigParamsSize));
    // The thumbnail section: key 0x2E without rotation, so "BM" is 'B' ^ 0x2E, 'M' ^ 0x2E.
    const size_t thumb = l.Record + kJigParamsSize;
    EXPECT_EQ(one[thumb + 4], 'B' ^ 0x2E);
    EXPECT_EQ(one[thumb + 5], 'M' ^ 0x2E);
    // Thumbnail, picture and mask are the BMP files the picture encoder
    // makes, each XOR its key.
    size_t at = thumb;
    const std::pair<const TDib*, uint8_t> pictures[] = {
        {&thumb_, 0x2E}, {&game.ImageSlots[IS_PIC], 0x4F}, {&game.ImageSlots[IS_MASK], 0xA6}};
    for (const auto& [dib, key] : pictures) {
        const std::vector<uint8_t> bmp = EncodeBmp(*dib);
        ASSERT_EQ(GetI32LE(one.data() + at), static_cast<int32_t>(bmp.size()));
        for (size_t i = 0; i < bmp.size(); ++i) ASSERT_EQ(one[at + 4 + i] ^ key, bmp[i]) << i;
        at += 4 + bmp.size();
    }
    EXPECT_EQ(GetI32LE(one.data() + at), static_cast<int32_t>(ctx.InfoText.size()));
    EXPECT_EQ(one[at + 4], 'A' ^ 0x0D);
    EXPECT_EQ(static_cast<int32_t>(at + 4 + ctx.InfoText.size()), l.StateOffset);
    // The play state, then the trailer at the very end.
    const int32_t n = game.JigP.TotalTileNum;
    ASSERT_EQ(static_cast<int64_t>(one.size()), l.StateOffset + PlayStateSize(n));
    EXPECT_EQ(GetI32LE(one.data() + l.StateOffset + 8), 0x102030);  // lBkg after the two copied fields
    EXPECT_EQ(one[static_cast<size_t>(l.StateOffset) + 36 + 7], 1);  // bClickToDrag
    const size_t pockets = l.Piece(n);
    EXPECT_EQ(one[pockets], 0);      // reserved
    EXPECT_EQ(one[pockets + 1], 1);  // visible
    EXPECT_EQ(GetI32LE(one.data() + pockets + 2), 100);
    EXPECT_EQ(GetI32LE(one.data() + pockets + 22), 12);
    const size_t trailer = pockets + 4 * 26;
    EXPECT_EQ(GetI32LE(one.data() + trailer), 56010);
    EXPECT_EQ(GetI32LE(one.data() + trailer + 4), 2);
    EXPECT_TRUE(std::all_of(one.begin() + static_cast<std::ptrdiff_t>(trailer) + 8, one.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SaveGameTest, AFileWithoutTrailerLoadsWithoutWeight) {
    const TGameState game = MakeGame();
    ASSERT_TRUE(Save(game, MakeContext(thumb_), Path("a.sv8")).Ok());
    std::vector<uint8_t> bytes = ReadAll(Path("a.sv8"));
    bytes.resize(bytes.size() - 264);
    WriteAll(Path("a.sv8"), bytes);
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None);
    EXPECT_EQ(loaded.Game.Play.WeightPiece, -1);
    EXPECT_EQ(PieceBytes(loaded.Game), PieceBytes(game));
}

// Every piece of every style of cut lies inside the picture, so the loader's
// source-box check never refuses a real game.
TEST_F(SaveGameTest, EveryStyleOfCutLoadsBack) {
    TSaveContext ctx = MakeContext(thumb_);
    ctx.InfoText.clear();  // an empty section too
    for (uint8_t border = 0; border < 4; ++border) {
        for (const uint8_t shape : {0, 2, 3, 6, 7}) {
            SCOPED_TRACE(border * 10 + shape);
            const TGameState game = MakeGame({1000 + shape, 6, border, shape});
            ASSERT_TRUE(Save(game, ctx, Path("a.sv8")).Ok());
            TLoadedGame loaded;
            ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None);
            EXPECT_EQ(PieceBytes(loaded.Game), PieceBytes(game));
        }
    }
}

// Pictures other than the 24-bit bottom-up BMP a save writes (here a 32-bit
// thumbnail and a 32-bit picture) go through the decoder.
TEST_F(SaveGameTest, OtherBmpFormsAreDecoded) {
    TGameState game = MakeGame();
    TDib thumb32;
    DibCreate32(thumb32, 12, 9);
    DibSetPixel(thumb32, 3, 4, 0xABCDEF);
    TSaveContext ctx = MakeContext(thumb_);
    ctx.Thumbnail = &thumb32;
    TDib& pic = game.ImageSlots[IS_PIC];
    TDib pic32;
    DibCreate32(pic32, kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) DibSetPixel(pic32, x, y, DibGetPixel(pic, x, y));
    std::swap(pic, pic32);
    const bool saved = Save(game, ctx, Path("a.sv8")).Ok();
    std::swap(pic, pic32);
    ASSERT_TRUE(saved);
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None);
    EXPECT_TRUE(SamePixels(loaded.Game.ImageSlots[IS_PIC], pic));
    ASSERT_TRUE(loaded.Header.Thumbnail);
    EXPECT_EQ(loaded.Header.Thumbnail->Width, 12);
    TDib t;
    DibAttach(loaded.Header.Thumbnail.get(), t);
    EXPECT_EQ(DibGetPixel(t, 3, 4), 0xABCDEFu);
    DibFree(thumb32);
    DibFree(pic32);
}

// A mask saved without the strips on its right and bottom gets them, with
// no piece's id.
TEST_F(SaveGameTest, AMaskWithoutStripsGetsThem) {
    TGameState game = MakeGame();
    TDib& mask = game.ImageSlots[IS_MASK];
    TDib small;
    DibCreate24(small, kW, kH);
    DibCopyRect(small, 0, 0, kW, kH, mask, 0, 0);
    DibFree(mask);
    mask = small;
    ASSERT_TRUE(Save(game, MakeContext(thumb_), Path("a.sv8")).Ok());
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None) << host_.Messages.back();
    const TDib& m = loaded.Game.ImageSlots[IS_MASK];
    ASSERT_EQ(m.Width, kW + kMaskStrip);
    ASSERT_EQ(m.Height, kH + kMaskStrip);
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x)
            ASSERT_EQ(DibPixelPtr(m, x, y)[0], x < kW && y < kH ? DibPixelPtr(small, x, y)[0] : 0) << x << "," << y;
}

// ---- In place or whole ---------------------------------------------------------------

TEST_F(SaveGameTest, ASecondSaveOfTheSameGameRewritesOnlyThePlayState) {
    TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(game, ctx, Path("a.sv8")).Ok());
    const std::vector<uint8_t> before = ReadAll(Path("a.sv8"));
    const TLayout l = LayoutOf(before);

    game.Pieces[3].X += 55;
    game.Pieces[4].Win = MW_POCKET + 1;
    game.Play.WeightPiece = -1;
    // The picture changes too: an in-place save must not write it.
    DibSetPixel(game.ImageSlots[IS_PIC], 0, 0, 0x123456);
    flags_ = {true, true};
    const TSaveOutcome out = Save(game, ctx, Path("a.sv8"));
    ASSERT_TRUE(out.Ok());
    EXPECT_TRUE(out.InPlace);
    EXPECT_FALSE(flags_.bModified);
    EXPECT_FALSE(flags_.bAutoModified);

    const std::vector<uint8_t> after = ReadAll(Path("a.sv8"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + l.StateOffset, after.begin()));
    EXPECT_NE(before, after);
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None);
    EXPECT_EQ(PieceBytes(loaded.Game), PieceBytes(game));
    EXPECT_EQ(loaded.Game.Play.WeightPiece, -1);
}

TEST_F(SaveGameTest, AnotherGameInTheFileGetsAWholeWrite) {
    const TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(game, ctx, Path("ref.sv8")).Ok());
    const std::vector<uint8_t> reference = ReadAll(Path("ref.sv8"));

    // Each case leaves in the file something that is not this game, though
    // the magic and the seed match.
    struct TCase {
        const char* What;
        std::function<void()> Prepare;
    };
    const std::vector<TCase> cases = {
        // The play state has the same length: only the level record tells.
        {"same seed, another level of as many pieces",
         [&] {
             TGameState other = MakeGame({game.JigP.GameSeed, 8, 2, 0});
             ASSERT_EQ(other.JigP.TotalTileNum, game.JigP.TotalTileNum);
             ASSERT_TRUE(Save(other, ctx, Path("t.sv8")).Ok());
         }},
        {"same seed, another level",
         [&] {
             TGameState other = MakeGame({game.JigP.GameSeed, 5, 2, 0});
             ASSERT_NE(other.JigP.TotalTileNum, game.JigP.TotalTileNum);
             ASSERT_TRUE(Save(other, ctx, Path("t.sv8")).Ok());
         }},
        {"same seed and level, another jigsaw",
         [&] {
             TSaveContext renamed = ctx;
             renamed.JigName = "Another picture";
             ASSERT_TRUE(Save(game, renamed, Path("t.sv8")).Ok());
         }},
        {"no trailer",
         [&] {
             std::vector<uint8_t> b = reference;
             b.resize(b.size() - 264);
             WriteAll(Path("t.sv8"), b);
         }},
        {"bytes after the trailer",
         [&] {
             std::vector<uint8_t> b = reference;
             b.push_back(0);
             WriteAll(Path("t.sv8"), b);
         }},
        {"state offset off by one",
         [&] {
             std::vector<uint8_t> b = reference;
             PutI32LE(b.data() + 13, LayoutOf(b).StateOffset - 1);
             b.erase(b.begin() + 200);
             WriteAll(Path("t.sv8"), b);
         }},
        // Sections and play state where they belong, only the header's
        // offset wrong: written in place, the file would still not load.
        {"state offset field elsewhere",
         [&] {
             std::vector<uint8_t> b = reference;
             PutI32LE(b.data() + 13, LayoutOf(b).StateOffset + 4);
             WriteAll(Path("t.sv8"), b);
         }},
        {"not a saved game", [&] { WriteAll(Path("t.sv8"), std::vector<uint8_t>(5000, 'x')); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        c.Prepare();
        const TSaveOutcome out = Save(game, ctx, Path("t.sv8"));
        ASSERT_TRUE(out.Ok());
        EXPECT_FALSE(out.InPlace);
        EXPECT_EQ(ReadAll(Path("t.sv8")), reference);
    }
}

// ---- Failures ------------------------------------------------------------------------

// Wraps the disk and fails one chosen operation.
class TFailingFileSystem : public TSaveFileSystem {
public:
    enum TFail { kNone, kCreate, kWrite, kSync, kRename };
    TFail Fail = kNone;
    int FailOnWrite = 1;  // which write of a temporary file fails (1 = the first)

    // The first this many writes into a file opened in place fail; the
    // first of them after writing half its bytes, as a disk that fills up
    // or errs part-way does.
    int FailUpdateWrites = 0;

    std::unique_ptr<TSaveFile> OpenForUpdate(const fs::path& p, int& err) override {
        auto file = disk_.OpenForUpdate(p, err);
        return file ? std::make_unique<TUpdateFile>(std::move(file), *this) : nullptr;
    }
    std::unique_ptr<TSaveFile> OpenForRead(const fs::path& p, int& err) override { return disk_.OpenForRead(p, err); }
    // How many temporary files may be made before the rest are refused; -1
    // any number.
    int CreatesAllowed = -1;

    std::unique_ptr<TSaveFile> CreateTemp(const fs::path& target, fs::path& created, int& err) override {
        if (Fail == kCreate || (CreatesAllowed >= 0 && creates_++ >= CreatesAllowed)) {
            err = EACCES;
            return nullptr;
        }
        auto file = disk_.CreateTemp(target, created, err);
        return file ? std::make_unique<TFile>(std::move(file), *this) : nullptr;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        return Fail == kRename ? EXDEV : disk_.Rename(from, to);
    }
    int Remove(const fs::path& p) override { return disk_.Remove(p); }
    void SyncFolder(const fs::path& p) override { disk_.SyncFolder(p); }
    bool SameFile(const fs::path& a, const fs::path& b) override { return disk_.SameFile(a, b); }

private:
    struct TFile : TSaveFile {
        TFile(std::unique_ptr<TSaveFile> f, TFailingFileSystem& o) : file(std::move(f)), owner(o) {}
        int ReadAt(int64_t off, std::span<uint8_t> out) override { return file->ReadAt(off, out); }
        int WriteAt(int64_t off, std::span<const uint8_t> data) override {
            if (owner.Fail == kWrite && ++writes == owner.FailOnWrite) return ENOSPC;
            return file->WriteAt(off, data);
        }
        int Size(int64_t& s) override { return file->Size(s); }
        int Sync() override { return owner.Fail == TFailingFileSystem::kSync ? EIO : file->Sync(); }
        int Close() override { return file->Close(); }
        std::unique_ptr<TSaveFile> file;
        TFailingFileSystem& owner;
        int writes = 0;
    };
    struct TUpdateFile : TSaveFile {
        TUpdateFile(std::unique_ptr<TSaveFile> f, TFailingFileSystem& o) : file(std::move(f)), owner(o) {}
        int ReadAt(int64_t off, std::span<uint8_t> out) override { return file->ReadAt(off, out); }
        int WriteAt(int64_t off, std::span<const uint8_t> data) override {
            if (owner.updateWrites_++ >= owner.FailUpdateWrites) return file->WriteAt(off, data);
            if (owner.updateWrites_ == 1) file->WriteAt(off, data.first(data.size() / 2));
            return EIO;
        }
        int Size(int64_t& s) override { return file->Size(s); }
        int Sync() override { return file->Sync(); }
        int Close() override { return file->Close(); }
        std::unique_ptr<TSaveFile> file;
        TFailingFileSystem& owner;
    };
    int updateWrites_ = 0;
    int creates_ = 0;
    TSaveFileSystem& disk_ = DiskFileSystem();
};

// A save of the game the file holds rewrites its play state in place; when
// that write fails half-way, the file ends as the old one byte for byte, or
// as the whole new one, never as a mix that still loads.
TEST_F(SaveGameTest, AnInPlaceSaveThatFailsHalfWayLeavesTheOldFileOrTheNewOne) {
    const TSaveContext ctx = MakeContext(thumb_);
    TGameState game = MakeGame();
    ASSERT_TRUE(Save(game, ctx, Path("a.sv8")).Ok());
    const std::vector<uint8_t> old = ReadAll(Path("a.sv8"));
    for (auto& p : game.Pieces) p.X += 7;
    ASSERT_TRUE(Save(game, ctx, Path("new.sv8")).Ok());
    const std::vector<uint8_t> whole = ReadAll(Path("new.sv8"));
    fs::remove(Path("new.sv8"));

    struct TCase {
        const char* Name;
        int FailUpdateWrites;  // the half write, then the puts-back refused
        bool TempFails;
        bool EndsNew;
        bool SaysPartial;
    };
    const TCase cases[] = {
        {"put back at once", 1, true, false, false},
        {"put back after the whole write failed", 2, true, false, false},
        {"the whole write replaces it", 1, false, true, false},
        {"the disk refuses every write", 1000, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(Path("a.sv8"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
        TFailingFileSystem failing;
        failing.FailUpdateWrites = c.FailUpdateWrites;
        if (c.TempFails) failing.Fail = TFailingFileSystem::kCreate;
        flags_ = {true, true};
        host_.Messages.clear();
        const TSaveOutcome out = Save(game, ctx, Path("a.sv8"), false, {}, &failing);
        EXPECT_EQ(out.Ok(), c.EndsNew);
        EXPECT_FALSE(out.InPlace);
        EXPECT_EQ(flags_.bModified, !c.EndsNew);
        const std::vector<uint8_t> now = ReadAll(Path("a.sv8"));
        if (c.SaysPartial) {
            // Nothing could be written back: the player is told so.
            ASSERT_EQ(host_.Messages.size(), 1u);
            EXPECT_NE(host_.Messages[0].find("part of this save"), std::string::npos) << host_.Messages[0];
            EXPECT_NE(now, old);
            continue;
        }
        EXPECT_EQ(now, c.EndsNew ? whole : old);
        ASSERT_EQ(host_.Messages.size(), c.EndsNew ? 0u : 1u);
        if (!c.EndsNew) {
            EXPECT_EQ(host_.Messages[0].find("part of this save"), std::string::npos);
        }
        EXPECT_EQ(FilesIn(), std::vector<fs::path>{"a.sv8"});
    }
}

// The same for the autosave file a manual save refreshes: its rewrite fails
// half-way, the first try at putting it back fails too, and its copy of the
// new save cannot be made; it ends as it was, and still counts as behind.
TEST_F(SaveGameTest, AnAutosaveRefreshThatFailsHalfWayLeavesTheOldAutosave) {
    const TSaveContext ctx = MakeContext(thumb_);
    TGameState game = MakeGame();
    const fs::path autosave = Path("autosaved.sv8");
    ASSERT_TRUE(Save(game, ctx, autosave, true).Ok());
    const std::vector<uint8_t> old = ReadAll(autosave);
    for (auto& p : game.Pieces) p.Y += 5;
    TFailingFileSystem failing;
    failing.FailUpdateWrites = 2;
    failing.CreatesAllowed = 1;  // the manual save's own file, not the copy
    flags_ = {true, true};
    const TSaveOutcome out = Save(game, ctx, Path("mine.sv8"), false, autosave, &failing);
    ASSERT_TRUE(out.Ok());
    EXPECT_NE(out.AutoSaveError, TSaveError::None);
    EXPECT_EQ(ReadAll(autosave), old);
    EXPECT_TRUE(flags_.bAutoModified);
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("mine.sv8"), {}, loaded, host_), TLoadError::None);
    EXPECT_EQ(PieceBytes(loaded.Game), PieceBytes(game));
}

TEST_F(SaveGameTest, AFailedSaveKeepsTheOldFileAndTheFlags) {
    const TSaveContext ctx = MakeContext(thumb_);
    // The old file holds another game, so the save must write the whole file.
    ASSERT_TRUE(Save(MakeGame({99}), ctx, Path("a.sv8")).Ok());
    const std::vector<uint8_t> old = ReadAll(Path("a.sv8"));
    const TGameState game = MakeGame();

    struct TCase {
        TFailingFileSystem::TFail Fail;
        int OnWrite;
        TSaveError Expect;
    };
    const TCase cases[] = {
        {TFailingFileSystem::kCreate, 1, TSaveError::OpenFailed},
        {TFailingFileSystem::kWrite, 1, TSaveError::WriteFailed},   // the header
        {TFailingFileSystem::kWrite, 5, TSaveError::WriteFailed},   // inside the picture section
        {TFailingFileSystem::kWrite, 10, TSaveError::WriteFailed},  // the state offset
        {TFailingFileSystem::kWrite, 11, TSaveError::WriteFailed},  // the play state
        {TFailingFileSystem::kSync, 1, TSaveError::SyncFailed},
        {TFailingFileSystem::kRename, 1, TSaveError::RenameFailed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Fail) * 100 + c.OnWrite);
        TFailingFileSystem failing;
        failing.Fail = c.Fail;
        failing.FailOnWrite = c.OnWrite;
        flags_ = {true, true};
        host_.Messages.clear();
        const TSaveOutcome out = Save(game, ctx, Path("a.sv8"), false, {}, &failing);
        EXPECT_EQ(out.Error, c.Expect);
        EXPECT_TRUE(flags_.bModified);
        EXPECT_TRUE(flags_.bAutoModified);
        ASSERT_EQ(host_.Messages.size(), 1u);
        EXPECT_NE(host_.Messages[0].find("a.sv8"), std::string::npos);
        EXPECT_FALSE(host_.PanelShown);
        EXPECT_EQ(ReadAll(Path("a.sv8")), old);
        EXPECT_EQ(FilesIn(), std::vector<fs::path>{"a.sv8"});
    }
    // The same failures on a target that does not exist yet leave nothing.
    TFailingFileSystem failing;
    failing.Fail = TFailingFileSystem::kRename;
    EXPECT_FALSE(Save(game, ctx, Path("new.sv8"), false, {}, &failing).Ok());
    EXPECT_EQ(FilesIn(), std::vector<fs::path>{"a.sv8"});
    // A game without its thumbnail would make a file the browser cannot list.
    TSaveContext noThumb = ctx;
    noThumb.Thumbnail = nullptr;
    EXPECT_EQ(Save(game, noThumb, Path("new.sv8")).Error, TSaveError::NoThumbnail);
    EXPECT_EQ(FilesIn(), std::vector<fs::path>{"a.sv8"});
}

TEST_F(SaveGameTest, ReadOnlyTargetIsRefused) {
    const TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(MakeGame({99}), ctx, Path("a.sv8")).Ok());
    const std::vector<uint8_t> old = ReadAll(Path("a.sv8"));
    fs::permissions(Path("a.sv8"), fs::perms::owner_read | fs::perms::group_read);
    flags_ = {true, true};
    EXPECT_FALSE(Save(game, ctx, Path("a.sv8")).Ok());
    EXPECT_TRUE(flags_.bModified);
    EXPECT_EQ(ReadAll(Path("a.sv8")), old);
    EXPECT_EQ(FilesIn().size(), 1u);
}

// ---- The autosave file -------------------------------------------------------------------

TEST_F(SaveGameTest, AManualSaveRefreshesTheAutosaveFile) {
    const TSaveContext ctx = MakeContext(thumb_);
    TGameState game = MakeGame();
    const fs::path autosave = Path("autosaved.sv8");

    // The autosave file holds another game: it becomes a copy of the save.
    ASSERT_TRUE(Save(MakeGame({99}), ctx, autosave, true).Ok());
    flags_ = {true, true};
    TSaveOutcome out = Save(game, ctx, Path("mine.sv8"), false, autosave);
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(out.AutoSaveError, TSaveError::None);
    EXPECT_EQ(ReadAll(autosave), ReadAll(Path("mine.sv8")));
    EXPECT_FALSE(flags_.bModified);
    EXPECT_FALSE(flags_.bAutoModified);

    // Now it holds this game: both are rewritten in place.
    const std::vector<uint8_t> before = ReadAll(autosave);
    game.Pieces[0].Y += 9;
    flags_ = {true, true};
    out = Save(game, ctx, Path("mine.sv8"), false, autosave);
    ASSERT_TRUE(out.Ok());
    EXPECT_TRUE(out.InPlace);
    const std::vector<uint8_t> after = ReadAll(autosave);
    EXPECT_EQ(after, ReadAll(Path("mine.sv8")));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + LayoutOf(before).StateOffset, after.begin()));
    EXPECT_NE(before, after);
    EXPECT_EQ(FilesIn().size(), 2u);
}

TEST_F(SaveGameTest, WhichFlagsEachSaveClears) {
    const TSaveContext ctx = MakeContext(thumb_);
    const TGameState game = MakeGame();
    const fs::path autosave = Path("autosaved.sv8");

    // An autosave clears only the autosave flag.
    flags_ = {true, true};
    ASSERT_TRUE(Save(game, ctx, autosave, true, autosave).Ok());
    EXPECT_TRUE(flags_.bModified);
    EXPECT_FALSE(flags_.bAutoModified);
    // A manual save that writes the autosave file whole leaves the game
    // counted as unsaved; once that file holds this game, a manual save
    // rewrites it in place and the game counts as saved.
    fs::remove(autosave);
    for (int pass = 0; pass < 2; ++pass) {
        flags_ = {true, true};
        const TSaveOutcome out = Save(game, ctx, autosave, false, autosave);
        ASSERT_TRUE(out.Ok());
        EXPECT_EQ(out.InPlace, pass == 1);
        EXPECT_EQ(flags_.bModified, pass == 0);
        EXPECT_FALSE(flags_.bAutoModified);
    }
    // An autosave in place still leaves the game unsaved.
    flags_ = {true, true};
    ASSERT_TRUE(Save(game, ctx, autosave, true, autosave).InPlace);
    EXPECT_TRUE(flags_.bModified);
    // A manual save whose autosave refresh fails keeps the autosave flag.
    fs::remove(autosave);
    fs::create_directory(autosave);  // cannot be replaced by a file
    flags_ = {true, true};
    const TSaveOutcome out = Save(game, ctx, Path("mine.sv8"), false, autosave);
    ASSERT_TRUE(out.Ok());
    EXPECT_NE(out.AutoSaveError, TSaveError::None);
    EXPECT_FALSE(flags_.bModified);
    EXPECT_TRUE(flags_.bAutoModified);
}

TEST_F(SaveGameTest, LeftoverTemporaryFilesNeitherBlockNorLoseSaves) {
    const TSaveContext ctx = MakeContext(thumb_);
    const TGameState game = MakeGame();
    // A crashed save's leftover, under the name the old scheme used and ours.
    WriteAll(Path("parvex-1-1-1.svt"), {1, 2, 3});
    WriteAll(Path("parvex.svt"), {1, 2, 3});
    ASSERT_TRUE(Save(game, ctx, Path("autosaved.sv8"), true).Ok());
    ASSERT_TRUE(Save(game, ctx, Path("other.sv8")).Ok());

    // A save in progress (its temporary file open) survives the clean-up at
    // start; the leftover goes.
    fs::path inProgress;
    int err = 0;
    std::unique_ptr<TSaveFile> file = DiskFileSystem().CreateTemp(Path("x.sv8"), inProgress, err);
    ASSERT_TRUE(file);
    EXPECT_TRUE(IsSaveTempName(inProgress));
    EXPECT_EQ(RemoveStaleSaveTemps(dir_), 1);
    EXPECT_TRUE(fs::exists(inProgress));
    EXPECT_FALSE(fs::exists(Path("parvex-1-1-1.svt")));
    EXPECT_TRUE(fs::exists(Path("autosaved.sv8")));
    file->Close();
    EXPECT_EQ(RemoveStaleSaveTemps(dir_), 1);
    EXPECT_FALSE(fs::exists(inProgress));
}

// ---- Malformed files -----------------------------------------------------------------------

TEST_F(SaveGameTest, MalformedFilesAreRefusedWhole) {
    const TGameState game = MakeGame();
    const TSaveContext ctx = MakeContext(thumb_);
    ASSERT_TRUE(Save(game, ctx, Path("good.sv8")).Ok());
    const std::vector<uint8_t> good = ReadAll(Path("good.sv8"));
    const TLayout l = LayoutOf(good);
    const int32_t n = game.JigP.TotalTileNum;
    const size_t pockets = l.Piece(n);
    const size_t trailer = pockets + 4 * 26;
    auto setI32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) { PutI32LE(b.data() + at, v); };
    auto setI16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) { recordbytes::PutI16LE(b.data() + at, v); };
    const size_t total = l.Record + 52;  // TotalTileNum in the level record

    // A save whose mask is not the picture's size plus the strips.
    TGameState badMask = MakeGame();
    DibCreate24(badMask.ImageSlots[IS_MASK], kW + kMaskStrip, kH + 2);
    ASSERT_TRUE(Save(badMask, ctx, Path("mask.sv8")).Ok());
    const std::vector<uint8_t> wrongMask = ReadAll(Path("mask.sv8"));

    struct TCase {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
        TLoadError Expect;
    };
    const std::vector<TCase> cases = {
        {"wrong magic", [](auto& b) { b[8] = '3'; }, TLoadError::BadMagic},
        {"name length 0", [&](auto& b) { setI32(b, 17, 0); }, TLoadError::BadName},
        {"name length 300", [&](auto& b) { setI32(b, 17, 300); }, TLoadError::BadName},
        {"name without its NUL", [&](auto& b) { b[l.Record - 1] = 'x'; }, TLoadError::BadName},
        {"piece count 0", [&](auto& b) { setI32(b, total, 0); }, TLoadError::BadLevel},
        {"piece count 5000", [&](auto& b) { setI32(b, total, 5000); }, TLoadError::BadLevel},
        {"piece count inconsistent", [&](auto& b) { setI32(b, total, n - 1); }, TLoadError::BadStateLength},
        {"seed differs from the record", [&](auto& b) { setI32(b, 9, game.JigP.GameSeed + 1); }, TLoadError::BadLevel},
        {"picture size beyond the limit", [&](auto& b) { setI32(b, l.Record + 56, 40000); }, TLoadError::BadLevel},
        {"rotation 7", [&](auto& b) { b[l.Piece(3) + 13] = 7; }, TLoadError::BadPiece},
        {"window 9", [&](auto& b) { b[l.Piece(3) + 12] = 9; }, TLoadError::BadPiece},
        {"neighbour 9999", [&](auto& b) { setI16(b, l.Piece(3) + 112, 9999); }, TLoadError::BadPiece},
        {"source box beyond the picture", [&](auto& b) { setI32(b, l.Piece(3) + 32, kW - 1); }, TLoadError::BadPiece},
        {"position beyond the field", [&](auto& b) { setI32(b, l.Piece(3), 0x7FFFFFF0); }, TLoadError::BadPiece},
        {"turned piece in a game without turns", [&](auto& b) { b[l.Record + 84] = 0; }, TLoadError::BadPiece},
        {"background that is no colour", [&](auto& b) { setI32(b, static_cast<size_t>(l.StateOffset) + 12, -1); },
         TLoadError::BadBackground},
        {"mouse button 3", [&](auto& b) { b[static_cast<size_t>(l.StateOffset) + 36] = 3; }, TLoadError::BadPlaySettings},
        {"pocket visible 2", [&](auto& b) { b[pockets + 1] = 2; }, TLoadError::BadPocket},
        {"pocket turned round", [&](auto& b) { setI32(b, pockets + 10, 0); }, TLoadError::BadPocket},
        {"pocket scrolled beyond the field", [&](auto& b) { setI32(b, pockets + 18, (1 << 24) + 1); },
         TLoadError::BadPocket},
        {"trailer without its mark", [&](auto& b) { setI32(b, trailer, 1); }, TLoadError::BadTrailer},
        {"weighted piece beyond the table", [&](auto& b) { setI32(b, trailer + 4, n); }, TLoadError::BadWeightPiece},
        {"state offset elsewhere", [&](auto& b) { setI32(b, 13, l.StateOffset + 4); }, TLoadError::BadStateOffset},
        {"section beyond the end", [&](auto& b) { setI32(b, l.Record + 120, 0x7FFFFFFF); }, TLoadError::BadSection},
        {"thumbnail no picture", [&](auto& b) { b[l.Record + 124] ^= 0xFF; }, TLoadError::BadThumbnail},
        {"thumbnail 5000 pixels wide",
         [&](auto& b) {
             setI32(b, l.Record + 124 + 18, 5000);
             for (size_t i = 0; i < 4; ++i) b[l.Record + 124 + 18 + i] ^= 0x2E;
         },
         TLoadError::BadThumbnail},
        {"truncated state", [&](auto& b) { b.resize(b.size() - 300); }, TLoadError::BadStateLength},
        {"truncated in the pieces", [&](auto& b) { b.resize(l.Piece(2)); }, TLoadError::BadStateLength},
        {"truncated header", [&](auto& b) { b.resize(l.Record + 60); }, TLoadError::Truncated},
        {"wrong mask size", [&](auto& b) { b = wrongMask; }, TLoadError::BadMask},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        WriteAll(Path("bad.sv8"), bytes);
        TLoadedGame out;
        out.Header.JigName = "kept";
        TRecordingHost host;
        EXPECT_EQ(LoadSavedGame(Path("bad.sv8"), {}, out, host), c.Expect);
        EXPECT_EQ(out.Header.JigName, "kept");
        EXPECT_EQ(out.Game.Pieces.size(), 0u);
        // A file that is no saved game is passed over silently; damage is told.
        EXPECT_EQ(host.Messages.size(), c.Expect == TLoadError::BadMagic ? 0u : 1u);
    }
    TLoadedGame out;
    EXPECT_EQ(LoadSavedGame(Path("missing.sv8"), {}, out, host_), TLoadError::NotFound);
    TSavedGameHeader header;
    EXPECT_EQ(ReadSavedGameHeader(Path("missing.sv8"), header), TLoadError::NotFound);
}

// The browser shows a saved game's level choices from tables of eight
// shapes, four borders and two mixes: its header reader refuses a level
// whose choices are beyond them, before anything indexes with them.
TEST_F(SaveGameTest, HeaderReaderRefusesLevelChoicesBeyondTheOffers) {
    const TGameState game = MakeGame();
    ASSERT_TRUE(Save(game, MakeContext(thumb_), Path("good.sv8")).Ok());
    const std::vector<uint8_t> good = ReadAll(Path("good.sv8"));
    const size_t record = LayoutOf(good).Record;
    const struct {
        const char* What;
        size_t At;  // offset in the level record
        uint8_t Value;
    } cases[] = {{"rung 14", 80, 14},       {"rotation flag 2", 84, 2}, {"border style 4", 85, 4},
                 {"shape style 8", 86, 8},  {"mix 2", 87, 2},           {"fit flag 2", 88, 2}};
    TSavedGameHeader header;
    ASSERT_EQ(ReadSavedGameHeader(Path("good.sv8"), header), TLoadError::None);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        bytes[record + c.At] = c.Value;
        WriteAll(Path("bad.sv8"), bytes);
        TSavedGameHeader bad;
        EXPECT_EQ(ReadSavedGameHeader(Path("bad.sv8"), bad), TLoadError::BadLevel);
        EXPECT_EQ(bad.Thumbnail, nullptr);
    }
}

TEST_F(SaveGameTest, NegativeScrollOffsetsAreReadAsZero) {
    const TGameState game = MakeGame();
    TSaveContext ctx = MakeContext(thumb_);
    ctx.Pockets[0].ScrollX = -7;
    ctx.Pockets[2].ScrollY = std::numeric_limits<int32_t>::min();
    ctx.Pockets[3].ScrollX = 9;  // untouched
    ASSERT_TRUE(Save(game, ctx, Path("a.sv8")).Ok());
    TLoadedGame loaded;
    ASSERT_EQ(LoadSavedGame(Path("a.sv8"), {}, loaded, host_), TLoadError::None);
    const TPocketState want[] = {
        {0, 1, 100, 50, 399, 349, 0, 12}, ctx.Pockets[1], {0, 1, 5, 6, 7, 8, 30, 0}, ctx.Pockets[3]};
    for (int i = 0; i < kSavedPockets; ++i) EXPECT_EQ(loaded.Pockets[static_cast<size_t>(i)], want[i]) << i;
}

// ---- Few bytes, a huge game ----------------------------------------------------------

struct TMemoryHost : TRecordingHost {
    explicit TMemoryHost(int64_t available) : Available(available) {}
    int64_t AvailableMemory() override { return Available; }
    int64_t Available;
};

// A saved game of an 8192 x 8192 level whose picture and mask are RLE BMPs
// of "end of picture" only: some 250 bytes plus the play state, for a game
// that holds gigabytes once its pictures are decoded and turned.
std::vector<uint8_t> HugeSavedGame(const TSaveContext& ctx, TJigParams& jig) {
    EXPECT_TRUE(testlevels::ApplyLevel(jig, 8192, 8192, 13, 0, 0));
    jig.Rotate = 1;
    jig.SideNum = 1;
    jig.GameSeed = 77;
    TGameState game;
    game.JigP = jig;
    game.Pieces.assign(static_cast<size_t>(jig.TotalTileNum), TPiece{});
    std::vector<uint8_t> head(21 + 2 + kJigParamsSize);
    std::memcpy(head.data(), "PARSLV7.2", 9);
    PutI32LE(head.data() + 9, jig.GameSeed);
    PutI32LE(head.data() + 17, 2);
    head[21] = 'x';
    WriteJigParams(jig, head.data() + 23);
    std::ostringstream body;
    body.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const std::pair<std::vector<uint8_t>, uint8_t> sections[] = {
        {EncodeBmp(*ctx.Thumbnail), kSaveThumbnailKey},
        {hostile::EndOfPictureBmp(8192, 8192), kSavePictureKey},
        {hostile::EndOfPictureBmp(8192 + kMaskStrip, 8192 + kMaskStrip), kSaveMaskKey},
        {{}, kSaveInfoKey},
    };
    for (const auto& [payload, key] : sections) EXPECT_EQ(WriteSection(body, payload, key, false), TSectionError::None);
    const std::string text = body.str();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    PutI32LE(bytes.data() + 13, static_cast<int32_t>(bytes.size()));
    WritePlayState(game, ctx, bytes);
    return bytes;
}

// Its play state is checked before its pictures are decoded and turned, and
// a sound one is weighed against the free memory first.
TEST_F(SaveGameTest, AHugeGameOfFewBytesIsRefusedBeforeItIsMade) {
    const TSaveContext ctx = MakeContext(thumb_);
    TJigParams jig;
    const std::vector<uint8_t> good = HugeSavedGame(ctx, jig);
    const int64_t need = GameMemoryNeed(jig, TReliefOptions{});

    struct TCase {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
        TLoadError Expect;
    };
    const std::vector<TCase> cases = {
        {"play state cut short", [](auto& b) { b.resize(b.size() - 10); }, TLoadError::BadStateLength},
        {"a piece in window 9", [&](auto& b) { b[static_cast<size_t>(LayoutOf(b).Piece(0)) + 12] = 9; },
         TLoadError::BadPiece},
        {"state offset elsewhere", [&](auto& b) { PutI32LE(b.data() + 13, LayoutOf(b).StateOffset - 1); },
         TLoadError::BadStateOffset},
        {"sound, but more than is free", [](auto&) {}, TLoadError::NotEnoughMemory},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        WriteAll(Path("huge.sv8"), bytes);
        TMemoryHost host(int64_t{256} << 20);
        TLoadedGame out;
        const int64_t before = testmem::VirtualMemoryPeak();
        EXPECT_EQ(LoadSavedGame(Path("huge.sv8"), {}, out, host), c.Expect);
        EXPECT_LT(testmem::VirtualMemoryPeak() - before, int64_t{64} << 20);
        ASSERT_EQ(host.Messages.size(), 1u);
        if (c.Expect == TLoadError::NotEnoughMemory) {
            EXPECT_NE(host.Messages[0].find(MemoryShortageText({need, int64_t{256} << 20})), std::string::npos)
                << host.Messages[0];
        }
    }
    // Without relief only the picture and the mask are kept: 8192 rows of
    // 24576 bytes and 8197 rows of 24592, some 384 MiB.
    EXPECT_EQ(MemorySizeText(need), "384 MB");
}

// ---- The name's code page ----------------------------------------------------------------

TEST(SaveGameName, Windows1252BothWays) {
    // é and € map; ✓ and an emoji do not and become one '?' each, as does a
    // stray continuation byte.
    EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93 \xF0\x9F\x98\x80 \x80!"), "Caf\xE9 \x80 ? ? ?!");
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80 \x9F \x81"), "Caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8 \xEF\xBF\xBD");
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
    EXPECT_EQ(EncodeSaveName(std::string(300, 'a')).size(), 260u);
}

TEST_F(SaveGameTest, ALongNameIsShortenedToTheField) {
    TSaveContext ctx = MakeContext(thumb_);
    ctx.JigName = std::string(150, 'x') + std::string(150, 'y');
    ASSERT_TRUE(Save(MakeGame(), ctx, Path("a.sv8")).Ok());
    TSavedGameHeader header;
    ASSERT_EQ(ReadSavedGameHeader(Path("a.sv8"), header), TLoadError::None);
    EXPECT_EQ(header.JigName, ctx.JigName.substr(0, 260));
    // The next save of the same game still finds it the same.
    EXPECT_TRUE(Save(MakeGame(), ctx, Path("a.sv8")).InPlace);
}

}  // namespace
}  // namespace px

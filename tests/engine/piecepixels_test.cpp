// What drawing reads of every piece in every turn, pinned on real cuts of
// every shape and border style, with emboss and both border kinds, before and
// after joins, and after a save and a load. The hashes were taken from the
// whole-picture turned copies and relief maps that the compact layout
// replaced: any change in what the player sees, or in a saved file, shows
// here.
#include "engine/piecepixels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cutter.h"
#include "engine/openjigsaw.h"
#include "engine/piecetable.h"
#include "engine/relief.h"
#include "engine/savegame.h"
#include "engine/savegame_file.h"
#include "imaging/dib.h"
#include "support/levels.h"

namespace px {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kW = 150;
constexpr int32_t kH = 110;

struct THash {
    uint64_t V = 1469598103934665603ull;
    void Add(const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) V = (V ^ p[i]) * 1099511628211ull;
    }
    void Add(uint8_t b) { Add(&b, 1); }
};

// Every pixel of every piece's widened box in all four turns, as a renderer
// reads it: kind, and for the piece's own pixels colour and shade.
uint64_t DrawnHash(const TGameState& g, int32_t woodWidth) {
    THash h;
    TPieceRow row;
    const int32_t n = PieceCount(g);
    for (int32_t i = 0; i < n; ++i) {
        for (int r = 0; r < 4; ++r) {
            const TPiecePixels pixels(g, i, r);
            const TPieceRect& box = pixels.Box();
            const int32_t w = box.W + woodWidth;
            for (int32_t y = box.Y; y < box.Y + box.H + woodWidth; ++y) {
                pixels.ReadRow(box.X, y, w, row);
                for (int32_t x = 0; x < w; ++x) {
                    const size_t k = static_cast<size_t>(x);
                    h.Add(row.Kind[k]);
                    if (row.Kind[k] != kRowPiece) continue;
                    h.Add(&row.Colour[3 * k], 3);
                    h.Add(row.Shade[k]);
                }
            }
        }
    }
    return h.V;
}

bool CutGame(TGameState& game, uint8_t shape, uint8_t border) {
    game = TGameState{};
    TJigParams& jig = game.JigP;
    jig.Rotate = 1;
    jig.SideNum = 1;
    jig.ThumbEnd = {77, 0};
    if (!testlevels::ApplyLevel(jig, kW, kH, testlevels::LevelNear(kW, kH, shape, border, 40), shape, border))
        return false;
    if (!AllocPieceTable(game, jig.TotalTileNum + 1)) return false;
    TRandom rng(1000u + shape * 10u + border);
    jig.GameSeed = static_cast<int32_t>(rng.Seed());
    TCutResources res;
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    if (CutJigsaw(game, rng, res, SilentHost()).Failed) return false;
    TDib& pic = game.ImageSlots[IS_PIC];
    DibCreate24(pic, kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            DibSetPixel(pic, x, y, static_cast<TColor>((x * 7) ^ (y * 13) ^ (x * y * 5)) & 0xFFFFFF);
    PrepareRotatedImages(game, SilentHost());
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        p.Group = i;
        p.Rot = static_cast<uint8_t>(i % 4);
        if (HasFramePiece(jig) && i == n - 1) p.Rot = 0;
        ComputePieceSourceRect(jig, p);
        p.X = 3 * i;
        p.Y = 2 * i;
    }
    return true;
}

// Joins the group of q onto the group of p as a drop does: the seams are
// cleared against the groups as they were, then the movers take p's id.
void Join(TGameState& g, const TReliefOptions& relief, int32_t p, int32_t q) {
    const int32_t stayer = g.Pieces[static_cast<size_t>(p)].Group;
    const int32_t mover = g.Pieces[static_cast<size_t>(q)].Group;
    if (stayer == mover) return;
    const int32_t n = PieceCount(g);
    if (relief.WoodStyle != 0)
        for (int32_t j = 0; j < n; ++j)
            if (g.Pieces[static_cast<size_t>(j)].Group == mover) UpdateJoinEdges(g, relief, j, stayer);
    for (int32_t j = 0; j < n; ++j)
        if (g.Pieces[static_cast<size_t>(j)].Group == mover) g.Pieces[static_cast<size_t>(j)].Group = stayer;
}

// A fixed, varied series of joins: most pieces with some of their
// neighbours, through every neighbour slot, the frame included.
void JoinSome(TGameState& g, const TReliefOptions& relief) {
    const int32_t n = PieceCount(g);
    for (int32_t i = 0; i < n; ++i) {
        if (i % 4 == 3) continue;
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        for (int k = 0; k < 8; ++k) {
            const int16_t q = p.Nb[static_cast<size_t>(k)];
            if (q < 0 || q >= n || (i + k) % 3 == 0) continue;
            Join(g, relief, i, q);
        }
    }
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TGolden {
    uint8_t Shape, Border, Emboss, Wood;
    uint64_t Fresh;    // after the open's relief build
    uint64_t Joined;   // after a series of joins during play
    uint64_t Rebuilt;  // after the relief is built again over the joined groups
    uint64_t File;     // the saved game's bytes
};

// clang-format off
const TGolden kGolden[] = {
    {0, 0, 3, 2, 0x3686b3a5ae98d3e5ull, 0xa70b73feff1ac2edull, 0xa70b73feff1ac2edull, 0x9142fab74c932125ull},
    {0, 0, 1, 1, 0x1939f61fdcc32aa5ull, 0x91e45a787e19b627ull, 0x91e45a787e19b627ull, 0xeec2bffacd8c32cfull},
    {0, 1, 3, 2, 0x499d19a8072d858bull, 0xbb5168adfb378a39ull, 0xbb5168adfb378a39ull, 0x60a195750556a020ull},
    {0, 1, 1, 1, 0x30411f738f8c9933ull, 0xe7786d3e03a31109ull, 0xe7786d3e03a31109ull, 0x6a07a7707fa23679ull},
    {0, 2, 3, 2, 0xf36856b5a8cae2afull, 0xbbddf1e31736e71dull, 0x2b70eec51086dee5ull, 0x947561b8935e41f0ull},
    {0, 2, 1, 1, 0x3b609b8e3a5780ddull, 0x958ff9a748c1363cull, 0x5ac35823921ef5d3ull, 0x0ec27f656d62e102ull},
    {0, 3, 3, 2, 0x6894b920d7a6bfc7ull, 0xb81ea7ddc3fb8936ull, 0x3393292293748481ull, 0x1d5bc8c1e570628bull},
    {0, 3, 1, 1, 0x1170992b16ceffa9ull, 0x342fcf11bad24d12ull, 0xb831d1565b559703ull, 0x8f5b2cf6e6317d1dull},
    {1, 0, 3, 2, 0x2bf4695a6c039991ull, 0xff3074c1fa18dc03ull, 0xff3074c1fa18dc03ull, 0x893e830b8bae93b3ull},
    {1, 0, 1, 1, 0xfa364111a320def3ull, 0xd7e22a29f61c4f77ull, 0xd7e22a29f61c4f77ull, 0xe849fda978153fa2ull},
    {1, 1, 3, 2, 0x0323aed6f27975bfull, 0x3c51149586e30dc9ull, 0x3c51149586e30dc9ull, 0x5b4741c7228c6f6full},
    {1, 1, 1, 1, 0x193e7d98d51c8f65ull, 0x18485dca3e2e1761ull, 0x18485dca3e2e1761ull, 0xacf604b830970589ull},
    {1, 2, 3, 2, 0x9e2128dbcbf9cf75ull, 0x469d1e010083944bull, 0x4f1818ba1e3d27d7ull, 0xa199193c123f2fb6ull},
    {1, 2, 1, 1, 0x6f7023f4a11de699ull, 0x9fc0e2100bf6e4daull, 0xa621e20c6454a6a5ull, 0x32ec20275f8fdd62ull},
    {1, 3, 3, 2, 0x3cf3bad650f6d809ull, 0x357a035f5de71b0bull, 0x6842cc5aeb2da047ull, 0xea027ad180e0cd9cull},
    {1, 3, 1, 1, 0xfe1e14c696fba5c3ull, 0xc3c041103a908c78ull, 0x47f77f2e2209ab4bull, 0x4a81fcb5af5080ffull},
    {2, 0, 3, 2, 0x0fb162e8615e246full, 0x8e0027717f729e85ull, 0x8e0027717f729e85ull, 0x55891f461f0ad0f9ull},
    {2, 0, 1, 1, 0xed26237d1879aa39ull, 0x215d6642474c1fb1ull, 0x215d6642474c1fb1ull, 0x2d287fd68eeacc62ull},
    {2, 1, 3, 2, 0x2ac315a702bc697bull, 0x5962dd566521527dull, 0x5962dd566521527dull, 0xb4a3691fd3c7b4adull},
    {2, 1, 1, 1, 0x9a8d1b89f4769275ull, 0x2600dc30ba97cdb5ull, 0x2600dc30ba97cdb5ull, 0x5ebea5beb449f5e0ull},
    {2, 2, 3, 2, 0x1d6e935c1ea714e7ull, 0x7075dbd61a3332b2ull, 0xdeb0c56ac5e4290dull, 0xd19d9eb234165330ull},
    {2, 2, 1, 1, 0x6eeed2b984462bd7ull, 0x363eba0db260017full, 0xe2cc0f0c7f80025dull, 0x4bf1ba61ba2a5d30ull},
    {2, 3, 3, 2, 0xd71711ccdce53f45ull, 0x1fe72f23adb9e808ull, 0x89fcfdfdea1f76ddull, 0x5a8ad2dfe0b1d3cfull},
    {2, 3, 1, 1, 0xd0bffc072fa90d6full, 0x83cca20fda35dad4ull, 0x16b0bc446ae7f30bull, 0x62f21f5ab6d95d95ull},
    {3, 0, 3, 2, 0x17bd7613c6395463ull, 0x2f035b7f09bcbfdfull, 0x2f035b7f09bcbfdfull, 0x9d81308f36775066ull},
    {3, 0, 1, 1, 0xfaecfad5f980760dull, 0xd9860a0f8863c2cbull, 0xd9860a0f8863c2cbull, 0x91f8c5f64539bc6eull},
    {3, 1, 3, 2, 0xa94de2336d59b0adull, 0x92b9531fd419e3c5ull, 0x92b9531fd419e3c5ull, 0x6300f7be04a0e0a3ull},
    {3, 1, 1, 1, 0xaaeffe9c5b996a3full, 0xbbd83c4039ec1dd1ull, 0xbbd83c4039ec1dd1ull, 0xa3f60af93e553ef5ull},
    {3, 2, 3, 2, 0x2c7b271017c5af01ull, 0x248962c72183ab52ull, 0x2a6d39de56fbfc41ull, 0x69956f6f107ea63full},
    {3, 2, 1, 1, 0xd54dbce22ecec08full, 0x0ef4a248d0a4b5deull, 0x3969c702eb8cfe53ull, 0x48d24a6449c153ddull},
    {3, 3, 3, 2, 0xd0df707f515a76edull, 0x53aac20b54c71e97ull, 0x3f0ef8f5a0cb704bull, 0x2619693bcf2128c9ull},
    {3, 3, 1, 1, 0xf7e2d707ee3f5659ull, 0xfdcbab0ccc045cfbull, 0xf3dac96adcc774edull, 0xaa1ff63f43843077ull},
    {4, 0, 3, 2, 0x659e05f6f5c8a349ull, 0xd97189c3c53f581bull, 0xef284177a5fb205bull, 0x0191e4139b1e8c87ull},
    {4, 0, 1, 1, 0xd04fdde0fec03443ull, 0xff85437e5a3ea66dull, 0x047f53508cf3cd00ull, 0x830b2828f6468d11ull},
    {4, 1, 3, 2, 0x7f2b9c1c40227c3full, 0x7bf1dce4402a9277ull, 0x7bf1dce4402a9277ull, 0x57212c2ddb37b094ull},
    {4, 1, 1, 1, 0xa4f473c223b42e4bull, 0x564602e60408a047ull, 0x564602e60408a047ull, 0xf858169f3273bf55ull},
    {4, 2, 3, 2, 0x28c7c66ceef390bbull, 0x371efff94ca74175ull, 0xda99716c6f9e0fffull, 0x27e4abe4bda0b0b3ull},
    {4, 2, 1, 1, 0xecdc91a243ecfd1dull, 0xd7c391e1e909bbe8ull, 0xbdf88e4796546b07ull, 0xf2a2a2b0ac7dd289ull},
    {4, 3, 3, 2, 0x4a3b7560e857c411ull, 0x27dfbe56979c2455ull, 0x53a82755a8494ae3ull, 0x5c5c8dd2d076a078ull},
    {4, 3, 1, 1, 0xfce748b8dca41ca3ull, 0xd9b05fab0e2923b0ull, 0x60b157a6462eb528ull, 0xdf6972f46bf430c5ull},
    {5, 0, 3, 2, 0x621d8f4b66dca94full, 0x8a5b7e16ec5c77fbull, 0x8138eccf78c3fedbull, 0xb55c96fcdb4dfdcbull},
    {5, 0, 1, 1, 0xed1676274df002d7ull, 0x381962463db80867ull, 0xd63905b4e7056c90ull, 0xadaf4858469b5959ull},
    {5, 1, 3, 2, 0x0691e5927073717dull, 0x7c09df030d42c59dull, 0x7c09df030d42c59dull, 0x465baf2d0865418eull},
    {5, 1, 1, 1, 0x85bb9078e0c46381ull, 0x896b2dbd3351ccedull, 0x896b2dbd3351ccedull, 0x8272dde8dd868eeaull},
    {5, 2, 3, 2, 0x8ea87234acc52063ull, 0x89b0bc23515d7d88ull, 0x937e9b7562bdd237ull, 0x88aae8eba8bafe19ull},
    {5, 2, 1, 1, 0xecf43f7d3ac7f8f1ull, 0x02c145f1e7a328b0ull, 0x4d47edfa7f9b28e0ull, 0x17d114a2d801986full},
    {5, 3, 3, 2, 0x24a5a91b360d3afbull, 0x0e51374f391adbdeull, 0xcf4ff79b71c90eb7ull, 0x38aa4264ddf8af47ull},
    {5, 3, 1, 1, 0xe8a8fae31fe130b5ull, 0x3c9d45d0b0de52b7ull, 0x3d2701580e8578f1ull, 0xd4fffb891064abb2ull},
    {6, 0, 3, 2, 0xe863cdc7fa150185ull, 0x8294727199a0dbedull, 0x8294727199a0dbedull, 0xf0248645a626cd30ull},
    {6, 0, 1, 1, 0x23f13a598ceb20e7ull, 0x7e8dd47fc1ebc737ull, 0x7e8dd47fc1ebc737ull, 0x9bb0eb1c9c87bdf9ull},
    {6, 1, 3, 2, 0x8bb80242b9a91031ull, 0x9ae9a2d79b0523a5ull, 0x9ae9a2d79b0523a5ull, 0xb4883ba1764f19f9ull},
    {6, 1, 1, 1, 0x0c6ec9415ad9b62full, 0xa2d13165f9835f9dull, 0xa2d13165f9835f9dull, 0x7201458b6a3e49c3ull},
    {6, 2, 3, 2, 0x5a4669caa03973edull, 0x0e3fe73dbc841b16ull, 0xa5fa7cfdcc8c53e9ull, 0xdaf01ce54b96316dull},
    {6, 2, 1, 1, 0xc2492f67d35402cdull, 0x9042c04bd258f1a4ull, 0x3e58730ce7cf21e5ull, 0x54ae692ce18034dfull},
    {6, 3, 3, 2, 0x0c9978d41d858847ull, 0x80091f2f9419c95full, 0x9a701c1c4dd9b8afull, 0xeabefbb7098eea91ull},
    {6, 3, 1, 1, 0xd688de6f1191645bull, 0x9819d22ad187fbb1ull, 0x0154068e0ac0540full, 0x4d6eda15677162b7ull},
    {7, 0, 3, 2, 0xebebd6024cc57949ull, 0x9fda4d6a46d59e5full, 0x9fda4d6a46d59e5full, 0x4829d11664868c21ull},
    {7, 0, 1, 1, 0x5306dd0cb6ffa2f1ull, 0x293dd3b0a5985e49ull, 0x293dd3b0a5985e49ull, 0xb99521dcedd50bb5ull},
    {7, 1, 3, 2, 0xfb1a064bea123c49ull, 0x1d77a9539c3d0ea8ull, 0x1d77a9539c3d0ea8ull, 0x7b10b6de543d32cdull},
    {7, 1, 1, 1, 0xc8fc881b1865f21dull, 0x2fdd06c1e5688cfdull, 0x2fdd06c1e5688cfdull, 0xcccd82be6ebeaf95ull},
    {7, 2, 3, 2, 0xd31843c2a00ab3b5ull, 0x34fa8c16b8721646ull, 0x499770dfb0040d93ull, 0x00c0b2c65a137a77ull},
    {7, 2, 1, 1, 0x89942a28b6b4d213ull, 0x01b9b2eedae813fcull, 0xed9174b4604e348dull, 0xd011fca91921d8a4ull},
    {7, 3, 3, 2, 0xa21f8e4d1eac2297ull, 0x750ca44a9404b9c5ull, 0xa13814084f611075ull, 0x8ecbcc0b8858039bull},
    {7, 3, 1, 1, 0xb6c4c35111d184c7ull, 0x7daea56ebc6edc69ull, 0x995829ad46b6f3cfull, 0x9fb03ed0d6de2190ull},
    {0, 2, 2, 0, 0xb365b28039aec8a9ull, 0xb365b28039aec8a9ull, 0xb365b28039aec8a9ull, 0x8c596f851579ab1cull},
    {3, 3, 0, 1, 0x66910cfeff214081ull, 0x535229f8cb79655full, 0x74c215f371de1341ull, 0x33ea9c1d90932b28ull},
    {5, 1, 0, 2, 0x8482b6d28be25585ull, 0xaea34c1491c02c6dull, 0xaea34c1491c02c6dull, 0x2ebe3bdd8a049d9aull},
    {7, 2, 2, 1, 0xfd569bf1a0f0a485ull, 0x67d159cf64d457beull, 0x5248f079ed24eaf3ull, 0xf35f9e46d8ab157dull},
};
// clang-format on

TEST(PiecePixels, EveryCutDrawsAsBeforeInEveryTurn) {
    const fs::path dir = fs::temp_directory_path() / ("parvex-piecepixels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TDib thumb;
    DibCreate24(thumb, 20, 15);
    for (const TGolden& c : kGolden) {
        SCOPED_TRACE(::testing::Message() << "shape " << int{c.Shape} << " border " << int{c.Border} << " emboss "
                                          << int{c.Emboss} << " wood " << int{c.Wood});
        TGameState g;
        ASSERT_TRUE(CutGame(g, c.Shape, c.Border));
        TReliefOptions relief{c.Emboss, c.Wood};
        BuildReliefMaps(g, relief, SilentHost());
        const uint64_t fresh = DrawnHash(g, relief.WoodWidth);

        JoinSome(g, relief);
        const uint64_t joined = DrawnHash(g, relief.WoodWidth);

        ResetMaskRelief(g.ImageSlots[IS_MASK]);
        BuildReliefMaps(g, relief, SilentHost());
        const uint64_t rebuilt = DrawnHash(g, relief.WoodWidth);

        TSaveContext ctx;
        ctx.JigName = "golden";
        ctx.Thumbnail = &thumb;
        TSaveFlags flags;
        const fs::path path = dir / "g.sv8";
        ASSERT_TRUE(SaveGame(g, ctx, TSaveRequest{path, false, {}}, flags, SilentHost(), DiskFileSystem()).Ok());
        THash file;
        const std::vector<uint8_t> bytes = FileBytes(path);
        file.Add(bytes.data(), bytes.size());

        TLoadedGame loaded;
        ASSERT_EQ(LoadSavedGame(path, TReliefOptions{c.Emboss, c.Wood}, loaded, SilentHost()), TLoadError::None);
        fs::remove(path);
        // A loaded game draws as the game it was saved from.
        EXPECT_EQ(DrawnHash(loaded.Game, loaded.Relief.WoodWidth), rebuilt);

        EXPECT_EQ(fresh, c.Fresh);
        EXPECT_EQ(joined, c.Joined);
        EXPECT_EQ(rebuilt, c.Rebuilt);
        EXPECT_EQ(file.V, c.File);
    }
    DibFree(thumb);
    fs::remove_all(dir);
}

// Drawing clips a piece to its window and the redrawn area, so it reads
// parts of rows, and rows reaching past the piece: every span must read as
// the same part of the whole row, and nothing lies outside the box widened
// by the border.
TEST(PiecePixels, SpansReadAsTheirPartOfTheWholeRow) {
    TGameState g;
    ASSERT_TRUE(CutGame(g, 3, 3));
    TReliefOptions relief{2, 2};
    BuildReliefMaps(g, relief, SilentHost());
    const int32_t ww = relief.WoodWidth;
    TRandom rnd(31);
    TPieceRow whole, part;
    const int32_t n = PieceCount(g);
    for (int32_t i = 0; i < n; i += 3) {
        for (int r = 0; r < 4; ++r) {
            const TPiecePixels pixels(g, i, r);
            const TPieceRect& box = pixels.Box();
            // The whole row with a margin of 7 around the widened box.
            const int32_t x = box.X - 7, w = box.W + ww + 14;
            for (int32_t y = box.Y - 2; y < box.Y + box.H + ww + 2; ++y) {
                pixels.ReadRow(x, y, w, whole);
                for (int32_t k = 0; k < w; ++k) {
                    const bool inside = k >= 7 && k < 7 + box.W + ww && y >= box.Y && y < box.Y + box.H + ww;
                    if (!inside) {
                        ASSERT_EQ(whole.Kind[static_cast<size_t>(k)], kRowClear) << i << " " << r;
                    }
                }
                const int32_t a = static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(w)));
                const int32_t len = static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(w - a + 1)));
                pixels.ReadRow(x + a, y, len, part);
                ASSERT_EQ(part.Kind.size(), static_cast<size_t>(len));
                for (int32_t k = 0; k < len; ++k) {
                    const size_t at = static_cast<size_t>(a + k), j = static_cast<size_t>(k);
                    ASSERT_EQ(part.Kind[j], whole.Kind[at]) << i << " " << r << " " << y;
                    if (part.Kind[j] != kRowPiece) continue;
                    ASSERT_EQ(part.Shade[j], whole.Shade[at]);
                    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(part.Colour[3 * j + c], whole.Colour[3 * at + c]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace px

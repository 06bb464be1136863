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

// Picture size used for every cut; the golden hashes hold only for this size.
constexpr int32_t kW = 150;
constexpr int32_t kH = 110;

struct THash {
    // 64-bit FNV-1a start value and multiplier. Each byte is xored in and then multiplied, so both
    // the order and every byte change the result.
    uint64_t V = 1469598103934665603ull;
    void Add(const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) V = (V ^ p[i]) * 1099511628211ull;
    }
    void Add(uint8_t b) { Add(&b, 1); }
};

// Every pixel of every piece's widened box in all four turns, as a renderer
// reads it: kind, and for the piece's own pixels colour and shade.
uint64_t DrawnHash(const TGameState& g, int32_t woodWidth) {
    // One hash covers all pieces, turns and rows, so any changed pixel changes it, though the hash
    // does not say where.
    THash h;
    TPieceRow row;
    const int32_t n = PieceCount(g);
    for (int32_t i = 0; i < n; ++i) {
        for (int r = 0; r < 4; ++r) {
            const TPiecePixels pixels(g, i, r);
            const TPieceRect& box = pixels.Box();
            // The box is widened by the wood border to the right and below.
            const int32_t w = box.W + woodWidth;
            for (int32_t y = box.Y; y < box.Y + box.H + woodWidth; ++y) {
                // ReadRow fills row for w pixels starting at box.X, and the kind of every pixel is
                // hashed.
                pixels.ReadRow(box.X, y, w, row);
                for (int32_t x = 0; x < w; ++x) {
                    const size_t k = static_cast<size_t>(x);
                    h.Add(row.Kind[k]);
                    // Colour and shade count only for the piece's own pixels, so whatever the row
                    // holds for other kinds never reaches the hash.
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
    // Starts from an empty state so that nothing of an earlier cut remains.
    game = TGameState{};
    TJigParams& jig = game.JigP;
    // Rotation on, one side and a fixed ThumbEnd, so the record saved later is the same on every
    // run.
    jig.Rotate = 1;
    jig.SideNum = 1;
    jig.ThumbEnd = {77, 0};
    // Returns false when the level that LevelNear picks cannot be applied to this picture.
    if (!testlevels::ApplyLevel(jig, kW, kH, testlevels::LevelNear(kW, kH, shape, border, 40), shape, border))
        return false;
    // One slot more than the pieces, for the frame piece the table may need.
    if (!AllocPieceTable(game, jig.TotalTileNum + 1)) return false;
    // The seed depends on shape and border, so shape 3 with border 2 gives 1032. Every cut
    // differs, yet each repeats from run to run.
    TRandom rng(1000u + shape * 10u + border);
    // The seed is kept in the level record, whose byte image includes GameSeed.
    jig.GameSeed = static_cast<int32_t>(rng.Seed());
    TCutResources res;
    // The shape data come from the path the build defines.
    res.ShapeDataPath = PARVEX_SHAPE_DATA_FILE;
    if (CutJigsaw(game, rng, res, SilentHost()).Failed) return false;
    TDib& pic = game.ImageSlots[IS_PIC];
    // A fixed pattern in x and y gives the picture colours that vary from pixel to pixel, masked
    // to 24 bits.
    DibCreate24(pic, kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            DibSetPixel(pic, x, y, static_cast<TColor>((x * 7) ^ (y * 13) ^ (x * y * 5)) & 0xFFFFFF);
    PrepareRotatedImages(game, SilentHost());
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        TPiece& p = game.Pieces[static_cast<size_t>(i)];
        // Each piece starts in its own group and is turned i mod 4, so all four turns occur. The
        // frame piece, which is the last one, stays unturned.
        p.Group = i;
        p.Rot = static_cast<uint8_t>(i % 4);
        if (HasFramePiece(jig) && i == n - 1) p.Rot = 0;
        // Computed for each piece once its turn is set.
        ComputePieceSourceRect(jig, p);
        // Distinct positions per piece, so the saved pieces differ.
        p.X = 3 * i;
        p.Y = 2 * i;
    }
    return true;
}

// Joins the group of q onto the group of p as a drop does: the seams are
// cleared against the groups as they were, then the movers take p's id.
void Join(TGameState& g, const TReliefOptions& relief, int32_t p, int32_t q) {
    // Groups of both pieces are looked up; the whole group of q moves, not only q.
    const int32_t stayer = g.Pieces[static_cast<size_t>(p)].Group;
    const int32_t mover = g.Pieces[static_cast<size_t>(q)].Group;
    if (stayer == mover) return;
    const int32_t n = PieceCount(g);
    // Edges are updated only when there is a wood style; otherwise only the group ids change.
    if (ToWoodStyle(relief.WoodStyle) != TWoodStyle::None)
        for (int32_t j = 0; j < n; ++j)
            if (g.Pieces[static_cast<size_t>(j)].Group == mover) UpdateJoinEdges(g, relief, j, stayer);
    // Every member of the moving group takes the staying id.
    for (int32_t j = 0; j < n; ++j)
        if (g.Pieces[static_cast<size_t>(j)].Group == mover) g.Pieces[static_cast<size_t>(j)].Group = stayer;
}

// A fixed, varied series of joins: most pieces with some of their
// neighbours, through every neighbour slot, the frame included.
void JoinSome(TGameState& g, const TReliefOptions& relief) {
    const int32_t n = PieceCount(g);
    for (int32_t i = 0; i < n; ++i) {
        // Every fourth piece starts no join, and slot k of piece i is skipped when i + k is a
        // multiple of three, so piece 0 skips slots 0, 3 and 6. A skipped piece can still be
        // joined from a neighbour.
        if (i % 4 == 3) continue;
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        for (int k = 0; k < 8; ++k) {
            const int16_t q = p.Nb[static_cast<size_t>(k)];
            // -1 marks no neighbour, and indexes past the table are skipped as well.
            if (q < 0 || q >= n || (i + k) % 3 == 0) continue;
            Join(g, relief, i, q);
        }
    }
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each row pins one cut (shape and border) under one relief setting (emboss and wood) together
// with the four hashes it must give.
struct TGolden {
    uint8_t Shape, Border, Emboss, Wood;
    uint64_t Fresh;    // after the open's relief build
    uint64_t Joined;   // after a series of joins during play
    uint64_t Rebuilt;  // after the relief is built again over the joined groups
    uint64_t File;     // the saved game's bytes
};

// clang-format off
const TGolden kGolden[] = {
    {0, 0, 3, 2, 0xd372c1a56f523e93ull, 0x56a192e1e6184133ull, 0x56a192e1e6184133ull, 0xf52f2bde6220795full},
    {0, 0, 1, 1, 0xbb115a330360abddull, 0xf1d31bb89a9e7297ull, 0xf1d31bb89a9e7297ull, 0x7c0c0ffa7cb9c274ull},
    {0, 1, 3, 2, 0xe5f34f77cc0b7403ull, 0x5bc8e6ba0909c99dull, 0x5bc8e6ba0909c99dull, 0x928d7fa0a711c28full},
    {0, 1, 1, 1, 0xc9d99296a0b59c19ull, 0xb1eabd1984276001ull, 0xb1eabd1984276001ull, 0x03f17f0174139fd7ull},
    {0, 2, 3, 2, 0xf36856b5a8cae2afull, 0xbbddf1e31736e71dull, 0x2b70eec51086dee5ull, 0x947561b8935e41f0ull},
    {0, 2, 1, 1, 0x3b609b8e3a5780ddull, 0x958ff9a748c1363cull, 0x5ac35823921ef5d3ull, 0x0ec27f656d62e102ull},
    {0, 3, 3, 2, 0x6894b920d7a6bfc7ull, 0xb81ea7ddc3fb8936ull, 0x3393292293748481ull, 0x1d5bc8c1e570628bull},
    {0, 3, 1, 1, 0x1170992b16ceffa9ull, 0x342fcf11bad24d12ull, 0xb831d1565b559703ull, 0x8f5b2cf6e6317d1dull},
    {1, 0, 3, 2, 0xd21b12096d014b63ull, 0x9be0e09a9acbea77ull, 0x9be0e09a9acbea77ull, 0xb47a76d327cd2a0bull},
    {1, 0, 1, 1, 0x85ca986c82e615f1ull, 0xc3d459299ea0c855ull, 0xc3d459299ea0c855ull, 0xeec14c580763e88eull},
    {1, 1, 3, 2, 0x68308188400ea817ull, 0xe66eea846a1d013dull, 0xe66eea846a1d013dull, 0x4367cc8580a4ba0full},
    {1, 1, 1, 1, 0x75c8c6d0436cd57dull, 0xd37b65ff5c5379bbull, 0xd37b65ff5c5379bbull, 0x5ab15a1bd559dbb8ull},
    {1, 2, 3, 2, 0x9e2128dbcbf9cf75ull, 0x469d1e010083944bull, 0x4f1818ba1e3d27d7ull, 0xa199193c123f2fb6ull},
    {1, 2, 1, 1, 0x6f7023f4a11de699ull, 0x9fc0e2100bf6e4daull, 0xa621e20c6454a6a5ull, 0x32ec20275f8fdd62ull},
    {1, 3, 3, 2, 0x3cf3bad650f6d809ull, 0x357a035f5de71b0bull, 0x6842cc5aeb2da047ull, 0xea027ad180e0cd9cull},
    {1, 3, 1, 1, 0xfe1e14c696fba5c3ull, 0xc3c041103a908c78ull, 0x47f77f2e2209ab4bull, 0x4a81fcb5af5080ffull},
    {2, 0, 3, 2, 0xd736600b4c16293dull, 0x9be28e91ad92eb8bull, 0x9be28e91ad92eb8bull, 0x33ec9b43883523d6ull},
    {2, 0, 1, 1, 0xcf34df5ad9ade43dull, 0xc98ef42f5f75c8a9ull, 0xc98ef42f5f75c8a9ull, 0x51bc8f82a6e2a4fbull},
    {2, 1, 3, 2, 0xc82f9493100d3f4dull, 0x34e8be0639582a6bull, 0x34e8be0639582a6bull, 0x73a578d78415d861ull},
    {2, 1, 1, 1, 0x1050216443fecb59ull, 0xe067d26415bdca61ull, 0xe067d26415bdca61ull, 0xf1f6ffef384f1358ull},
    {2, 2, 3, 2, 0x1d6e935c1ea714e7ull, 0x7075dbd61a3332b2ull, 0xdeb0c56ac5e4290dull, 0xd19d9eb234165330ull},
    {2, 2, 1, 1, 0x6eeed2b984462bd7ull, 0x363eba0db260017full, 0xe2cc0f0c7f80025dull, 0x4bf1ba61ba2a5d30ull},
    {2, 3, 3, 2, 0xd71711ccdce53f45ull, 0x1fe72f23adb9e808ull, 0x89fcfdfdea1f76ddull, 0x5a8ad2dfe0b1d3cfull},
    {2, 3, 1, 1, 0xd0bffc072fa90d6full, 0x83cca20fda35dad4ull, 0x16b0bc446ae7f30bull, 0x62f21f5ab6d95d95ull},
    {3, 0, 3, 2, 0x8beb431fb677d433ull, 0x244647d3e2041d87ull, 0x244647d3e2041d87ull, 0x4abc8e1e68321b58ull},
    {3, 0, 1, 1, 0x159edff71917118dull, 0xd34794aa7b2f0eafull, 0xd34794aa7b2f0eafull, 0x9c94e13f4e03e0b6ull},
    {3, 1, 3, 2, 0x787e87546b7f3bcbull, 0x3e4411a8bfe52b73ull, 0x3e4411a8bfe52b73ull, 0xd277b909571e44afull},
    {3, 1, 1, 1, 0xf17b65947b2caff3ull, 0x333366d8c5587255ull, 0x333366d8c5587255ull, 0x30d117b679649c6bull},
    {3, 2, 3, 2, 0x3985a456e47644bfull, 0xe7e16185664040c2ull, 0x9caeedc19abb1673ull, 0x960b48c57512514cull},
    {3, 2, 1, 1, 0xe536a2518fbe27b7ull, 0x48b35a8d31021924ull, 0xb10a07934adcb32dull, 0xe0e8f72c0720b011ull},
    {3, 3, 3, 2, 0x4871a097935ac687ull, 0x22e1c983af8f5e9aull, 0x3a6a982049660f2full, 0xd40adbd4fd1f3c86ull},
    {3, 3, 1, 1, 0x80e7d5bc263060a5ull, 0x1c7f5b654928e4f4ull, 0xb4e177ca080a4d87ull, 0x972054b24cadc38full},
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
    {6, 0, 3, 2, 0xa57ab3533f56f535ull, 0x39f42d476e9af21dull, 0x39f42d476e9af21dull, 0x3ce405a1d64ddd3full},
    {6, 0, 1, 1, 0x4c84559702e5b7c7ull, 0x093b25250e0cac4dull, 0x093b25250e0cac4dull, 0x521339b18ed700ccull},
    {6, 1, 3, 2, 0xee9fdf13757dede9ull, 0x89c9c48b536dc761ull, 0x89c9c48b536dc761ull, 0x2688f8fc3516b33aull},
    {6, 1, 1, 1, 0x010c2486b030e8a3ull, 0x7d4fcfc6ef0b7ee3ull, 0x7d4fcfc6ef0b7ee3ull, 0xb0bb566ff6f70a44ull},
    {6, 2, 3, 2, 0x930b85a5d2c4b4e3ull, 0xd40ee851df132240ull, 0x123134ba34cd2053ull, 0xc889c6f9c294e88bull},
    {6, 2, 1, 1, 0x1801d9f72d3e3643ull, 0xf95ce188f96bfcb4ull, 0x3c97f51d435c4f9dull, 0xfe11806baac37310ull},
    {6, 3, 3, 2, 0x4172ee5bfa638655ull, 0x2be38e78bb569283ull, 0x1aa51642f650d607ull, 0x886b0bb15250b841ull},
    {6, 3, 1, 1, 0x6486f3c290db33e9ull, 0x3ed40049e1bc4035ull, 0xb02af13297e10197ull, 0x4b491f9f8358edd9ull},
    {7, 0, 3, 2, 0x66f5a695f9de8f07ull, 0xa9930169d7780cc9ull, 0xa9930169d7780cc9ull, 0x36e12264ac0010deull},
    {7, 0, 1, 1, 0x3375e699fda13dd3ull, 0x83febd174def23b9ull, 0x83febd174def23b9ull, 0x08ae8118a04ae954ull},
    {7, 1, 3, 2, 0xfb1a064bea123c49ull, 0x1d77a9539c3d0ea8ull, 0x1d77a9539c3d0ea8ull, 0x7b10b6de543d32cdull},
    {7, 1, 1, 1, 0xc8fc881b1865f21dull, 0x2fdd06c1e5688cfdull, 0x2fdd06c1e5688cfdull, 0xcccd82be6ebeaf95ull},
    {7, 2, 3, 2, 0xd31843c2a00ab3b5ull, 0x34fa8c16b8721646ull, 0x499770dfb0040d93ull, 0x00c0b2c65a137a77ull},
    {7, 2, 1, 1, 0x89942a28b6b4d213ull, 0x01b9b2eedae813fcull, 0xed9174b4604e348dull, 0xd011fca91921d8a4ull},
    {7, 3, 3, 2, 0xa21f8e4d1eac2297ull, 0x750ca44a9404b9c5ull, 0xa13814084f611075ull, 0x8ecbcc0b8858039bull},
    {7, 3, 1, 1, 0xb6c4c35111d184c7ull, 0x7daea56ebc6edc69ull, 0x995829ad46b6f3cfull, 0x9fb03ed0d6de2190ull},
    {0, 2, 2, 0, 0xb365b28039aec8a9ull, 0xb365b28039aec8a9ull, 0xb365b28039aec8a9ull, 0x8c596f851579ab1cull},
    {3, 3, 0, 1, 0x73fa55f3060c2787ull, 0x4abcb089b8d26262ull, 0x1f4b5824e70dfdf9ull, 0xe69f0a223aef64f8ull},
    {5, 1, 0, 2, 0x8482b6d28be25585ull, 0xaea34c1491c02c6dull, 0xaea34c1491c02c6dull, 0x2ebe3bdd8a049d9aull},
    {7, 2, 2, 1, 0xfd569bf1a0f0a485ull, 0x67d159cf64d457beull, 0x5248f079ed24eaf3ull, 0xf35f9e46d8ab157dull},
};
// clang-format on

TEST(PiecePixels, EveryCutDrawsAsBeforeInEveryTurn) {
    // A directory named after the process id keeps parallel runs of this test apart.
    const fs::path dir = fs::temp_directory_path() / ("parvex-piecepixels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TDib thumb;
    // One thumbnail serves every save.
    DibCreate24(thumb, 20, 15);
    for (const TGolden& c : kGolden) {
        SCOPED_TRACE(::testing::Message() << "shape " << int{c.Shape} << " border " << int{c.Border} << " emboss "
                                          << int{c.Emboss} << " wood " << int{c.Wood});
        TGameState g;
        ASSERT_TRUE(CutGame(g, c.Shape, c.Border));
        TReliefOptions relief{c.Emboss, c.Wood};
        // The relief is built for the fresh cut before the first hash.
        BuildReliefMaps(g, relief, SilentHost());
        const uint64_t fresh = DrawnHash(g, relief.WoodWidth);

        JoinSome(g, relief);
        const uint64_t joined = DrawnHash(g, relief.WoodWidth);

        // The mask slot's relief is reset before the second build over the joined groups.
        ResetMaskRelief(g.ImageSlots[IS_MASK]);
        BuildReliefMaps(g, relief, SilentHost());
        const uint64_t rebuilt = DrawnHash(g, relief.WoodWidth);

        TSaveContext ctx;
        ctx.JigName = "golden";
        ctx.Thumbnail = &thumb;
        TSaveFlags flags;
        const fs::path path = dir / "g.sv8";
        // Written to disk through DiskFileSystem; the file's bytes are then hashed exactly as
        // stored.
        ASSERT_TRUE(SaveGame(g, ctx, TSaveRequest{path, false, {}}, flags, SilentHost(), DiskFileSystem()).Ok());
        THash file;
        const std::vector<uint8_t> bytes = FileBytes(path);
        file.Add(bytes.data(), bytes.size());

        TLoadedGame loaded;
        // Loaded with the relief options the game was cut with; the file is then deleted.
        ASSERT_EQ(LoadSavedGame(path, TReliefOptions{c.Emboss, c.Wood}, loaded, SilentHost()), TLoadError::None);
        fs::remove(path);
        // A loaded game draws as the game it was saved from.
        EXPECT_EQ(DrawnHash(loaded.Game, loaded.Relief.WoodWidth), rebuilt);

        // All four stages are compared at the end, so one mismatch still shows the others.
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
    // The fullest case: picture pieces, knobs and frame, with emboss and wood both set to 2.
    ASSERT_TRUE(CutGame(g, 3, 3));
    TReliefOptions relief{2, 2};
    BuildReliefMaps(g, relief, SilentHost());
    const int32_t ww = relief.WoodWidth;
    // A fixed seed makes the random spans repeat on every run.
    TRandom rnd(31);
    TPieceRow whole, part;
    const int32_t n = PieceCount(g);
    // Every third piece, in all four turns.
    for (int32_t i = 0; i < n; i += 3) {
        for (int r = 0; r < 4; ++r) {
            const TPiecePixels pixels(g, i, r);
            const TPieceRect& box = pixels.Box();
            // The whole row with a margin of 7 around the widened box.
            const int32_t x = box.X - 7, w = box.W + ww + 14;
            // Two rows above and below the widened box must also read as clear.
            for (int32_t y = box.Y - 2; y < box.Y + box.H + ww + 2; ++y) {
                pixels.ReadRow(x, y, w, whole);
                for (int32_t k = 0; k < w; ++k) {
                    // k = 7 is box.X, since the whole row starts 7 pixels to its left.
                    const bool inside = k >= 7 && k < 7 + box.W + ww && y >= box.Y && y < box.Y + box.H + ww;
                    if (!inside) {
                        ASSERT_EQ(whole.Kind[static_cast<size_t>(k)], kRowClear) << i << " " << r;
                    }
                }
                // Start and length are drawn from the row width, so the span lies within the whole
                // row and may be empty. Pixel k of part is pixel a + k of whole.
                const int32_t a = static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(w)));
                const int32_t len = static_cast<int32_t>(rnd.Random(static_cast<uint32_t>(w - a + 1)));
                pixels.ReadRow(x + a, y, len, part);
                // ReadRow sizes its output to the length asked for, zero included.
                ASSERT_EQ(part.Kind.size(), static_cast<size_t>(len));
                for (int32_t k = 0; k < len; ++k) {
                    const size_t at = static_cast<size_t>(a + k), j = static_cast<size_t>(k);
                    ASSERT_EQ(part.Kind[j], whole.Kind[at]) << i << " " << r << " " << y;
                    // As in the hash, colour and shade are compared only for piece pixels.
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

// The byte images of a saved game's play-state records and the jigsaw name's
// code page.
#include <algorithm>
#include <cstring>

#include "engine/piecegrid_bytes.h"
#include "engine/savegame.h"

namespace px {

using namespace recordbytes;

static_assert(kBkgBlockSize == 9 * 4, "nine Int32 fields");
static_assert(kPlaySettingsSize == 8, "eight bytes, no padding");
static_assert(kPocketStateSize == 1 + 1 + 6 * 4, "packed: two bytes and six Int32");
static_assert(kSaveTrailerSize == 4 + 4 + 256, "mark, weighted piece, zeros");
static_assert(SavedGameMagic.size() == kSavedGameMagicSize);
static_assert(kSaveNameOffset == kSaveNameLenOffset + 4);

bool IsSavedGameMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSavedGameMagicSize &&
           std::memcmp(bytes.data(), SavedGameMagic.data(), kSavedGameMagicSize) == 0;
}

// ---- Records ---------------------------------------------------------------------

namespace {

// A colour 0x00BBGGRR; the texture codes 10 to 17 are among these values.
bool IsBackground(int32_t v) { return (static_cast<uint32_t>(v) & 0xFF000000u) == 0; }

bool InCoordRange(int32_t v) { return v >= -kSaveMaxCoord && v <= kSaveMaxCoord; }

}  // namespace

void WriteBkgBlock(const TBkgBlock& b, uint8_t* out) {
    PutI32LE(out, b.Copied[0]);
    PutI32LE(out + 4, b.Copied[1]);
    PutI32LE(out + 8, b.lBkg);
    for (size_t i = 0; i < b.WinBkg.size(); ++i) PutI32LE(out + 12 + 4 * i, b.WinBkg[i]);
}

TRecordRead ReadBkgBlock(const uint8_t* in, size_t n, TBkgBlock& bkg) {
    if (in == nullptr || n < kBkgBlockSize) return TRecordRead::TooShort;
    TBkgBlock b;
    b.Copied[0] = GetI32LE(in);
    b.Copied[1] = GetI32LE(in + 4);
    b.lBkg = GetI32LE(in + 8);
    for (size_t i = 0; i < b.WinBkg.size(); ++i) b.WinBkg[i] = GetI32LE(in + 12 + 4 * i);
    if (!IsBackground(b.lBkg) || !std::all_of(b.WinBkg.begin(), b.WinBkg.end(), IsBackground))
        return TRecordRead::Invalid;
    bkg = b;
    return TRecordRead::Ok;
}

void WritePlaySettings(const TPlaySettings& s, uint8_t* out) {
    out[0] = s.RotCW_Button;
    out[1] = s.RotCW_Shift;
    out[2] = s.RotCCW_Button;
    out[3] = s.RotCCW_Shift;
    out[4] = s.MoveOW_Button;
    out[5] = s.MoveOW_Shift;
    out[6] = s.bSingleWin;
    out[7] = s.bClickToDrag;
}

TRecordRead ReadPlaySettings(const uint8_t* in, size_t n, TPlaySettings& settings) {
    if (in == nullptr || n < kPlaySettingsSize) return TRecordRead::TooShort;
    for (int i = 0; i < 6; i += 2)
        if (in[i] > 2 || in[i + 1] > 7) return TRecordRead::Invalid;
    if (in[6] > 1 || in[7] > 1) return TRecordRead::Invalid;
    TPlaySettings s;
    s.RotCW_Button = in[0];
    s.RotCW_Shift = in[1];
    s.RotCCW_Button = in[2];
    s.RotCCW_Shift = in[3];
    s.MoveOW_Button = in[4];
    s.MoveOW_Shift = in[5];
    s.bSingleWin = in[6];
    s.bClickToDrag = in[7];
    settings = s;
    return TRecordRead::Ok;
}

void WritePocketState(const TPocketState& p, uint8_t* out) {
    out[0] = 0;
    out[1] = p.Visible;
    PutI32LE(out + 2, p.Left);
    PutI32LE(out + 6, p.Top);
    PutI32LE(out + 10, p.Right);
    PutI32LE(out + 14, p.Bottom);
    PutI32LE(out + 18, p.ScrollX);
    PutI32LE(out + 22, p.ScrollY);
}

TRecordRead ReadPocketState(const uint8_t* in, size_t n, TPocketState& pocket) {
    if (in == nullptr || n < kPocketStateSize) return TRecordRead::TooShort;
    TPocketState p;
    p.Reserved = in[0];
    p.Visible = in[1];
    p.Left = GetI32LE(in + 2);
    p.Top = GetI32LE(in + 6);
    p.Right = GetI32LE(in + 10);
    p.Bottom = GetI32LE(in + 14);
    p.ScrollX = GetI32LE(in + 18);
    p.ScrollY = GetI32LE(in + 22);
    // Inclusive edges: an empty box has Right = Left - 1.
    const bool boundsOk = InCoordRange(p.Left) && InCoordRange(p.Top) && InCoordRange(p.Right) &&
                          InCoordRange(p.Bottom) && p.Right >= p.Left - 1 && p.Bottom >= p.Top - 1;
    // The window keeps its scroll offsets at 0 or above; a negative one
    // (another build of the game may have written it) means the top or left
    // edge, and is no reason to refuse the whole game.
    p.ScrollX = std::max(p.ScrollX, 0);
    p.ScrollY = std::max(p.ScrollY, 0);
    const bool scrollOk = p.ScrollX <= kSaveMaxCoord && p.ScrollY <= kSaveMaxCoord;
    if (p.Visible > 1 || !boundsOk || (p.HasScroll() && !scrollOk)) return TRecordRead::Invalid;
    pocket = p;
    return TRecordRead::Ok;
}

// ---- Windows-1252 ------------------------------------------------------------------

namespace {

// Bytes 0x80..0x9F; the rest of the code page is Latin-1. 0 marks the five
// bytes the code page leaves undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char ToCp1252(char32_t c) {
    if (c == 0) return '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// The code point at s[i], advancing i; a byte that starts no valid sequence
// gives U+FFFD and advances by one.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) len = 2, c = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) len = 3, c = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) len = 4, c = b0 & 0x07, min = 0x10000;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return c;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out.push_back(ToCp1252(NextCodePoint(utf8, i)));
    return out;
}

std::string EncodeSaveName(std::string_view utf8) {
    std::string name = Utf8ToCp1252(utf8);
    if (name.size() > static_cast<size_t>(kSaveMaxNameLen - 1)) name.resize(static_cast<size_t>(kSaveMaxNameLen - 1));
    return name;
}

// ---- The play state -----------------------------------------------------------------

void WritePlayState(const TGameState& game, const TSaveContext& ctx, std::vector<uint8_t>& out) {
    const int32_t n = std::max(game.JigP.TotalTileNum, 0);
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(PlayStateSize(n)), 0);
    uint8_t* p = out.data() + start;
    WriteBkgBlock(ctx.Bkg, p);
    p += kBkgBlockSize;
    WritePlaySettings(ctx.PlaySettings, p);
    p += kPlaySettingsSize;
    // The caller has checked that the table holds n records.
    for (int32_t i = 0; i < n; ++i, p += kPieceSize) WritePiece(game.Pieces[static_cast<size_t>(i)], p);
    for (const TPocketState& pocket : ctx.Pockets) {
        WritePocketState(pocket, p);
        p += kPocketStateSize;
    }
    PutI32LE(p, kSaveTrailerMark);
    // A weighted piece the table does not hold would make the file unreadable.
    const int32_t weight = game.Play.WeightPiece;
    PutI32LE(p + 4, weight >= 0 && weight < n ? weight : -1);
    // The 256 bytes after it stay zero.
}

}  // namespace px

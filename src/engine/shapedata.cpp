#include "engine/shapedata.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/cutterlines.h"
#include "imaging/draw.h"

namespace px {

namespace {

struct TEntry {
    int32_t Offset, Size, Width, Height;
};

int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAt(std::ifstream& in, int64_t offset, uint8_t* dst, int64_t n) {
    in.clear();
    in.seekg(offset);
    if (!in) return false;
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    return in.gcount() == n;
}

TShapeLoadResult Failure(ShapeDataError error, int32_t entry, std::string message, std::string detail) {
    return {error, entry, std::move(message), std::move(detail)};
}

TShapeLoadResult Invalid(std::string detail) {
    return Failure(ShapeDataError::InvalidFile, -1, "Invalid DAT file!", std::move(detail));
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The longest side the outline check draws at: big enough that any inside
// is pixels wide, small enough that a huge nominal size costs nothing.
constexpr int32_t kCheckSide = 256;

// Whether the picture, stretched into a box of its nominal proportions,
// draws a closed outline in the cut colour: some pixel that a fill from
// outside the box cannot reach without crossing that colour (4-connected,
// as the cut's fills go). Without one its piece would get no pixels of its
// own, or leak into its neighbours.
bool DrawsClosedOutline(const TMetafile& picture, int32_t width, int32_t height) {
    int32_t w = width, h = height;
    if (std::max(w, h) > kCheckSide) {
        w = std::max<int32_t>(1, static_cast<int32_t>(int64_t{width} * kCheckSide / std::max(width, height)));
        h = std::max<int32_t>(1, static_cast<int32_t>(int64_t{height} * kCheckSide / std::max(width, height)));
    }
    // A white border a pixel wide all round, where the outside fill starts.
    TDib d{};
    DibCreate24(d, w + 2, h + 2);
    if (d.Width <= 0) return false;
    DibFillRect(d, 0, 0, d.Width, d.Height, 0xFFFFFF);
    const bool drawn = MetafileStretchDraw(d, picture, {1, 1, 1 + w, 1 + h});
    const size_t W = static_cast<size_t>(d.Width), H = static_cast<size_t>(d.Height);
    std::vector<uint8_t> state(W * H);  // 1: cut colour, 2: reached from outside
    for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x)
            state[y * W + x] = DibGetPixel(d, static_cast<int32_t>(x), static_cast<int32_t>(y)) == kCutColour;
    DibFree(d);
    if (!drawn) return false;
    std::vector<size_t> todo;
    auto visit = [&](size_t x, size_t y) {
        uint8_t& s = state[y * W + x];
        if (s != 0) return;
        s = 2;
        todo.push_back(y * W + x);
    };
    for (size_t x = 0; x < W; ++x) {
        visit(x, 0);
        visit(x, H - 1);
    }
    for (size_t y = 0; y < H; ++y) {
        visit(0, y);
        visit(W - 1, y);
    }
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        const size_t x = i % W, y = i / W;
        if (x > 0) visit(x - 1, y);
        if (x + 1 < W) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < H) visit(x, y + 1);
    }
    return std::find(state.begin(), state.end(), uint8_t{0}) != state.end();
}

}  // namespace

struct TShapeLoader {
    static void Add(TShapeData& table, TShapePicture shape) { table.shapes_.push_back(std::move(shape)); }
};

bool TShapeData::Draw(int32_t k, const TDib& mask, const TRect& r, bool flipH, bool flipV) const {
    if (k < 0 || k >= Count()) return false;
    const TRect target{flipH ? r.Right - 1 : r.Left, flipV ? r.Bottom - 1 : r.Top, flipH ? r.Left + 1 : r.Right,
                       flipV ? r.Top + 1 : r.Bottom};
    return MetafileStretchDraw(mask, shapes_[static_cast<size_t>(k)].Picture, target);
}

TShapeLoadResult LoadShapeData(const std::filesystem::path& path, TShapeData& table) {
    // Nothing from an earlier load survives, whatever happens below.
    table.Clear();

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure(ShapeDataError::CannotOpen, -1, "Cannot open the shape data file " + Quoted(path) + ".", "");
    in.seekg(0, std::ios::end);
    const int64_t fileSize = static_cast<int64_t>(in.tellg());
    if (fileSize < 0)
        return Failure(ShapeDataError::ReadFailed, -1, "Cannot read the shape data file " + Quoted(path) + ".",
                       "its size cannot be found");

    uint8_t head[kShapeDirectoryOffset];
    if (fileSize < kShapeDirectoryOffset || !ReadAt(in, 0, head, kShapeDirectoryOffset))
        return Invalid("shorter than its magic and count");
    if (std::memcmp(head, kShapeDataMagic, sizeof kShapeDataMagic) != 0) return Invalid("wrong magic");
    const int32_t count = I32(head + 8);
    if (count < 0 || count > kShapeDataCapacity)
        return Invalid("count " + std::to_string(count) + " outside 0 to " + std::to_string(kShapeDataCapacity));
    const int64_t dirBytes = int64_t{count} * kShapeEntrySize;
    if (kShapeDirectoryOffset + dirBytes > fileSize) return Invalid("the directory runs past the end of the file");

    // The whole directory is checked before any picture is read, so a file
    // with one bad entry is refused as a whole.
    std::vector<uint8_t> dir(static_cast<size_t>(dirBytes));
    if (!ReadAt(in, kShapeDirectoryOffset, dir.data(), dirBytes)) return Invalid("the directory cannot be read");
    std::vector<TEntry> entries;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = dir.data() + int64_t{i} * kShapeEntrySize;
        const TEntry t{I32(e), I32(e + 4), I32(e + 8), I32(e + 12)};  // the 16 reserved bytes are not read
        const std::string which = "entry " + std::to_string(i) + ": ";
        if (t.Offset < 0 || t.Size < 0 || int64_t{t.Offset} + t.Size > fileSize)
            return Invalid(which + "picture bytes outside the file");
        if (t.Width <= 0 || t.Height <= 0 || t.Width > kShapeMaxSide || t.Height > kShapeMaxSide)
            return Invalid(which + "nominal size " + std::to_string(t.Width) + " x " + std::to_string(t.Height));
        entries.push_back(t);
    }

    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < count; ++i) {
        const TEntry& t = entries[static_cast<size_t>(i)];
        bytes.resize(static_cast<size_t>(t.Size));
        if (!ReadAt(in, t.Offset, bytes.data(), t.Size))
            return Failure(ShapeDataError::ReadFailed, i, "Cannot read the shape data file " + Quoted(path) + ".",
                           "picture " + std::to_string(i) + " cannot be read");
        std::string why;
        try {
            TMetafile picture = TMetafile::Load(bytes.data(), bytes.size());
            if (DrawsClosedOutline(picture, t.Width, t.Height))
                TShapeLoader::Add(table, {t.Width, t.Height, std::move(picture)});
            else why = "it draws no closed outline in the cut colour";
        } catch (const MetafileError& e) {
            why = e.what();
        }
        if (!why.empty())
            return Failure(ShapeDataError::BadPicture, i,
                           "Picture " + std::to_string(i) + " of the shape data file " + Quoted(path) +
                               " cannot be used: " + why + ".",
                           why);
    }
    return {};
}

TShapeLoadResult LoadShapeData(const std::filesystem::path& path, TShapeData& table, TEngineHost& host) {
    TShapeLoadResult r = LoadShapeData(path, table);
    // A file that is not ours gets the warning sign; a read that broke off
    // is a failure of the system.
    if (!r.Ok())
        host.ShowMessage(r.Message, r.Error == ShapeDataError::InvalidFile ? kMsgIconWarning : kMsgIconError);
    return r;
}

}  // namespace px

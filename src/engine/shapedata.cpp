#include "engine/shapedata.h"

#include <cstring>
#include <fstream>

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
        try {
            TShapeLoader::Add(table, {t.Width, t.Height, TMetafile::Load(bytes.data(), bytes.size())});
        } catch (const MetafileError& e) {
            return Failure(ShapeDataError::BadPicture, i,
                           "Picture " + std::to_string(i) + " of the shape data file " + Quoted(path) +
                               " cannot be used: " + e.what() + ".",
                           e.what());
        }
    }
    return {};
}

TShapeLoadResult LoadShapeData(const std::filesystem::path& path, TShapeData& table, TEngineHost& host) {
    TShapeLoadResult r = LoadShapeData(path, table);
    if (!r.Ok()) host.ShowMessage(r.Message);
    return r;
}

}  // namespace px

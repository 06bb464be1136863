/*
 * Validates a pack job and writes one jigsaw file in a fixed order: the header, then every side's
 * thumbnail, then every side's info text, then every side's picture, each written as a section by
 * WriteSection. PackJigsawFile wraps WriteJigsaw so that output goes to a ".part" file that is
 * renamed over the target only on success. PackJigsawFromFiles reads each side's three input files
 * and decodes the picture and thumbnail to check them. It takes the image size from the pictures,
 * then hands the job to PackJigsawFile.
 */
#include "tools/jigsawpack.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <limits>
#include <span>
#include <system_error>

#include "engine/jigsawfile.h"
#include "engine/section.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"

namespace px {

namespace {

// Appends v as four bytes, least significant first; 1600 (0x640) becomes 40 06 00 00.
void PutInt32(std::string& out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

bool IsJpegOrBmp(const std::vector<uint8_t>& b) {
    const TImageFormat f = DetectImageType(b.data(), b.size());
    return f == ifJpeg || f == ifBmp;
}

// Only ASCII A to Z are lowered, so ".PZ6" matches ".pz6" while other bytes pass through
// unchanged.
std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Fails only when the file cannot be opened or a read sets badbit; an empty file gives an empty
// vector, not nullopt.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Decodes the picture whole; nullptr when the game could not show it.
std::unique_ptr<TBitmap> Decode(const std::vector<uint8_t>& b) {
    switch (DetectImageType(b.data(), b.size())) {
        case ifJpeg: return DecodeJpeg(b);
        case ifBmp: return DecodeBmp(b);
        default: return nullptr;
    }
}

// TooLarge keeps its meaning; every other section error is reported as WriteFailed.
TPackError FromSection(TSectionError e) {
    if (e == TSectionError::None)
        return TPackError::None;
    return e == TSectionError::TooLarge ? TPackError::TooLarge : TPackError::WriteFailed;
}

}  // namespace

const char* PackErrorText(TPackError error) {
    switch (error) {
        case TPackError::None: return "no error";
        case TPackError::BadExtension: return "the target is not a .pz4, .pz6, .vlr or .glt file";
        case TPackError::BadSideCount: return "wrong number of sides for this format";
        case TPackError::BadCode: return "the code is longer than 9 characters";
        case TPackError::BadImageSize: return "the picture size is out of range";
        case TPackError::BadPicture: return "a thumbnail or picture is neither JPEG nor BMP";
        case TPackError::TooLarge: return "a part is too large for the format";
        case TPackError::WriteFailed: return "the file could not be written";
        case TPackError::ReadFailed: return "an input file could not be read";
        case TPackError::UnreadablePicture: return "not a readable JPEG or BMP picture";
        case TPackError::SizeMismatch: return "the sides' pictures differ in size";
    }
    return "unknown error";
}

TPackError WriteJigsaw(std::ostream& out, std::string_view extension, const TPackJob& job) {
    const std::string ext = LowerAscii(extension);
    // The extension gets a one-letter stem so the lookup is handed a file name rather than a bare
    // extension.
    const TJigsawType type = GetJigsawFileType("x" + ext);
    if (type == TJigsawType::None)
        return TPackError::BadExtension;
    // Only .glt may hold more than one side, up to kJigsawMaxSides; every other format takes
    // exactly one.
    const size_t maxSides = type == TJigsawType::Glt ? kJigsawMaxSides : 1;
    if (job.Sides.empty() || job.Sides.size() > maxSides)
        return TPackError::BadSideCount;
    if (job.Code.size() > 9)
        return TPackError::BadCode;
    // The product is taken in 64 bits so two large sides cannot overflow int32 before being
    // compared with the pixel limit.
    if (job.ImageW < 1 || job.ImageH < 1 || job.ImageW > kJigsawMaxImageSide ||
        job.ImageH > kJigsawMaxImageSide ||
        int64_t{job.ImageW} * job.ImageH > kJigsawMaxImagePixels)
        return TPackError::BadImageSize;
    // Only the format sniffed from the leading bytes is checked here; decoding is left to
    // PackJigsawFromFiles.
    for (const TPackSide& s : job.Sides)
        if (!IsJpegOrBmp(s.Thumbnail) || !IsJpegOrBmp(s.Picture))
            return TPackError::BadPicture;

    // The header, field by field; the magic is followed by its NUL.
    std::string header;
    // Each length counts the magic's NUL: "VELRA1.0" has 8 characters plus NUL, giving 9;
    // "PARVEX4.0" has 9 plus NUL, giving 10.
    switch (type) {
        case TJigsawType::Vlr: header.assign("VELRA1.0", 9); break;
        case TJigsawType::Pz: header.assign(ext == ".pz6" ? "PARVEX6.0" : "PARVEX4.0", 10); break;
        case TJigsawType::Glt: header.assign("GLINTR1.0", 10); break;
        case TJigsawType::None: break;
    }
    if (type == TJigsawType::Glt)
        PutInt32(header, static_cast<int32_t>(job.Sides.size()));
    PutInt32(header, job.ImageW);
    PutInt32(header, job.ImageH);
    // The code field is always 10 bytes: a length byte, then up to 9 characters, then zeros. For
    // "abc" that is 03 'a' 'b' 'c' and six zeros. The check above keeps the copy inside the field.
    std::string code(10, '\0');
    code[0] = static_cast<char>(job.Code.size());
    job.Code.copy(code.data() + 1, job.Code.size());
    header += code;
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    if (!out)
        return TPackError::WriteFailed;

    // Sections are keyed per side index and written in three passes, so both thumbnails come
    // before any info text. Thumbnails pass false as the last argument, while info texts and
    // pictures pass true.
    const TSectionKeys keys = GetSectionKeys(type);
    const int32_t n = static_cast<int32_t>(job.Sides.size());
    for (int32_t i = 0; i < n; ++i)
        if (TPackError e = FromSection(
                WriteSection(out, job.Sides[i].Thumbnail, SideKey(keys.Thumbnail, i), false));
            e != TPackError::None)
            return e;
    for (int32_t i = 0; i < n; ++i)
        if (TPackError e =
                FromSection(WriteSection(out, job.Sides[i].InfoText, SideKey(keys.Info, i), true));
            e != TPackError::None)
            return e;
    for (int32_t i = 0; i < n; ++i)
        if (TPackError e = FromSection(
                WriteSection(out, job.Sides[i].Picture, SideKey(keys.Picture, i), true));
            e != TPackError::None)
            return e;
    return TPackError::None;
}

TPackError PackJigsawFile(const std::filesystem::path& target, const TPackJob& job) {
    // The temporary file sits beside the target, so the rename below replaces the target in one
    // step.
    std::filesystem::path temp = target;
    temp += ".part";
    TPackError e = TPackError::None;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return TPackError::WriteFailed;
        e = WriteJigsaw(out, target.extension().string(), job);
        // Flushing and closing are both checked so that buffered bytes failing to reach disk still
        // count as a failure.
        out.flush();
        if (e == TPackError::None && !out)
            e = TPackError::WriteFailed;
        out.close();
        if (e == TPackError::None && out.fail())
            e = TPackError::WriteFailed;
    }
    std::error_code ec;
    if (e == TPackError::None) {
        std::filesystem::rename(temp, target, ec);
        if (ec)
            e = TPackError::WriteFailed;
    }
    // Any failure, including a failed rename, removes the partial file; ec is reused, so a failed
    // removal is ignored.
    if (e != TPackError::None)
        std::filesystem::remove(temp, ec);
    return e;
}

TPackError PackJigsawFromFiles(const std::filesystem::path& target, const std::string& code,
                               const std::vector<TPackFiles>& sides,
                               std::filesystem::path* failedInput) {
    TPackJob job;
    job.Code = code;
    for (const TPackFiles& files : sides) {
        TPackSide side;
        // Files are read in the order picture, thumbnail, info text; the first one that cannot be
        // read is reported.
        const std::pair<const std::filesystem::path*, std::vector<uint8_t>*> parts[] = {
            {&files.Picture, &side.Picture},
            {&files.Thumbnail, &side.Thumbnail},
            {&files.InfoText, &side.InfoText}};
        for (const auto& [path, bytes] : parts) {
            std::optional<std::vector<uint8_t>> read = ReadWholeFile(*path);
            if (!read) {
                if (failedInput)
                    *failedInput = *path;
                return TPackError::ReadFailed;
            }
            *bytes = std::move(*read);
        }
        const std::unique_ptr<TBitmap> picture = Decode(side.Picture);
        // The thumbnail is decoded only to test it. failedInput names the picture when that
        // failed, otherwise the thumbnail.
        if (!picture || !Decode(side.Thumbnail)) {
            if (failedInput)
                *failedInput = picture ? files.Thumbnail : files.Picture;
            return TPackError::UnreadablePicture;
        }
        // The first side fixes the size, and each later side must match it exactly.
        if (!job.Sides.empty() && (picture->Width != job.ImageW || picture->Height != job.ImageH)) {
            if (failedInput)
                *failedInput = files.Picture;
            return TPackError::SizeMismatch;
        }
        job.ImageW = picture->Width;
        job.ImageH = picture->Height;
        job.Sides.push_back(std::move(side));
    }
    // With no sides, the size stays 0 and WriteJigsaw returns BadSideCount; the empty ".part" file
    // is then removed.
    return PackJigsawFile(target, job);
}

}  // namespace px

// JPEG decoding through libjpeg (version 62 interface), straight into the
// bottom-up rows of a 24-bit bitmap.
//
// libjpeg reports fatal errors through error_exit, which must not return.
// Ours longjmps, and only ever back into one of the two small functions
// below that hold plain C data: the setjmp frame and every frame between it
// and libjpeg are C-only, so no C++ object is skipped. The bitmap is made by
// the C++ caller between the two steps, once the header's size has passed
// our limit.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "imaging/picture.h"

namespace px {

namespace {

// A progressive picture with more scans than this is not one a camera or
// an editor writes; refusing it keeps a hostile file from costing minutes.
constexpr int kMaxJpegScans = 500;

struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;  // the data ended before the picture did
};

struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; the one that says the data ran out is kept, so
// a cut-off file fails instead of showing a grey lower part.
extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0) {
        if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
        cinfo->err->num_warnings++;
    }
}

extern "C" void JpegOutputMessage(j_common_ptr) {}

extern "C" void JpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxJpegScans) {
            std::snprintf(reinterpret_cast<JpegError*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                          "too many scans");
            std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
        }
    }
}

// Step 1: header and output set-up. Plain C data only (see above). With a
// box (fitW, fitH > 0) the picture is set to come out at the smallest of
// libjpeg's scales 1/8, 1/4, 1/2 that still covers the box in both
// directions (or the picture itself where it is smaller): a picture shown
// that small loses nothing, and the inverse transforms and the result shrink
// with the scale.
bool JpegStart(JpegJob* job, const unsigned char* data, unsigned long size, int fitW, int fitH) {
    job->cinfo.err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = JpegErrorExit;
    job->err.pub.emit_message = JpegEmitMessage;
    job->err.pub.output_message = JpegOutputMessage;
    if (setjmp(job->err.jump)) return false;
    jpeg_create_decompress(&job->cinfo);
    job->progress.progress_monitor = JpegProgress;
    job->cinfo.progress = &job->progress;
    jpeg_mem_src(&job->cinfo, data, size);
    jpeg_read_header(&job->cinfo, TRUE);
    switch (job->cinfo.jpeg_color_space) {
        case JCS_CMYK:
        case JCS_YCCK:
            job->cinfo.out_color_space = JCS_CMYK;
            break;
        default:
            job->cinfo.out_color_space = JCS_EXT_BGR;
            break;
    }
    if (fitW > 0 && fitH > 0) {
        const JDIMENSION w = job->cinfo.image_width, h = job->cinfo.image_height;
        const JDIMENSION needW = w < (JDIMENSION)fitW ? w : (JDIMENSION)fitW;
        const JDIMENSION needH = h < (JDIMENSION)fitH ? h : (JDIMENSION)fitH;
        unsigned int d = 8;
        while (d > 1 && ((w + d - 1) / d < needW || (h + d - 1) / d < needH)) d /= 2;
        job->cinfo.scale_num = 1;
        job->cinfo.scale_denom = d;
    }
    jpeg_calc_output_dimensions(&job->cinfo);
    return true;
}

// Step 2: the pixels. Row y of the picture goes to top + y * step. CMYK
// pictures are decoded a row at a time into `cmykRow` (4 bytes a pixel) and
// turned into blue, green, red there.
bool JpegReadPixels(JpegJob* job, unsigned char* top, long step, unsigned char* cmykRow) {
    if (setjmp(job->err.jump)) return false;
    j_decompress_ptr c = &job->cinfo;
    jpeg_start_decompress(c);
    const JDIMENSION width = c->output_width;
    // Adobe's CMYK pictures store the inks inverted.
    const int inverted = c->saw_Adobe_marker;
    while (c->output_scanline < c->output_height) {
        const JDIMENSION y = c->output_scanline;
        unsigned char* dst = top + static_cast<long>(y) * step;
        if (cmykRow) {
            JSAMPROW row = cmykRow;
            if (jpeg_read_scanlines(c, &row, 1) != 1) return false;
            for (JDIMENSION x = 0; x < width; ++x) {
                unsigned int cc = cmykRow[4 * x], mm = cmykRow[4 * x + 1], yy = cmykRow[4 * x + 2],
                             kk = cmykRow[4 * x + 3];
                if (!inverted) {
                    cc = 255 - cc;
                    mm = 255 - mm;
                    yy = 255 - yy;
                    kk = 255 - kk;
                }
                // Rounded to the nearest, as libjpeg-turbo's own tools turn
                // CMYK into RGB (a product over 255 is never a half).
                dst[3 * x] = static_cast<unsigned char>((yy * kk + 127) / 255);
                dst[3 * x + 1] = static_cast<unsigned char>((mm * kk + 127) / 255);
                dst[3 * x + 2] = static_cast<unsigned char>((cc * kk + 127) / 255);
            }
        } else {
            // Several rows per call saves a little call overhead.
            JSAMPROW rows[8];
            JDIMENSION n = c->output_height - y;
            if (n > 8) n = 8;
            for (JDIMENSION i = 0; i < n; ++i) rows[i] = dst + static_cast<long>(i) * step;
            if (jpeg_read_scanlines(c, rows, n) == 0) return false;
        }
    }
    jpeg_finish_decompress(c);
    return !job->err.truncated;
}

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

bool ReadJpegSize(std::span<const uint8_t> data, int64_t& width, int64_t& height) {
    if (data.empty() || data.size() > 0xFFFFFFFFu) return false;
    auto job = std::make_unique<JpegJob>();
    std::memset(job.get(), 0, sizeof(JpegJob));
    const bool ok = JpegStart(job.get(), data.data(), static_cast<unsigned long>(data.size()), 0, 0);
    if (ok) {
        width = job->cinfo.image_width;
        height = job->cinfo.image_height;
    }
    jpeg_destroy_decompress(&job->cinfo);
    return ok;
}

int64_t JpegDecodeMemoryNeed(std::span<const uint8_t> data) { return JpegDecodeMemoryNeedToFit(data, 0, 0); }

int64_t JpegDecodeMemoryNeedToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH) {
    if (data.empty() || data.size() > 0xFFFFFFFFu) return 0;
    auto job = std::make_unique<JpegJob>();
    std::memset(job.get(), 0, sizeof(JpegJob));
    int64_t need = 0;
    if (JpegStart(job.get(), data.data(), static_cast<unsigned long>(data.size()), fitW, fitH)) {
        const j_decompress_ptr c = &job->cinfo;
        const int64_t w = c->output_width;
        const int64_t h = c->output_height;
        need = ((w * 3 + 3) & ~int64_t{3}) * h;
        // A picture of several scans is decoded into a buffer of every
        // block of every component (rounded up to whole sampling units)
        // before the first row comes out.
        if (jpeg_has_multiple_scans(c)) {
            for (int i = 0; i < c->num_components; ++i) {
                const jpeg_component_info& k = c->comp_info[i];
                const int64_t hs = std::max(1, k.h_samp_factor);
                const int64_t vs = std::max(1, k.v_samp_factor);
                const int64_t bw = (int64_t{k.width_in_blocks} + hs - 1) / hs * hs;
                const int64_t bh = (int64_t{k.height_in_blocks} + vs - 1) / vs * vs;
                need += bw * bh * static_cast<int64_t>(sizeof(JBLOCK));
            }
        }
    }
    jpeg_destroy_decompress(&job->cinfo);
    return need;
}

std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> data, std::string* error) {
    return DecodeJpegToFit(data, 0, 0, error);
}

std::unique_ptr<TBitmap> DecodeJpegToFit(std::span<const uint8_t> data, int32_t fitW, int32_t fitH,
                                         std::string* error) {
    if (data.empty()) {
        SetError(error, "empty JPEG data");
        return nullptr;
    }
    if (data.size() > 0xFFFFFFFFu) {
        SetError(error, "JPEG data too large");
        return nullptr;
    }
    // Plain C data, zero-filled, so destroying it is safe whatever step failed.
    auto job = std::make_unique<JpegJob>();
    std::memset(job.get(), 0, sizeof(JpegJob));

    std::unique_ptr<TBitmap> bmp;
    std::vector<uint8_t> cmykRow;
    bool ok = JpegStart(job.get(), data.data(), static_cast<unsigned long>(data.size()), fitW, fitH);
    if (ok) {
        const int64_t w = job->cinfo.output_width;
        const int64_t h = job->cinfo.output_height;
        if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
            std::snprintf(job->err.message, JMSG_LENGTH_MAX, "picture too large");
            ok = false;
        } else {
            bmp = TBitmap::Create(static_cast<int32_t>(w), static_cast<int32_t>(h), 24);
            if (!bmp) {
                std::snprintf(job->err.message, JMSG_LENGTH_MAX, "out of memory");
                ok = false;
            } else if (job->cinfo.out_color_space == JCS_CMYK) {
                cmykRow.resize(static_cast<size_t>(w) * 4);
            }
        }
    }
    if (ok) {
        // Bitmap rows are stored bottom-up: the top row is the last in memory.
        unsigned char* top = bmp->Pixels.get() + static_cast<ptrdiff_t>(bmp->Height - 1) * bmp->WidthBytes;
        ok = JpegReadPixels(job.get(), top, -static_cast<long>(bmp->WidthBytes),
                            cmykRow.empty() ? nullptr : cmykRow.data());
        if (!ok && job->err.truncated && !job->err.message[0])
            std::snprintf(job->err.message, JMSG_LENGTH_MAX, "JPEG data ends too early");
    }
    jpeg_destroy_decompress(&job->cinfo);
    if (!ok) {
        SetError(error, job->err.message[0] ? job->err.message : "bad JPEG data");
        return nullptr;
    }
    return bmp;
}

}  // namespace px

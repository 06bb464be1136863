#pragma once
// Encodes test pictures as JPEG with libjpeg: the colour space, quality,
// progressive scans and chroma sampling as a test needs them, each row's
// samples written by the caller. Inputs are ours and valid, so libjpeg's
// default error handling is never reached.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace px::testjpeg {

struct TJpegOptions {
    J_COLOR_SPACE Space = JCS_RGB;
    int Quality = 90;
    bool Progressive = false;
    bool FullChroma = false;   // every component at full resolution (no subsampling)
    bool AdobeMarker = true;   // libjpeg's default, written for CMYK
};

// fill(y, row) writes row y: width x components samples.
inline std::vector<uint8_t> EncodeJpeg(int w, int h, const TJpegOptions& o,
                                       const std::function<void(int y, unsigned char* row)>& fill) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = o.Space == JCS_GRAYSCALE ? 1 : (o.Space == JCS_CMYK ? 4 : 3);
    c.in_color_space = o.Space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.Quality, TRUE);
    if (o.FullChroma)
        for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (o.Progressive) jpeg_simple_progression(&c);
    if (!o.AdobeMarker) c.write_Adobe_marker = FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * static_cast<size_t>(c.input_components));
    while (c.next_scanline < c.image_height) {
        fill(static_cast<int>(c.next_scanline), row.data());
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buf, buf + size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

}  // namespace px::testjpeg

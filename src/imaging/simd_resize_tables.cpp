// The resize kernel's per-group tables (see simd.h); plain code.
#include "imaging/simd.h"

namespace px::simd {

bool MakeResizeGroup(ResizeGroup& g, const int32_t* off0, const int32_t* off1, int32_t rowBytes) {
    // Lane k holds pixels first[k], first[k] + 1: window A = lanes (0, 4),
    // window B = lanes (2, 6).
    static constexpr int kFirst[4] = {0, 4, 2, 6};
    for (int lane = 0; lane < 4; ++lane) {
        const int p = kFirst[lane];
        const int32_t base = off0[p];
        if (base < 0 || base + 16 > rowBytes) return false;
        const int32_t l[4] = {0, off1[p] - base, off0[p + 1] - base, off1[p + 1] - base};
        for (int32_t v : l)
            if (v < 0 || v + 3 > 16) return false;
        g.Base[lane] = base;
        // Which control and which 16-byte half: lanes 0/1 are window A's
        // low/high half, lanes 2/3 window B's.
        int8_t* bg = g.Ctl[lane < 2 ? 0 : 2] + (lane % 2) * 16;
        int8_t* r = g.Ctl[lane < 2 ? 1 : 3] + (lane % 2) * 16;
        for (int k = 0; k < 16; ++k) bg[k] = r[k] = -128;  // zero bytes
        for (int c = 0; c < 2; ++c)       // blue, green
            for (int k = 0; k < 4; ++k)   // TL, TR of the first pixel, then of the second
                bg[c * 8 + k * 2] = static_cast<int8_t>(l[k] + c);
        // Red: A in the low 8 bytes of a lane, B in the high 8, so that one
        // OR gives pixels 0-3 | 4-7.
        const int half = lane < 2 ? 0 : 8;
        for (int k = 0; k < 4; ++k) r[half + k * 2] = static_cast<int8_t>(l[k] + 2);
    }
    return true;
}

}  // namespace px::simd

namespace px::simd {

bool MakeResizeBlock512(ResizeBlock512& k, const int32_t* off0, const int32_t* off1) {
    const int32_t base = off0[0];
    for (int p = 0; p < 16; ++p) {
        const int32_t l = off0[p] - base, r = off1[p] - base;
        if (l < 0 || r < 0 || l + 2 > 127 || r + 2 > 127) return false;
        for (int c = 0; c < 3; ++c) {
            k.Ctl[c][p * 4 + 0] = static_cast<uint8_t>(l + c);
            k.Ctl[c][p * 4 + 1] = 0;
            k.Ctl[c][p * 4 + 2] = static_cast<uint8_t>(r + c);
            k.Ctl[c][p * 4 + 3] = 0;
        }
    }
    k.Base = base;
    return true;
}

void MakeResizeFx32(uint16_t* fx32, const int32_t* fx, int32_t count) {
    // 128-bit lane k: pixels 4k .. 4k + 3, then 16 + 4k .. 16 + 4k + 3.
    for (int lane = 0; lane < 4; ++lane)
        for (int m = 0; m < 8; ++m) {
            const int p = (m < 4 ? 4 * lane + m : 16 + 4 * lane + (m - 4));
            fx32[lane * 8 + m] = p < count ? static_cast<uint16_t>(fx[p]) : 0;
        }
}

}  // namespace px::simd

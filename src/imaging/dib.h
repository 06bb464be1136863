#pragma once
// TDib: the one bitmap record of the game. Pictures, masks, skins and window
// surfaces are all held in it: 24- or 32-bit pixels stored blue, green, red
// (, alpha), rows bottom-up, each row padded to a multiple of 4 bytes.
#include <cstdint>
#include <memory>

#include "imaging/types.h"

namespace px {

// The owner of a bitmap's pixel memory (what a toolkit bitmap is elsewhere).
// Memory is zero-filled when made.
struct TBitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;  // 24 or 32
    int32_t WidthBytes = 0;    // bytes of one row, padded to 4
    std::unique_ptr<uint8_t[]> Pixels;

    // Returns nullptr when the size is not positive or memory runs out.
    static std::unique_ptr<TBitmap> Create(int32_t width, int32_t height, int32_t bitsPerPixel);
};

struct TDib {
    TBitmap* Bitmap = nullptr;  // owner of the pixels; nullptr for memory-only maps
    int32_t BytesPerPixel = 0;  // 3, 4, or 6 for the relief maps
    int32_t Stride = 0;         // bytes per row, a multiple of 4
    int32_t Width = 0;          // 0: the record holds no bitmap
    int32_t Height = 0;
    uint8_t* Bits = nullptr;    // bottom row first
    int32_t ImageSize = 0;      // Stride * Height
    bool HasAlpha = false;
    // True when the record made Bitmap itself
    // (DibCreate24, DibCreate32, DibCreateFromBitmap) and DibFree must delete
    // it; False for a view filled by DibAttach and for memory-only maps.
    bool OwnsBitmap = false;
};

void DibInit(TDib& dib);
// Both free what the record held first. They return HasAlpha of the new
// record; Width stays 0 when the bitmap could not be made.
bool DibCreate24(TDib& dib, int32_t width, int32_t height);
bool DibCreate32(TDib& dib, int32_t width, int32_t height);
// Fills the record as a view of a bitmap owned elsewhere (OwnsBitmap False);
// it does not free what the record held before. A null or empty bitmap
// leaves an initialised record and returns false.
bool DibAttach(TBitmap* bitmap, TDib& dib);
// When Width > 0: deletes Bitmap if the record owns it, then clears the
// record (Width, Height, ImageSize 0, pointers null). A view never frees the
// bitmap it looks at; memory-only maps are freed by whoever filled them.
void DibFree(TDib& dib);

TColor DibGetPixel(const TDib& dib, int32_t x, int32_t y);
void DibSetPixel(const TDib& dib, int32_t x, int32_t y, TColor color);
uint8_t* DibScanLine(const TDib& dib, int32_t y);
uint8_t* DibPixelPtr(const TDib& dib, int32_t x, int32_t y);
uint8_t DibGetAlpha(const TDib& dib, int32_t x, int32_t y);

void DibResize(TDib& dst, const TDib& src);
void DibResizeArea(TDib& dst, int32_t dstW, int32_t dstH, const TDib& src, int32_t srcW, int32_t srcH);
void DibRotate90Margin(TDib& dst, const TDib& src, int32_t margin);
void DibRotate90(TDib& dst, const TDib& src);

bool DibClipRect(const TDib& dib, int32_t& x, int32_t& y, int32_t& w, int32_t& h);
bool DibClipBlit(const TDib& dst, int32_t& x, int32_t& y, int32_t& w, int32_t& h, const TDib& src,
                 int32_t& srcX, int32_t& srcY, int32_t& srcW, int32_t& srcH);
void DibCopyRect(const TDib& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TDib& src,
                 int32_t srcX, int32_t srcY);
// An owned 24-bit copy of a bitmap.
void DibCreateFromBitmap(TDib& dib, const TBitmap& bitmap);

}  // namespace px

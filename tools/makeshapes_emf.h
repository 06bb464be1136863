#pragma once
// Writes enhanced metafiles record by record, little-endian, for the shape
// data tool and for tests that need pictures of a given make-up.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "imaging/types.h"

namespace px {

class TEmfWriter {
public:
    // A picture whose frame is width x height logical units, starting at the
    // origin. The reference device has 100 pixels to the millimetre, so one
    // logical unit is 0.01 mm and the frame's numbers are the logical ones.
    TEmfWriter(int32_t width, int32_t height);

    // Any record: its type and its parameters after the type and size.
    void Record(uint32_t type, std::initializer_list<uint32_t> params);
    void Raw(uint32_t type, const std::vector<uint32_t>& params);
    // A poly record (polyline, polygon, Bezier, their "to" forms), 16- or
    // 32-bit points as the type says.
    void Poly(uint32_t type, const std::vector<TPoint>& points);
    void MoveTo(TPoint p);
    void LineTo(TPoint p);
    void CreatePen(uint32_t handle, uint32_t style, int32_t width, TColor color);
    void CreateBrush(uint32_t handle, uint32_t style, TColor color);
    void Select(uint32_t handle);
    void Delete(uint32_t handle);
    // The path calls that take the bounds rectangle.
    void PathCall(uint32_t type);

    // The header, the records so far and the end-of-file record.
    std::vector<uint8_t> Finish() const;

private:
    void Begin(uint32_t type, uint32_t size);
    void Put(uint32_t v);
    void Include(TPoint p);
    void UseHandle(uint32_t handle);

    int32_t width_, height_;
    std::vector<uint8_t> body_;
    uint32_t records_ = 0;
    uint32_t handles_ = 1;  // slot 0 is the picture's own
    bool any_ = false;
    TRect bounds_{};
};

void PutU32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace px

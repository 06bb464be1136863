/*
 * Builds an enhanced metafile in memory. Each drawing call appends one little-endian record (type,
 * byte size, parameters) to body_. Along the way the writer counts records, tracks the highest
 * object slot used and widens a running bounds rectangle from every point. Finish prefixes a
 * 108-byte header filled from that state and appends the end-of-file record, leaving the writer
 * unchanged.
 */
#include "makeshapes_emf.h"

#include <algorithm>

#include "platform/metafile.h"

namespace px {

// Least significant byte first, so 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

namespace {
// Written in the order Left, Top, Right, Bottom, each as a 32-bit two's-complement word.
void PutRect(std::vector<uint8_t>& out, const TRect& r) {
    for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) PutU32(out, static_cast<uint32_t>(v));
}
}  // namespace

TEmfWriter::TEmfWriter(int32_t width, int32_t height) : width_(width), height_(height) {}

// Each record counts toward the header's total; callers pass a size that includes these 8 bytes.
void TEmfWriter::Begin(uint32_t type, uint32_t size) {
    PutU32(body_, type);
    PutU32(body_, size);
    ++records_;
}

void TEmfWriter::Put(uint32_t v) { PutU32(body_, v); }

void TEmfWriter::Include(TPoint p) {
    // The first point replaces the default rectangle instead of merging with it, so the origin is
    // not pulled into the bounds.
    if (!any_) bounds_ = {p.X, p.Y, p.X, p.Y};
    bounds_.Left = std::min(bounds_.Left, p.X);
    bounds_.Top = std::min(bounds_.Top, p.Y);
    bounds_.Right = std::max(bounds_.Right, p.X);
    bounds_.Bottom = std::max(bounds_.Bottom, p.Y);
    any_ = true;
}

// Stock objects take no slot; any other handle raises the count to one past it, so handle 3 gives
// at least 4.
void TEmfWriter::UseHandle(uint32_t handle) {
    if (!(handle & emr::StockObjectFlag)) handles_ = std::max(handles_, handle + 1);
}

void TEmfWriter::Record(uint32_t type, std::initializer_list<uint32_t> params) {
    Raw(type, std::vector<uint32_t>(params));
}

void TEmfWriter::Raw(uint32_t type, const std::vector<uint32_t>& params) {
    // 8 bytes of type and size plus 4 per parameter: two parameters give 16.
    Begin(type, 8 + 4 * static_cast<uint32_t>(params.size()));
    for (uint32_t v : params) Put(v);
}

void TEmfWriter::Poly(uint32_t type, const std::vector<TPoint>& points) {
    const bool small = type >= emr::PolyBezier16 && type <= emr::PolylineTo16;
    const uint32_t n = static_cast<uint32_t>(points.size());
    // 28 is type, size, a 16-byte rectangle and the count; each point takes 4 bytes packed or 8
    // otherwise, so 3 small points give 40.
    Begin(type, 28 + n * (small ? 4 : 8));
    // This rectangle covers only this record's points, while Include also widens the picture's
    // bounds.
    TRect b = points.empty() ? TRect{} : TRect{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
        Include(p);
    }
    PutRect(body_, b);
    Put(n);
    for (const TPoint& p : points) {
        // X in the low 16 bits, Y in the high 16; values outside 16 bits lose their upper bits.
        if (small) Put((static_cast<uint32_t>(p.X) & 0xFFFF) | (static_cast<uint32_t>(p.Y) << 16));
        else {
            Put(static_cast<uint32_t>(p.X));
            Put(static_cast<uint32_t>(p.Y));
        }
    }
}

void TEmfWriter::MoveTo(TPoint p) {
    Include(p);
    Record(emr::MoveToEx, {static_cast<uint32_t>(p.X), static_cast<uint32_t>(p.Y)});
}

void TEmfWriter::LineTo(TPoint p) {
    Include(p);
    Record(emr::LineTo, {static_cast<uint32_t>(p.X), static_cast<uint32_t>(p.Y)});
}

void TEmfWriter::CreatePen(uint32_t handle, uint32_t style, int32_t width, TColor color) {
    UseHandle(handle);
    Record(emr::CreatePen, {handle, style, static_cast<uint32_t>(width), 0, static_cast<uint32_t>(color)});
}

void TEmfWriter::CreateBrush(uint32_t handle, uint32_t style, TColor color) {
    UseHandle(handle);
    Record(emr::CreateBrushIndirect, {handle, style, static_cast<uint32_t>(color), 0});
}

void TEmfWriter::Select(uint32_t handle) {
    UseHandle(handle);
    Record(emr::SelectObject, {handle});
}

void TEmfWriter::Delete(uint32_t handle) { Record(emr::DeleteObject, {handle}); }

void TEmfWriter::PathCall(uint32_t type) {
    Begin(type, 24);
    // Only points recorded before this call are reflected in the rectangle written here.
    PutRect(body_, bounds_);
}

std::vector<uint8_t> TEmfWriter::Finish() const {
    constexpr uint32_t kHeaderSize = 108;  // with the pixel-format and micrometre fields
    constexpr uint32_t kEofSize = 20;
    std::vector<uint8_t> out;
    PutU32(out, emr::Header);
    PutU32(out, kHeaderSize);
    PutRect(out, bounds_);
    PutRect(out, {0, 0, width_, height_});  // frame, 0.01 mm
    PutU32(out, emr::Signature);
    PutU32(out, 0x10000);  // version
    PutU32(out, kHeaderSize + static_cast<uint32_t>(body_.size()) + kEofSize);
    // The count includes the header and end-of-file records, hence the +2.
    PutU32(out, records_ + 2);
    PutU32(out, handles_);  // handle count, then a reserved 16 bits of zero
    PutU32(out, 0);         // no description
    PutU32(out, 0);
    PutU32(out, 0);  // no palette
    PutU32(out, 1000);  // reference device: 1000 x 1000 pixels ...
    PutU32(out, 1000);
    PutU32(out, 10);  // ... on 10 x 10 mm
    PutU32(out, 10);
    PutU32(out, 0);  // no pixel format
    PutU32(out, 0);
    PutU32(out, 0);  // not OpenGL
    PutU32(out, 10000);  // the device in micrometres
    PutU32(out, 10000);
    out.insert(out.end(), body_.begin(), body_.end());
    PutU32(out, emr::Eof);
    PutU32(out, kEofSize);
    PutU32(out, 0);   // no palette entries
    PutU32(out, 16);  // where they would start
    PutU32(out, kEofSize);
    return out;
}

}  // namespace px

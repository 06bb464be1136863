#pragma once
// Small helpers for the knob and edge tests: a white 24-bit mask that frees
// itself, pixel sets, and a plain breadth-first fill to check that a drawn
// line closes a region.
#include <cstdint>
#include <deque>
#include <set>
#include <utility>

#include "engine/cutterlines.h"
#include "imaging/dib.h"
#include "imaging/types.h"

namespace px::testing {

class TMask {
public:
    TMask(int32_t w, int32_t h) {
        DibInit(dib_);
        DibCreate24(dib_, w, h);
        Clear();
    }
    ~TMask() { DibFree(dib_); }
    TMask(const TMask&) = delete;
    TMask& operator=(const TMask&) = delete;

    const TDib& Dib() const { return dib_; }
    operator const TDib&() const { return dib_; }
    int32_t W() const { return dib_.Width; }
    int32_t H() const { return dib_.Height; }

    void Clear(TColor c = kWhite) {
        for (int32_t y = 0; y < dib_.Height; ++y)
            for (int32_t x = 0; x < dib_.Width; ++x) DibSetPixel(dib_, x, y, c);
    }
    TColor At(int32_t x, int32_t y) const { return DibGetPixel(dib_, x, y); }
    void Set(int32_t x, int32_t y, TColor c) { DibSetPixel(dib_, x, y, c); }

    // Every pixel of colour c.
    std::set<std::pair<int32_t, int32_t>> PixelsOf(TColor c) const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < dib_.Height; ++y)
            for (int32_t x = 0; x < dib_.Width; ++x)
                if (At(x, y) == c) out.insert({x, y});
        return out;
    }
    int32_t CountNot(TColor c) const {
        int32_t n = 0;
        for (int32_t y = 0; y < dib_.Height; ++y)
            for (int32_t x = 0; x < dib_.Width; ++x) n += At(x, y) != c;
        return n;
    }

    // 4-connected fill of the white region around (x, y) with c.
    void FillWhite(int32_t x, int32_t y, TColor c) {
        if (At(x, y) != kWhite) return;
        std::deque<std::pair<int32_t, int32_t>> todo{{x, y}};
        Set(x, y, c);
        while (!todo.empty()) {
            auto [px, py] = todo.front();
            todo.pop_front();
            const int32_t nb[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
            for (const auto& n : nb) {
                if (At(n[0], n[1]) != kWhite) continue;
                Set(n[0], n[1], c);
                todo.push_back({n[0], n[1]});
            }
        }
    }

private:
    TDib dib_;
};

}  // namespace px::testing

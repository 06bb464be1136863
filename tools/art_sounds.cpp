#include "tools/art_sounds.h"

#include <cmath>

#include "tools/art_canvas.h"

namespace px::art {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A decaying sine: one mode of a struck body.
struct TMode {
    double Freq;      // Hz
    double Amp;       // relative level
    double Decay;     // seconds to fall to 1/e
};

// Scales to a peak of `peak` of full scale and rounds; the headroom keeps
// playback through any mixer clear of clipping.
std::vector<int16_t> ToPcm(const std::vector<double>& v, double peak) {
    double max = 0;
    for (double s : v) max = std::fmax(max, std::fabs(s));
    const double k = max > 0 ? peak * 32767.0 / max : 0;
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int16_t>(std::lrint(v[i] * k));
    return out;
}

}  // namespace

std::vector<int16_t> SynthJoinClick() {
    // A small hardwood block tapped by another: a few inharmonic modes that
    // die within tens of milliseconds, over a very short burst of filtered
    // noise for the contact itself.
    const TMode modes[] = {{1180, 1.0, 0.018}, {2710, 0.55, 0.010}, {4350, 0.30, 0.006}, {640, 0.35, 0.024}};
    const int32_t n = kSoundRate * 9 / 100;  // 90 ms
    std::vector<double> v(static_cast<size_t>(n));
    TDraws draws(20);
    double lp = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // 0.4 ms attack so the start does not pop.
        const double attack = std::fmin(1.0, t / 0.0004);
        double s = 0;
        for (const TMode& m : modes) s += m.Amp * std::exp(-t / m.Decay) * std::sin(kTwoPi * m.Freq * t);
        // The contact: noise through a one-pole low-pass, gone after ~3 ms.
        lp += 0.35 * ((draws.Unit() * 2 - 1) - lp);
        s += 0.9 * lp * std::exp(-t / 0.0012);
        v[static_cast<size_t>(i)] = s * attack;
    }
    return ToPcm(v, 0.7);
}

std::vector<int16_t> SynthWinChime() {
    // A rising major arpeggio (C5 E5 G5 C6) of soft bells: each note a
    // fundamental with gently inharmonic partials, the upper ones fading
    // first, which keeps the sound warm rather than bright.
    const double notes[] = {523.25, 659.26, 783.99, 1046.50};
    const double partials[][3] = {
        // ratio, level, decay (s)
        {1.0, 1.0, 1.10}, {2.0, 0.42, 0.60}, {3.01, 0.18, 0.35}, {4.17, 0.08, 0.22}, {0.5, 0.12, 1.3}};
    const double start = 0.11;  // seconds between notes
    const int32_t n = kSoundRate * 19 / 10;  // 1.9 s
    std::vector<double> v(static_cast<size_t>(n));
    for (size_t k = 0; k < 4; ++k) {
        const double t0 = start * static_cast<double>(k);
        const double level = k == 3 ? 0.9 : 0.75;
        for (int32_t i = static_cast<int32_t>(t0 * kSoundRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kSoundRate - t0;
            const double attack = std::fmin(1.0, t / 0.004);
            double s = 0;
            for (const auto& p : partials)
                s += p[1] * std::exp(-t / p[2]) * std::sin(kTwoPi * notes[k] * p[0] * t);
            v[static_cast<size_t>(i)] += level * attack * s;
        }
    }
    // Fade the last 150 ms to silence so the file ends without a click.
    const int32_t fade = kSoundRate * 15 / 100;
    for (int32_t i = 0; i < fade; ++i) v[static_cast<size_t>(n - 1 - i)] *= static_cast<double>(i) / fade;
    return ToPcm(v, 0.6);
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto put32 = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSoundRate);
    put32(kSoundRate * 2);
    put16(2);   // block align
    put16(16);  // bits per sample
    tag("data");
    put32(dataBytes);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace px::art

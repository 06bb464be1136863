#pragma once
// The game's two sounds, synthesised: "set.wav" (pieces joined, a short
// wooden click) and "win.wav" (puzzle solved, a warm chime). 16-bit PCM,
// mono, 44.1 kHz.
#include <cstdint>
#include <vector>

namespace px::art {

inline constexpr int32_t kSoundRate = 44100;

std::vector<int16_t> SynthJoinClick();
std::vector<int16_t> SynthWinChime();
// A RIFF WAVE file of the samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples);

}  // namespace px::art

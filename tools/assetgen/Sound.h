#pragma once
// Synthesised sound: the short effects and the four looping world tunes, written as 16-bit WAV.
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1.
std::vector<float> makeEffect(const std::string& name);
// A tune that loops without a seam: its reverb and note tails wrap round to the start.
std::vector<float> makeTune(int world);

bool writeWav(const std::string& path, const std::vector<float>& mono, int sampleRate = kSampleRate);

}  // namespace assetgen

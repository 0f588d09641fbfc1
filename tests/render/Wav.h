#pragma once
// Writes small WAV files for the sound tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace rendertest {

// A mono 16-bit WAV of the given length (a quiet tone).
inline void writeWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))));
}

}  // namespace rendertest

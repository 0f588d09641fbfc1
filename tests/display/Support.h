/*
 * Builds solid white textures in memory, writes PNG files byte by byte and records log output, so
 * the display tests can run without art files. texture() wraps the picture made by source(), while
 * writePng() assembles the whole file in one buffer before anything reaches the disk. LogCatcher
 * replaces spdlog's default logger for its lifetime, so it has to be constructed before the code
 * whose messages a test wants to see.
 */
#pragma once
// Helpers of the display tests: in-memory pictures and a log catcher.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Texture.h"

namespace disptest {

// The product is taken in int before the cast, so w and h must be small enough not to overflow it.
inline std::shared_ptr<eng::TextureSource> source(int w, int h, const std::string& name = "test") {
    return std::make_shared<eng::TextureSource>(
        name, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0xFFFFFFFFu));
}

inline std::shared_ptr<eng::Texture> texture(int w, int h, double scale = 1.0) {
    return eng::Texture::fromSource(source(w, h), scale);
}

// Writes an RGBA picture (bytes R, G, B, A per pixel, rows top first) as a PNG file, with
// uncompressed deflate blocks.
inline bool writePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    auto crc32 = [](const std::vector<std::uint8_t>& d, std::size_t from) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = from; i < d.size(); ++i) {
            c ^= d[i];
            // Subtracting the low bit from zero gives all ones or all zeros, which applies the
            // polynomial without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::vector<std::uint8_t>& o, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<std::uint8_t>(v >> s));
    };
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        // Taken after the length is written, because a PNG chunk's CRC covers its type and data
        // but not its length.
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(out, crc32(out, start));
    };
    std::vector<std::uint8_t> ihdr;
    be32(ihdr, static_cast<std::uint32_t>(w));
    be32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk("IHDR", ihdr);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4;
        raw.insert(raw.end(), row, row + w * 4);
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // A stored deflate block holds at most 65535 bytes. A 200 x 100 picture gives 100 * (1 + 800)
    // = 80100 raw bytes, so blocks of 65535 and 14565. The loop tests at the end so that even
    // empty data gets its final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    // Adler-32 over the unpacked bytes, filter bytes included; b must add the a that was just
    // updated.
    for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    be32(z, (b << 16) | a);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// Catches what is logged while it lives.
class LogCatcher {
public:
    // The ring keeps the latest 256 messages and drops older ones.
    LogCatcher() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        old_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("test", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    // Puts back the logger found at construction, so nested catchers must end in reverse order.
    ~LogCatcher() { spdlog::set_default_logger(old_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    bool contains(const std::string& text) const {
        for (const auto& l : lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts matching lines, so a text that occurs twice in one line adds one.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> old_;
};

}  // namespace disptest

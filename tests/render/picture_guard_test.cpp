// Pictures are read by their own readers only: bytes that are neither a PNG nor a QOI file are
// refused unread (their kind is never guessed at), a PNG that promises more pixels than a
// picture may take is refused before it is decoded, and a name that is no regular file (a FIFO,
// a folder, a device) is refused at once instead of being waited on. None of them costs memory
// worth the name.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/image/PngReader.h"
#include "engine/image/QoiReader.h"
#include "engine/runtime/AssetFile.h"
#include "engine/sound/Audio.h"
#include "tests/display/Support.h"
#include "tests/support/FileChecks.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// The most this process has held at once, in KiB.
long peakKiB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A refusal may cost some KiB of bookkeeping, not a picture's worth.
constexpr long kRefusalKiB = 16 * 1024;

// A hang would be a failure: the test ends itself after a while.
struct Watchdog {
    Watchdog() { ::alarm(60); }
    ~Watchdog() { ::alarm(0); }
};

void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void be32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// A real PNG of w x h RGBA pixels, every one of them 0, packed as tightly as deflate packs:
// large pictures make a small file (a decompression bomb). The rows are packed as they are
// made, so the picture itself is never held.
Bytes zeroPng(std::uint32_t w, std::uint32_t h) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        be32(out, static_cast<std::uint32_t>(::crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    Bytes ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk("IHDR", ihdr);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_RLE);
    const Bytes row(1 + std::size_t{w} * 4, 0);  // filter 0, then the pixels
    Bytes packed, buf(1 << 16);
    for (std::uint32_t y = 0; y <= h; ++y) {
        z.next_in = const_cast<unsigned char*>(row.data());
        z.avail_in = y < h ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, flush);
            packed.insert(packed.end(), buf.begin(),
                          buf.begin() + static_cast<std::ptrdiff_t>(buf.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// ---------------------------------------------------------------- other kinds of file

struct OtherKind {
    const char* what;
    Bytes bytes;
};

// A GIMP picture header of that size (28 bytes, as SDL_image's sniffing would take it).
Bytes xcfHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', 'f', 'i', 'l', 'e', 0};
    be32(b, w);
    be32(b, h);
    be32(b, 0);  // RGB
    b.insert(b.end(), {0, 0});
    return b;
}

TEST(PictureOfAnotherKind, IsRefusedUnreadAndGivesThePlaceholder) {
    const fs::path dir = orv::test::freshTestFolder("picture-guard");
    const OtherKind cases[] = {
        {"a GIMP header of no width",
         {'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', ' ', 0x0e, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0}},
        {"a GIMP header of 30000 x 30000", xcfHeader(30000, 30000)},
        {"a GIF header", {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x1F, 0x40, 0x1F, 0xF7, 0, 0}},
        {"a BMP header", {'B', 'M', 0x36, 0,    0,    0, 0, 0,    0,    0, 0x36, 0, 0, 0,  0x28,
                          0,   0,   0,    0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,    1, 0, 32, 0}},
        {"nothing", {}},
    };
    const long before = peakKiB();
    for (const OtherKind& c : cases) {
        {
            disptest::LogCatcher log;
            EXPECT_EQ(eng::loadTextureSourceFromMemory(c.bytes.data(), c.bytes.size(), "other.png"), nullptr) << c.what;
            EXPECT_TRUE(log.contains("other.png: neither a PNG nor a QOI picture")) << c.what;
        }
        // As a picture file of the game's, with or without its fast copy's name.
        for (const char* name : {"sheet.png", "sheet.qoi"}) {
            const fs::path file = dir / name;
            writeBytes(file, c.bytes);
            disptest::LogCatcher log;
            EXPECT_TRUE(eng::Texture::fromFile(file.string())->isPlaceholder()) << c.what << ", " << name;
            EXPECT_TRUE(log.contains(file.string())) << c.what << ", " << name;
            int w = 0, h = 0;
            EXPECT_FALSE(eng::readPictureSize(file.string(), w, h)) << c.what << ", " << name;
        }
    }
    EXPECT_LT(peakKiB() - before, kRefusalKiB) << "KiB more held at the peak";
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- the budget of a picture

TEST(PngOverTheBudget, IsRefusedBeforeItIsDecoded) {
    const fs::path dir = orv::test::freshTestFolder("picture-guard");
    // The packer makes pictures that read: a small one comes back whole.
    writeBytes(dir / "small.png", zeroPng(64, 32));
    const auto small = eng::loadTextureSource((dir / "small.png").string());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width(), 64);
    EXPECT_EQ(small->pixels(), std::vector<std::uint32_t>(64 * 32, 0u));

    const Bytes bomb = zeroPng(8000, 8000);  // 244 MiB of pixels
    EXPECT_LT(bomb.size(), 300'000u) << "not the small file of a decompression bomb";
    writeBytes(dir / "bomb.png", bomb);
    const long before = peakKiB();
    {
        disptest::LogCatcher log;
        EXPECT_EQ(eng::loadTextureSource((dir / "bomb.png").string()), nullptr);
        EXPECT_TRUE(log.contains("a size of 8000 x 8000, more than the 64 MiB a picture may take"));
        EXPECT_TRUE(log.contains("bomb.png"));
        EXPECT_EQ(eng::loadTextureSourceFromMemory(bomb.data(), bomb.size(), "bomb"), nullptr);
        EXPECT_TRUE(eng::Texture::fromFile((dir / "bomb.png").string())->isPlaceholder());
    }
    int w = 0, h = 0;
    EXPECT_FALSE(eng::readPictureSize((dir / "bomb.png").string(), w, h));
    EXPECT_LT(peakKiB() - before, kRefusalKiB) << "KiB more held at the peak";
    fs::remove_all(dir);
}

// The budget's edge, from the header alone, for both kinds of file: 64 MiB of pixels at the most.
TEST(PictureBudget, TheLargestPictureIs64MiBOfPixels) {
    struct Case {
        std::uint32_t w, h;
        bool fits;
    };
    const Case cases[] = {{4096, 4096, true},  {4096, 2560, true},  {8192, 2048, true},
                          {4097, 4096, false}, {8192, 2049, false}, {8000, 8000, false}};
    for (const Case& c : cases) {
        Bytes png = zeroPng(1, 1);
        for (int i = 0; i < 4; ++i) {
            png[16 + i] = static_cast<unsigned char>(c.w >> (24 - 8 * i));
            png[20 + i] = static_cast<unsigned char>(c.h >> (24 - 8 * i));
        }
        int w = 0, h = 0;
        std::string error;
        EXPECT_EQ(eng::image::pngSize(png.data(), png.size(), 0, w, h, error), c.fits) << c.w << " x " << c.h << error;
        EXPECT_EQ(eng::qoi::fitsFile(static_cast<int>(c.w), static_cast<int>(c.h), std::size_t{1} << 30, error), c.fits)
            << c.w << " x " << c.h;
    }
}

// ---------------------------------------------------------------- no regular file

struct NoFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

TEST(AssetOfNoFile, IsRefusedAtOnce) {
    Watchdog watchdog;
    const fs::path dir = orv::test::freshTestFolder("picture-guard");
    const NoFile cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    ASSERT_TRUE(disptest::writePng((dir / "fallback.png").string(), 2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 200)));
    const long before = peakKiB();
    for (const NoFile& c : cases) {
        for (const char* name : {"pic.png", "pic.qoi", "sheet.xml", "hits.wav"}) {
            const fs::path file = dir / name;
            fs::remove_all(file);
            c.make(file);
            std::string text, error;
            EXPECT_FALSE(eng::readAssetFile(file.string(), text, error)) << c.what << ", " << name;
            EXPECT_EQ(error, "not a file") << c.what << ", " << name;
            if (std::string(name).find("pic") == 0) {
                disptest::LogCatcher log;
                EXPECT_EQ(eng::loadTextureSource(file.string()), nullptr) << c.what << ", " << name;
                EXPECT_TRUE(log.contains("not a file")) << c.what << ", " << name;
                int w = 0, h = 0;
                EXPECT_FALSE(eng::readPictureSize(file.string(), w, h)) << c.what << ", " << name;
                const auto read = eng::pictureFileReader(file.string(), (dir / "fallback.png").string())->finish();
                ASSERT_NE(read, nullptr) << c.what << ", " << name << ": the fallback is read instead";
                EXPECT_EQ(read->width(), 2);
            }
            if (std::string(name) == "hits.wav") {
                for (auto audio : {eng::Audio::makeSilent(), eng::Audio::openDevice(4, 1)})
                    EXPECT_FALSE(audio->load(file.string()).loaded()) << c.what << ", " << name;
            }
        }
    }
    EXPECT_LT(peakKiB() - before, kRefusalKiB) << "KiB more held at the peak";
    fs::remove_all(dir);
}

}  // namespace

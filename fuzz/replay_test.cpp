// Every seed of a fuzz target's corpus (fuzz/corpus/<target>), run through the target as a plain
// test: what the fuzzer once found stays found in every run of the suite.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(Corpus, EverySeedRunsThroughTheTarget) {
    int seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(ORV_FUZZ_CORPUS)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::fprintf(stderr, "seed %s\n", e.path().filename().c_str());  // named before a crash
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << e.path().filename();
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no seed in " << ORV_FUZZ_CORPUS;
}

#pragma once
// A fresh data folder and game loop per test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/runtime/Loop.h"
#include "tests/support/LogCapture.h"

namespace svctest {

inline std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-svc-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    if (!p) throw std::runtime_error("mkdtemp failed");
    return p;
}

using orv::test::LogCapture;

// The highest level of a stored record; -1 where there is none.
inline int levelOf(const std::optional<nlohmann::json>& r) { return r ? r->at("thelevel").get<int>() : -1; }

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void step(int frames = 1) { loop.run(frames); }
    std::string dir;
    eng::Loop loop;
};

}  // namespace svctest

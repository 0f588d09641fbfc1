#pragma once
// A fresh data folder and game loop per test.

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/runtime/Loop.h"

namespace svctest {

inline std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-svc-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    if (!p) throw std::runtime_error("mkdtemp failed");
    return p;
}

// Everything written to the debug log while it lives.
class LogCapture {
public:
    LogCapture() {
        sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
        sink_->set_level(spdlog::level::trace);
        auto logger = spdlog::default_logger();
        logger->sinks().push_back(sink_);
        logger->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        std::erase(sinks, sink_);
    }
    std::string text() {
        spdlog::default_logger()->flush();
        return out_.str();
    }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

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

#pragma once
// Everything written to the debug log while it lives (every level), for tests that read the log.

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace orv::test {

class LogCapture {
public:
    LogCapture() {
        sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
        sink_->set_level(spdlog::level::trace);
        spdlog::default_logger()->sinks().push_back(sink_);
        previousLevel_ = spdlog::default_logger()->level();
        spdlog::default_logger()->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        std::erase(spdlog::default_logger()->sinks(), sink_);
        spdlog::default_logger()->set_level(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() {
        spdlog::default_logger()->flush();
        return out_.str();
    }
    bool has(const std::string& part) { return text().find(part) != std::string::npos; }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    spdlog::level::level_enum previousLevel_ = spdlog::level::info;
};

}  // namespace orv::test

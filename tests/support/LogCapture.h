#pragma once
// Everything written to the debug log while it lives (every level), for tests that read the log.
// One sink of our own is put on the logger (once for each logger the game sets up) and never
// taken out: a capture only starts and stops taking its lines, so a line that another thread (the
// storage writer) logs while a capture ends never meets a sink that is going away.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace orv::test {

namespace detail {

// Hands each line to the captures running; a capture is taken out under the sink's lock.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    void start(std::ostringstream* out) {
        std::lock_guard<std::mutex> lock(mutex_);
        outs_.push_back(out);
    }
    void stop(std::ostringstream* out) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(outs_, out);
    }
    std::string text(const std::ostringstream& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        return out.str();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (outs_.empty()) return;
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        for (auto* out : outs_) out->write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    void flush_() override {}

private:
    std::vector<std::ostringstream*> outs_;
};

// The one sink, on the logger in use.
inline CaptureSink& captureSink() {
    static const std::shared_ptr<CaptureSink> sink = [] {
        auto s = std::make_shared<CaptureSink>();
        s->set_level(spdlog::level::trace);
        return s;
    }();
    auto& sinks = spdlog::default_logger()->sinks();
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
    return *sink;
}

}  // namespace detail

class LogCapture {
public:
    LogCapture() {
        detail::captureSink().start(&out_);
        previousLevel_ = spdlog::default_logger()->level();
        spdlog::default_logger()->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        detail::captureSink().stop(&out_);
        spdlog::default_logger()->set_level(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() { return detail::captureSink().text(out_); }
    bool has(const std::string& part) { return text().find(part) != std::string::npos; }

private:
    std::ostringstream out_;
    spdlog::level::level_enum previousLevel_ = spdlog::level::info;
};

}  // namespace orv::test

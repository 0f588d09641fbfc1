#include "engine/runtime/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <vector>

namespace eng::log {

void init(const std::string& filePath, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!filePath.empty()) {
        try {
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, true);
            file->set_level(spdlog::level::debug);
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            console->log(spdlog::details::log_msg("orvellion", spdlog::level::warn,
                                                  std::string("cannot open log file: ") + e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("orvellion", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::set_default_logger(logger);
}

}  // namespace eng::log

#pragma once
// The debug log: console and a file in the data folder. Thin wrapper so callers need not
// include spdlog's headers everywhere.
#include <spdlog/spdlog.h>

#include <string>

namespace eng::log {

// Sends the log to stderr and, when path is not empty, to that file too.
void init(const std::string& filePath, bool quiet = false);

template <class... A>
void debug(spdlog::format_string_t<A...> f, A&&... a) { spdlog::debug(f, std::forward<A>(a)...); }
template <class... A>
void info(spdlog::format_string_t<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
template <class... A>
void warn(spdlog::format_string_t<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
template <class... A>
void error(spdlog::format_string_t<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }

}  // namespace eng::log

#pragma once
// The debug log: console and a file in the data folder. Thin wrapper so callers need not
// include spdlog's headers everywhere. Texts withheld (ids that are keys of the player's
// records, tokens) are written as "***" in every line, whoever writes it.
#include <spdlog/spdlog.h>

#include <iterator>
#include <string>
#include <vector>

namespace eng::log {

// Sends the log to stderr and, when path is not empty, to that file too: started afresh, or,
// with `append`, added to what it holds (a second game on the folder keeps the first one's
// lines). A file that is a symbolic link, or not a file, is not opened (the log stays on the
// console, with a line saying why: the why is returned, empty when the file is written).
std::string init(const std::string& filePath, bool quiet = false, bool append = false);

// From now on `secret` is "***" wherever it stands as a whole word in a line of the log.
// Texts shorter than 4 characters are not withheld (they would mask ordinary words).
void withhold(const std::string& secret);
// `text` with each of `secrets` that stands there as a whole word replaced by "***"; its new
// length (a secret is never shorter than its mark).
std::size_t maskWords(char* text, std::size_t size, const std::vector<std::string>& secrets);

namespace detail {
bool masking();
void writeMasked(spdlog::level::level_enum level, fmt::memory_buffer& line);

template <class... A>
void write(spdlog::level::level_enum level, spdlog::format_string_t<A...> f, A&&... a) {
    if (!masking()) {
        spdlog::log(level, f, std::forward<A>(a)...);
        return;
    }
    if (!spdlog::default_logger_raw()->should_log(level)) return;
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
    writeMasked(level, line);
}
}  // namespace detail

template <class... A>
void debug(spdlog::format_string_t<A...> f, A&&... a) {
    detail::write(spdlog::level::debug, f, std::forward<A>(a)...);
}
template <class... A>
void info(spdlog::format_string_t<A...> f, A&&... a) {
    detail::write(spdlog::level::info, f, std::forward<A>(a)...);
}
template <class... A>
void warn(spdlog::format_string_t<A...> f, A&&... a) {
    detail::write(spdlog::level::warn, f, std::forward<A>(a)...);
}
template <class... A>
void error(spdlog::format_string_t<A...> f, A&&... a) {
    detail::write(spdlog::level::err, f, std::forward<A>(a)...);
}

}  // namespace eng::log

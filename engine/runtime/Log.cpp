/*
 * Builds spdlog's default logger from a stderr sink and, where the file can be opened, a sink on
 * its descriptor, and masks withheld texts before a line reaches either. The templates in the
 * header ask masking() first: while nothing is withheld a line goes straight to spdlog; after that
 * it is formatted in full and passes through writeMasked(), which shares one locked list with
 * withhold(). Lines logged before a text is withheld stay as they were written.
 */
#include "engine/runtime/Log.h"

#include <fcntl.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <vector>

#include "engine/runtime/LocalStoreFiles.h"

namespace eng::log {

namespace {

// The log file, written a line at a time straight to the disk (nothing waits in a buffer for a
// crash to lose), at its end.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Takes over fd: the destructor closes it, so init() closes the descriptor itself only when no
    // sink was made.
    explicit FileSink(int fd) : fd_(fd) {}
    ~FileSink() override { ::close(fd_); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        const char* p = line.data();
        std::size_t left = line.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            // A signal cut the call short before anything was written: the same bytes are tried
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;  // a full disk: the console still has the line
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    void flush_() override {}

private:
    int fd_;
};

struct Withheld {
    std::mutex m;
    std::vector<std::string> secrets;
    std::atomic<bool> any{false};
};

Withheld& withheld() {
    static Withheld w;
    return w;
}

}  // namespace

std::string init(const std::string& filePath, bool quiet, bool append) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    std::string problem;
    if (!filePath.empty()) {
        const int fd = storefile::openPrivate(filePath, O_WRONLY | O_APPEND | O_CREAT, problem);
        // Emptied through the descriptor, so only once openPrivate() has accepted the file.
        if (fd >= 0 && !append && ::ftruncate(fd, 0) != 0) problem = "it cannot be emptied";
        if (fd >= 0 && problem.empty()) {
            auto file = std::make_shared<FileSink>(fd);
            file->set_level(spdlog::level::debug);
            sinks.push_back(file);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    auto logger = std::make_shared<spdlog::logger>("orvellion", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::set_default_logger(logger);
    // Comes after the new logger is in place, so the warning reaches its console, even a quiet
    // one.
    if (!problem.empty()) warn("the log file {} is not written ({}); the log stays on the console", filePath, problem);
    return problem;
}

std::size_t maskWords(char* text, std::size_t size, const std::vector<std::string>& secrets) {
    static constexpr char kMark[] = "***";
    constexpr std::size_t kMarkSize = sizeof kMark - 1;
    // A secret counts where it stands as a whole word: "00000" is masked, "100000" is a number.
    auto inWord = [&](std::size_t i) { return i < size && std::isalnum(static_cast<unsigned char>(text[i])); };
    for (const auto& s : secrets) {
        // The text is edited in place, so a mask must never be longer than what it replaces. This
        // also passes over an empty secret, which find() would match everywhere.
        if (s.size() < kMarkSize) continue;
        std::string_view view(text, size);
        for (auto pos = view.find(s); pos != std::string_view::npos; pos = view.find(s, pos)) {
            if ((pos > 0 && inWord(pos - 1)) || inWord(pos + s.size())) {
                ++pos;
                continue;
            }
            std::copy(kMark, kMark + kMarkSize, text + pos);
            // Closes the gap: in "id 12345 ok" (11 characters) the mask covers 3 to 5, " ok" moves
            // from 8 to 6, and size becomes 9.
            std::copy(text + pos + s.size(), text + size, text + pos + kMarkSize);
            size -= s.size() - kMarkSize;
            view = std::string_view(text, size);
            pos += kMarkSize;
        }
    }
    return size;
}

void withhold(const std::string& secret) {
    if (secret.size() < 4) return;
    Withheld& w = withheld();
    std::lock_guard lock(w.m);
    if (std::find(w.secrets.begin(), w.secrets.end(), secret) != w.secrets.end()) return;
    w.secrets.push_back(secret);
    // Set after the text is in the list, under the lock writeMasked() takes to read it.
    w.any = true;
}

namespace detail {

bool masking() { return withheld().any.load(std::memory_order_relaxed); }

void writeMasked(spdlog::level::level_enum level, fmt::memory_buffer& line) {
    Withheld& w = withheld();
    std::size_t size = line.size();
    {
        std::lock_guard lock(w.m);
        size = maskWords(line.data(), line.size(), w.secrets);
    }
    // Passed as a finished text, not a format string, so braces in it are harmless; the lock is
    // already released while the sinks write.
    spdlog::default_logger_raw()->log(level, spdlog::string_view_t(line.data(), size));
}

}  // namespace detail

}  // namespace eng::log

#pragma once
// The game binary started as a player starts it, for the tests of the binary: its output (stdout
// and stderr) in a file of its own, the environment of the start changed as asked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileChecks.h"

extern char** environ;

namespace orv::apptest {

namespace fs = std::filesystem;
using orv::test::fileBytes;

// Changes to the environment of a start: a value, or nothing to take the variable away.
using Env = std::map<std::string, std::optional<std::string>>;

// A start of the game binary, its output (stdout and stderr) in a file of its own.
struct Game {
    pid_t pid = -1;
    fs::path output;
    int exitCode = -1;  // once ended: the exit status, or -1 when killed by a signal

    std::string text() const { return fileBytes(output); }

    // Waits for the end (a start that hangs is killed after `limit`, and fails the test).
    void wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "the game did not end; its output:\n" << text();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = -1;
    }
    bool running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }
};

// Starts the game (no display: SDL's dummy drivers, so a window is made but shown nowhere and
// no message box can wait for a click) in `cwd` (empty: this one).
inline Game start(const std::vector<std::string>& args, const Env& env = {}, const fs::path& cwd = {}) {
    static int runs = 0;
    Game g;
    g.output = fs::temp_directory_path() / ("orv-app-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    Env all = {{"SDL_VIDEODRIVER", "dummy"},
               {"SDL_AUDIODRIVER", "dummy"},
               {"DISPLAY", std::nullopt},
               {"WAYLAND_DISPLAY", std::nullopt},
               {"ORV_NO_FOLDER_LOCK", std::nullopt}};
    for (const auto& [k, v] : env) all[k] = v;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!all.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [k, v] : all)
        if (v) envText.push_back(k + "=" + *v);
    std::vector<std::string> argText = {ORV_GAME_BINARY};
    argText.insert(argText.end(), args.begin(), args.end());
    g.pid = ::fork();
    if (g.pid == 0) {
        std::vector<char*> argv, envp;
        for (auto& a : argText) argv.push_back(a.data());
        for (auto& e : envText) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        FILE* out = std::fopen(g.output.c_str(), "w");
        if (!out || (!cwd.empty() && ::chdir(cwd.c_str()) != 0)) ::_exit(120);
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(121);
    }
    return g;
}

inline Game run(const std::vector<std::string>& args, const Env& env = {}, const fs::path& cwd = {}) {
    Game g = start(args, env, cwd);
    g.wait();
    return g;
}

// Waits until the file holds `text` (false when the game ended first or a minute went by).
inline bool waitFor(const fs::path& file, const std::string& text, const Game& game) {
    for (int i = 0; i < 3000; ++i) {
        if (fileBytes(file).find(text) != std::string::npos) return true;
        if (!game.running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace orv::apptest

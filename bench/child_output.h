#pragma once
// Runs a program as a child process and hands back what it printed on stdout.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace orv::bench {

// Runs path with the arguments (argv[0] first), SDL_VIDEODRIVER set to `videoDriver` when one
// is given; its stdout, and whether it exited with 0.
inline std::string childOutput(const std::string& path, std::vector<std::string> args, bool& ok,
                               const char* videoDriver = nullptr) {
    ok = false;
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        if (videoDriver) ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return text;
}

}  // namespace orv::bench

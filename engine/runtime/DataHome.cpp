/*
 * Tries the environment first and the user database last, collecting notes for the caller on the
 * way.
 */
#include "engine/runtime/DataHome.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

namespace {

// An environment variable that holds an absolute path; a relative one is noted and ignored.
std::optional<std::filesystem::path> absoluteFrom(const char* variable, std::vector<std::string>& notes) {
    const char* value = std::getenv(variable);
    // Set but empty counts as unset, so no note is made.
    if (!value || !*value) return std::nullopt;
    const std::filesystem::path p(value);
    if (p.is_absolute()) return p;
    notes.push_back(std::string(variable) + " is a relative path (" + value + "); it is ignored");
    return std::nullopt;
}

std::optional<std::filesystem::path> homeOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report; 16384 bytes are used then.
    std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves `found` null, so
    // both are tested.
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    // pw_dir points into `buf`, so the path is copied out before `buf` goes.
    const std::filesystem::path home(found->pw_dir);
    if (!home.is_absolute()) return std::nullopt;
    return home;
}

}  // namespace

std::optional<std::filesystem::path> userDataFolder(const std::string& name, std::vector<std::string>& notes) {
    if (auto xdg = absoluteFrom("XDG_DATA_HOME", notes)) return *xdg / name;
    // Reached too when XDG_DATA_HOME was relative, so `notes` may already hold a line.
    auto home = absoluteFrom("HOME", notes);
    if (!home) {
        home = homeOfUser();
        if (!home) return std::nullopt;
        notes.push_back("the home folder " + home->string() + " is taken from the user database (no HOME)");
    }
    return *home / ".local" / "share" / name;
}

}  // namespace eng

#pragma once
// A sound file opened for SDL to read: a regular file only, never waited for (a FIFO under a
// sound's name is refused at once). Null when it cannot be opened.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/runtime/AssetFile.h"

namespace eng {

inline SDL_RWops* openSoundFile(const std::string& path) {
    std::string error;
    const int fd = openAssetFile(path, error);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) std::fclose(f);
    return rw;
}

}  // namespace eng

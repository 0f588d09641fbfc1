#pragma once
// Files the game reads (pictures, sounds, descriptors, level files): a regular file only, opened
// without waiting, so that a FIFO, a device or a folder under an asset's name is refused at once
// (with a reason) instead of hanging the start or reading without end.

#include <string>

namespace eng {

// The descriptor (read-only, close-on-exec), or -1 with `error`: "not a file" for anything but
// a regular file, "cannot open the file" when it cannot be opened.
int openAssetFile(const std::string& path, std::string& error);

// Opens a regular file with these open(2) flags (mode 0600 when they make it), never waiting:
// close-on-exec, blocking again once open. -1 when it cannot be opened (errno says why), or
// with errno ENOTSUP when what was opened is no regular file.
int openRegularFile(const std::string& path, int flags);
// The whole file, through openAssetFile. False (with `error`) when it cannot be read.
bool readAssetFile(const std::string& path, std::string& out, std::string& error);

}  // namespace eng

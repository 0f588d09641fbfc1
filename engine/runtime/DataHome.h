#pragma once
// Where a program keeps its data by the XDG base-directory rules: $XDG_DATA_HOME/<name> when
// that is an absolute path (a relative one is ignored, as the rules say), else
// <home>/.local/share/<name>, the home from $HOME when that is an absolute path or, without
// one, from the user database. Never a folder relative to wherever the program was started.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The folder; nothing when no home can be found at all. `notes` gets a line for each variable
// that was set but not used, and where the home came from when not from $HOME.
std::optional<std::filesystem::path> userDataFolder(const std::string& name, std::vector<std::string>& notes);

}  // namespace eng

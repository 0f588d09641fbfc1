#pragma once
// Who the player on this device is: the local game-service player id (the backend's login key,
// a secret that is never logged) and the backend client's guest player id. Each is kept in
// three places, so that no single damaged file can take it: services-local.sqlite,
// backend-client.sqlite (both in their `meta` table) and the local store (a text record).
//
// At start-up every copy is read. A copy that is missing, damaged or different is set right
// from the others (most copies win; between two that disagree, the one outside the file that
// uses the id), with a warning naming it. A new id is made only when no copy holds one: then
// the log names every older file it could not use. When no copy could be read at all (an I/O
// error), the run gets an id of its own that is written nowhere, so that nothing is stored
// over an id that will be readable again.

#include <optional>
#include <string>
#include <vector>

namespace svc {

struct Identity {
    std::string playerId;    // the local game-service player: the backend login key
    std::string guestId;     // the backend client's guest player
    bool newPlayer = false;  // no copy of the player id was found: a new one was made
    // Older files in the data folder that could not be used (damaged ones kept aside).
    std::vector<std::string> unusedFiles;
};

// Reads every copy in `dataDir`, settles each id and writes it where a copy is missing or wrong.
// The local store counts only while its folder is `dataDir`.
Identity settleIdentity(const std::string& dataDir);

// The names of the copies, for tests and people.
inline constexpr const char* kPlayerIdKey = "player_id";                    // services-local.sqlite
inline constexpr const char* kPlayerIdCopyKey = "local_player_id";          // backend-client.sqlite
inline constexpr const char* kGuestIdKey = "guest_id";                      // backend-client.sqlite
inline constexpr const char* kGuestIdCopyKey = "backend_guest_id";          // services-local.sqlite
inline constexpr const char* kPlayerIdRecord = "identity.local_player_id";  // local store
inline constexpr const char* kGuestIdRecord = "identity.backend_guest_id";  // local store

}  // namespace svc

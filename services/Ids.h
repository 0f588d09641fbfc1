#pragma once
// The ids the game sends to the outside services, from the build's settings.

#include <string>
#include <vector>

namespace svc {

enum class PlatformFamily { Android, Ios };

PlatformFamily defaultPlatformFamily();

// The store product id of diamond pack 1..5: "diamond1" on Android, "<app id>.diamond1" on iOS.
std::string storeProductId(PlatformFamily family, int pack);
// The Google Play Games twin of a Game Center achievement id.
std::string playGamesAchievementId(const std::string& gameCenterId);
// World 1..4 leaderboards: Google Play Games ids are settings; Game Center boards are the app id
// (world 1) and the app id followed by 2, 3 or 4.
std::string playGamesLeaderboardId(int world);
// What the log and the views may show for those ids (the ids are settings and stay unwritten):
// the Game Center twin of an achievement, "world N" for a board.
std::string playGamesAchievementName(const std::string& playGamesId);
std::string playGamesLeaderboardName(const std::string& playGamesId);
// Every id of the settings that must not be written down, for the call log's mask.
std::vector<std::string> settingSecrets();
std::string gameCenterLeaderboardId(int world);

}  // namespace svc

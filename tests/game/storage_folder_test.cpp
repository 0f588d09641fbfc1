// One game per data folder, in the test harness as in the game binary: a boot on a folder that
// another harness holds is refused before it opens anything, the first one plays on, and once it
// is gone the folder boots again. With the lock turned off (HarnessOptions::lockDataFolder) a
// second boot goes ahead, for tests of what the save does when two games share a folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/runtime/FolderLock.h"
#include "engine/runtime/LocalStore.h"
#include "game/screens/shell/SavedGame.h"
#include "tests/support/FileChecks.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The message of a boot refused, or empty when it booted.
std::string refusal(const HarnessOptions& options) {
    try {
        GameHarness h(options);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(HarnessFolderLock, ASecondBootOnAFolderInUseIsRefusedBeforeItOpensAnything) {
    const fs::path dir = freshTestFolder("harness-lock");
    {
        GameHarness first(HarnessOptions{.dataDir = dir});
        ASSERT_TRUE(first.runUntilLoaded());
        {
            LogCapture log;
            EXPECT_EQ(refusal(HarnessOptions{.dataDir = dir}), eng::FolderLock::kInUse);
            for (const char* sign : {"local store", "backend:", "identity:", "services:"})
                EXPECT_EQ(log.text().find(sign), std::string::npos) << "the refused boot wrote \"" << sign << "\"";
        }
        // The first plays on with its folder, and a restart of it takes its folder again.
        EXPECT_EQ(eng::LocalStore::directory(), dir);
        first.seconds(1);
        first.restart();
        ASSERT_TRUE(first.runUntilLoaded());
        EXPECT_EQ(refusal(HarnessOptions{.dataDir = dir}), eng::FolderLock::kInUse) << "after the restart";
    }
    EXPECT_EQ(refusal(HarnessOptions{.dataDir = dir}), "") << "the folder is free once the first is gone";
    fs::remove_all(dir);
}

TEST(HarnessFolderLock, WithTheLockOffASecondBootGoesAhead) {
    const fs::path dir = freshTestFolder("harness-lock");
    {
        GameHarness first(HarnessOptions{.dataDir = dir});
        ASSERT_TRUE(first.runUntilLoaded());
        GameHarness second(HarnessOptions{.dataDir = dir, .lockDataFolder = false});
        EXPECT_TRUE(second.runUntilLoaded());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv::test
